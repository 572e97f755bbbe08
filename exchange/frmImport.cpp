// The import window: the file choice, the private copy, the checks, the
// merge and the report of one import, and the way back to the main window.

#include "frmImport.h"

#include <filesystem>
#include <optional>

#include "ExchangeTexts.h"
#include "Utilities.h"
#include "db/SealedFile.h"
#include "frmMain.h"
#include "modGlobals.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Pump.h"
#include "ui/Twips.h"
#include "vb/App.h"
#include "vb/Conversions.h"
#include "vb/VbError.h"
#include "zelErrHandler.h"

using vb::Deref;

namespace {

// The module name each Trap in this file receives, next to the name of its procedure.
constexpr const char* kModule = "frmImport";
using vb::kCrLf;

// The password certified-data files are sealed with.
constexpr const char* kFilePassword = "ZJX";

// Shown when the merge itself returns false; by then the attached copy has already been released.
constexpr const char* kFailed = "Import process failed. Nothing was imported.";

// The sealed file's refusals of what a file holds (not of the file system).
bool IsRefusedContent(long number) {
  using namespace db::sealerr;
  // These codes mean the file could be read but holds no acceptable certified data; cmdfile_Click
  // answers them with RefusalMessage, and any other code from unsealing with the invalid-file
  // message.
  return number == NotSealed || number == OtherVersion || number == KeyCostRefused || number == WrongPassword ||
         number == Damaged;
}

// An information box titled with the application's title.
void Tell(const std::string& message) { ui::MsgBox(message, ui::vbInformation, vb::App::Title()); }

}  // namespace

// Built once, on the first call, as a function-local static, so the returned reference stays valid
// for the rest of the program; each of the three numbered criteria ends with a line break.
const std::string& frmImport::RefusalMessage() {
  static const std::string message = std::string(
                                         "The file selected for import failed due to one or more of the following "
                                         "import criteria: ") +
                                     kCrLf + "1. Invalid LEA / Charter / Period has been selected" + kCrLf +
                                     "2. Insufficient information in the import file" + kCrLf +
                                     "3. Corrupted Data in the import file" + kCrLf;
  return message;
}

// The main window's address is kept in mainWindow_; Scope reads its menus through it and
// cmdClose_Click enables it again.
frmImport::frmImport(frmMain& mainWindow, QWidget* parent) : ui::Form(parent), mainWindow_(&mainWindow) {
  setupUi(this);
  ui::UseLayoutFace(*this);
  connect(cmdfile, &QPushButton::clicked, this, [this] { cmdfile_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmImport::~frmImport() = default;

// Each call of the registered maker builds a new window on the main window's own parameters object
// and loads it before handing it back, so Form_Load has run by the time the caller shows it.
void frmImport::Install() {
  frmMain::SetImportWindow([]() -> std::unique_ptr<QWidget> {
    frmMain& main = Deref(qobject_cast<frmMain*>(ui::FindForm("frmMain")));
    // No owner: the main window is disabled under it.
    auto window = std::make_unique<frmImport>(main);
    window->GlobeParam(Deref(main.GParam));
    window->Load();
    return window;
  });
}

void frmImport::Form_Load() {
  Trap trap(kModule, "Form_Load");
  trap([&] { setWindowTitle("Importing Certified Data"); });
}

// The agency comes from the opener's parameters, while the logon group, SELPA flag, year and
// period come from the program-wide ones; correction mode is on when either prior-year menu item,
// P2 or Annual, is checked.
ImportScope frmImport::Scope() const {
  const clsGlobalParam& opener = Deref(GParam);
  const clsGlobalParam& program = modGlobals::GlobalParam();
  ImportScope scope;
  scope.county = opener.CountyID;
  scope.district = opener.DistrictID;
  scope.school = opener.SchoolId;
  scope.auRegion = opener.AURegion;
  scope.logonUserGroup = program.LogonUserGroup;
  scope.selpaAu = program.bSelpaAu;
  scope.year = program.ReportYear;
  scope.period = program.ReportPeriod;
  ui::MenuModel& menus = Deref(mainWindow_.data()).Menus();
  scope.correctionMode = menus.Item("mnu_PY_P2").Checked() || menus.Item("mnu_PY_Annual").Checked();
  return scope;
}

// The common way out of a run: the window is disabled on entry, so every exit comes here to enable
// the screen mouse and the window again, then pumps pending events.
void frmImport::EndRun() {
  Utilities::ScreenMouseEnabled(true);
  setEnabled(true);
  ui::DoEvents();
}

void frmImport::cmdfile_Click() {
  Trap trap(kModule, "cmdfile_Click");
  trap([&] { setEnabled(false); });
  vb::Date importTime{};
  trap([&] { importTime = ui::Now(); });
  trap([&] { txtFileName->clear(); });
  if (trap.Left()) return EndRun();

  // The choice. A cancel ends the run without a word.
  ui::FileDialogRequest request;
  request.title = "Import Data File";
  request.filter = "All Files (*.*)|*.*";
  request.initialDir = vb::App::Path() + "/Import";
  request.fileName = "ZORIQV*.*;VuzO*.*";
  std::optional<std::string> chosen;
  // A dialog that fails, or is cancelled and returns no path, ends the run without a message.
  if (!trap([&] { chosen = ui::dialogs().OpenFile(request); }) || !chosen) return EndRun();
  trap([&] { txtFileName->setText(QString::fromStdString(*chosen)); });

  std::error_code error;
  // The error_code form makes a missing path or a folder count as unavailable instead of throwing.
  if (!std::filesystem::is_regular_file(*chosen, error)) {
    trap([] { Tell(exchangetexts::kImportFileNotAvailable); });
    return EndRun();
  }

  // The private copy, in memory only: the chosen file is only read. A file
  // that holds no certified data is refused by the checks; one that cannot
  // be read, or a copy there is no memory for, is an invalid choice.
  db::UnsealedDatabase copy;
  bool refused = false;
  try {
    // A refusal of content only sets refused: the run goes on, skips the attach and the check, and
    // ends with the criteria message.
    copy = db::unseal(*chosen, kFilePassword);
  } catch (const vb::VbError& e) {
    refused = IsRefusedContent(e.Number());
    if (!refused) {
      // Here the window is enabled again before the invalid-file message shows.
      EndRun();
      trap([] { Tell(exchangetexts::kInvalidImportFile); });
      return;
    }
  }
  ui::DoEvents();
  Utilities::ScreenMouseEnabled(false);

  const db::ConnectionPtr conn = modGlobals::SharedConnection();
  std::optional<ImportFile> attached;
  if (!refused) {
    try {
      // Attaching on the shared connection can raise when the unsealed bytes hold no database;
      // that counts as a refused file, not an invalid one.
      attached.emplace(conn, std::move(copy));
    } catch (const vb::VbError&) {
      refused = true;  // no database in the envelope
    }
  }
  std::optional<CertifiedImport> import;
  if (!refused) {
    // The callback lets the import pump events during its work; a constructor that raises leaves
    // import empty, which is refused just like a database that bDatabaseValid rejects.
    trap([&] { import.emplace(conn, Scope(), [] { ui::DoEvents(); }); });
    refused = !import || !import->bDatabaseValid();
  }
  if (refused) {
    // The attached copy is released before the message box waits.
    attached.reset();
    Utilities::ScreenMouseEnabled(true);
    trap([] { Tell(RefusalMessage()); });
    return EndRun();
  }

  std::string lines;
  // ImportCertified fills the report lines and answers whether the merge succeeded; the copy is
  // released right after, either way.
  const bool merged = import->ImportCertified(lines, importTime);
  attached.reset();
  if (!merged) {
    Utilities::ScreenMouseEnabled(true);
    trap([] { Tell(kFailed); });
    return EndRun();
  }

  trap([&] {
    // The date as mmm-dd-yyyy, two spaces, then the time as hh:nn:ss, where nn is the minutes;
    // blank lines separate the stamp, the file name, the report lines and the closing text.
    report_ = exchangetexts::kImportDateTime + vb::Format(vb::Variant(importTime), "mmm-dd-yyyy") + "  " +
              vb::Format(vb::Variant(importTime), "hh:nn:ss") + kCrLf + kCrLf + exchangetexts::kCertifiedFileName +
              *chosen + kCrLf + kCrLf + lines + kCrLf + exchangetexts::kImportCompleted;
  });
  Utilities::ScreenMouseEnabled(true);
  trap([&] { Utilities::TransferStatus(report_); });
  EndRun();
}

// Unloads first, then re-runs the click of whichever LEA menu item is checked, the school-district
// one ahead of the charter one and neither when none is, and then enables the main window and its
// form grid again.
void frmImport::cmdClose_Click() {
  Trap trap(kModule, "cmdClose_Click");
  trap([&] { Unload(); });
  frmMain& main = Deref(mainWindow_.data());
  trap([&] {
    if (main.Menus().Item("mnuLEA_SD").Checked()) {
      main.mnuLEA_SD_Click();
    } else if (main.Menus().Item("mnuLEA_Charter").Checked()) {
      main.mnuLEA_Charter_Click();
    }
  });
  trap([&] { main.setEnabled(true); });
  trap([&] { main.dgForms->setEnabled(true); });
}
