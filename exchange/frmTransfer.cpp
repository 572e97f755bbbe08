/*
 * The upload window: the official enters the county password and picks an export file, and it is
 * sent by FTP to the upload server. Before the choice, the account settings are read, a password
 * component and its signature are fetched from the component server, and the component verifies
 * the password only once the signature has been checked against the very bytes that will be
 * loaded. Every FTP job runs on a worker thread through RunTransfer while the window keeps
 * painting, and objFTP holds the running client so that Escape can cancel it. The configure button
 * expands the window to a panel where the upload server settings are edited and saved.
 */
#include "frmTransfer.h"

#include <stdlib.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Deployment.h"
#include "Utilities.h"
#include "clsFTP.h"
#include "clsPassword.h"
#include "com/Registry.h"
#include "frmMain.h"
#include "modGlobals.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Settings.h"
#include "ui/TextFieldInput.h"
#include "ui/Twips.h"
#include "vb/App.h"
#include "vb/Conversions.h"
#include "zelErrHandler.h"

namespace {

// The module name that every Trap in this file reports under.
constexpr const char* kModule = "frmTransfer";

// The settings: the upload's under "VHO-KRN", the component account's
// under "VHO".
constexpr const char* kUploadApp = "VHO-KRN";
constexpr const char* kAccountApp = "VHO";
constexpr const char* kSection = "Setting";

// What a stored upload setting becomes when it is empty (or, for the
// folder, one of the former folders).
constexpr const char* kDefaultDirectory = "leafiles";
// A stored folder equal to either of these is replaced by kDefaultDirectory in LoadParameters.
constexpr const char* kFormerDirectories[] = {"/TORB/Attendance/2002", "/"};
constexpr const char* kDefaultUsername = "BPTYrsq";
constexpr const char* kDefaultPassword = "KMTW7gate";
// Also used when the stored port is "0".
constexpr std::int32_t kDefaultPort = 21;

// The upload-password component on the server, and its detached signature
// beside it.
const std::string kComponentFile = "libpasswarden.so";
// Fetched into the same scratch folder as the component.
const std::string kSignatureFile = kComponentFile + ".sig";
// Far more than any password component: a larger file on the server is
// not fetched, and so never read.
constexpr std::uint64_t kMaxComponentBytes = 16 * 1024 * 1024;

// Shown by cmdSelectFile_Click when GetVhoDll has set signatureRefused_.
constexpr const char* kSignatureWarning =
    "The password component from the server failed its signature check and was not used. Nothing was uploaded.";

// The window's client area is the classic window's size less its title bar
// and borders.
constexpr int kNonClientHeight = 405;
// SetHeight subtracts kNonClientHeight from the height it is given: a height of 4000 twips makes a
// client area 3595 twips tall and 7785 twips wide.
constexpr int kClientWidth = 7785;

// The layout, in twips; the panel's boxes inside the panel.
constexpr ui::TwipsPlace kPlaces[] = {
    {"Label1", 120, 195, 1560, 255},        {"txtExportMDB", 1740, 150, 4305, 315},
    {"Label7", 120, 585, 1560, 255},        {"txtLeaPassword", 1740, 540, 1575, 315},
    {"Label8", 120, 975, 1560, 255},        {"lblStatus", 1740, 975, 4305, 600},
    {"cmdSelectFile", 6240, 150, 1425, 375}, {"cmdConfigure", 6240, 585, 1425, 375},
    {"cmdCancel", 6240, 1020, 1425, 375},   {"Frame1", 120, 1500, 7545, 2220},
    {"Label6", 240, 345, 1095, 255},        {"txtServer", 1380, 300, 5925, 315},
    {"Label2", 240, 705, 1095, 255},        {"txtDirectory", 1380, 660, 3375, 315},
    {"Label3", 240, 1065, 1095, 255},       {"txtPort", 1380, 1020, 1095, 315},
    {"Label4", 240, 1425, 1095, 255},       {"txtUsername", 1380, 1380, 3375, 315},
    {"Label5", 240, 1785, 1095, 255},       {"txtPassword", 1380, 1740, 3375, 315},
    {"cmdOkFTP", 5880, 1290, 1425, 375},    {"cmdCancelFTP", 5880, 1710, 1425, 375},
};

// An empty result stands for a missing setting in every caller.
std::string Setting(const char* app, const char* key) { return ui::GetSetting(app, kSection, key); }

// The folder in which the fetched component is kept: the user's own data
// folder, readable by the user alone.
std::filesystem::path ComponentDownloadFolder() {
  // With XDG_DATA_HOME unset or empty the base is $HOME/.local/share; with no HOME either, it is
  // relative to the working folder.
  const char* data = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (data && *data) {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home ? home : ".") / ".local" / "share";
  }
  const std::filesystem::path folder = base / "Levrona" / "Vho";
  // Permissions are set only when the folder is created here; a folder that already exists keeps
  // its own.
  if (!std::filesystem::exists(folder)) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  }
  return folder;
}

// A new folder inside another, removed with all it holds when the object
// goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::filesystem::path& inside) {
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern ends up holding the created
    // folder's name.
    std::string pattern = (inside / "fetch-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) vb::Raise(vb::err::PathFileAccessError);
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing; a folder that cannot be removed is
    // left behind.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The fetched signature (never longer than a signature: the fetch stops
// beyond it).
std::string ReadSignature(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) vb::Raise(vb::err::FileNotFound);
  // One byte more than a signature is read, so an overlong file comes back longer than a signature
  // instead of being cut down to a plausible length.
  std::string bytes(com::kSignatureBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // gcount is the number of bytes actually read; a short file gives a short string.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// Whether the client's last failure has that number.
bool FailedWith(const clsFTP& ftp, long number) { return ftp.LastError().starts_with(std::to_string(number) + ": "); }

// The file name of a path: its part after the last "/".
std::string BaseName(const std::string& path) {
  // A path without a slash is returned whole; one that ends in a slash gives an empty name.
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A port text as a port: digits only (blanks around them left aside),
// from 1 to 65535.
std::optional<std::int32_t> PortOf(const std::string& text) {
  // "  8080 " gives 8080. "0", "70000" and "+21" give nothing. The five-digit limit also keeps
  // stoi from overflowing.
  const std::string digits = vb::Trim(text);
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  const int port = std::stoi(digits);
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

}  // namespace

frmTransfer::frmTransfer(QWidget* parent) : ui::Form(parent) {
  setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  ui::UseLayoutFace(*this);
  ui::PlaceControls(*this, kPlaces);
  ui::KeepAltCharactersOut(*txtLeaPassword);
  // The window opens collapsed, with the settings panel hidden.
  SetHeight(kCollapsedHeight);

  connect(cmdSelectFile, &QPushButton::clicked, this, [this] { cmdSelectFile_Click(); });
  connect(cmdConfigure, &QPushButton::clicked, this, [this] { cmdConfigure_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdOkFTP, &QPushButton::clicked, this, [this] { cmdOkFTP_Click(); });
  connect(cmdCancelFTP, &QPushButton::clicked, this, [this] { cmdCancelFTP_Click(); });
  connect(txtLeaPassword, &QLineEdit::textChanged, this, [this] { txtLeaPassword_Change(); });

  // An edit in any panel box marks the settings as changed and rechecks the panel; taking the
  // focus selects the box's whole text.
  for (ui::QuorMaskText* box : {txtServer, txtDirectory, txtPort, txtUsername, txtPassword}) {
    connect(box, &QLineEdit::textChanged, this, [this] { PanelBoxChanged(); });
    connect(box, &ui::QuorMaskText::GotFocus, box, [box] { box->selectAll(); });
  }
  // Enter moves on as Tab does; the procedure name is passed along for Trap's reports.
  connect(txtServer, &ui::QuorMaskText::KeyPress, this,
          [this](std::int16_t& key) { EnterMovesOn("txtServer_KeyPress", key); });
  connect(txtDirectory, &ui::QuorMaskText::KeyPress, this,
          [this](std::int16_t& key) { EnterMovesOn("txtDirectory_KeyPress", key); });
  connect(txtUsername, &ui::QuorMaskText::KeyPress, this,
          [this](std::int16_t& key) { EnterMovesOn("txtUsername_KeyPress", key); });
  connect(txtPassword, &ui::QuorMaskText::KeyPress, this, [this](std::int16_t& key) { txtPassword_KeyPress(key); });
  connect(txtPort, &ui::QuorMaskText::KeyPress, this, [this](std::int16_t& key) { txtPort_KeyPress(key); });
  // While a mouse button is down on the port box, a clipboard text that is not a number is held
  // back (see txtPort_MouseDown).
  connect(txtPort, &ui::QuorMaskText::MouseDown, this, [this] { txtPort_MouseDown(); });
  connect(txtPort, &ui::QuorMaskText::MouseUp, this, [this] { txtPort_MouseUp(); });
}

frmTransfer::~frmTransfer() = default;

void frmTransfer::Install() {
  // The factory makes a new, loaded window at each call and hands ownership to the caller.
  frmMain::SetUploadWindow([] {
    // Shown without an owner.
    auto window = std::make_unique<frmTransfer>();
    window->Load();
    return std::unique_ptr<QWidget>(std::move(window));
  });
}

// --- Opening, closing and the settings -------------------------------------------------

void frmTransfer::Form_Load() {
  Trap trap(kModule, "Form_Load");
  trap([&] { SetHeight(kCollapsedHeight); });
  trap([&] { ShowStatus({}); });
  trap([&] { LoadParameters(); });
}

void frmTransfer::SetHeight(int twips) {
  height_ = twips;
  // The fixed size is the client area: the whole height less the title bar and borders.
  setFixedSize(ui::TwipsToPixelsX(kClientWidth), ui::TwipsToPixelsY(twips - kNonClientHeight));
  // Below the window's edge the panel is out of sight and out of Tab's
  // reach.
  Frame1->setVisible(twips > kCollapsedHeight);
}

void frmTransfer::LoadParameters() {
  Trap trap(kModule, "LoadParameters");
  trap([&] {
    const deployment::UploadSites& sites = deployment::Sites();
    const std::string stored = Setting(kUploadApp, "FTPServer");
    // An empty server or any of the three former servers becomes the current upload server.
    const bool replaced = stored.empty() || stored == sites.formerServers[0] || stored == sites.formerServers[1] ||
                          stored == sites.formerServers[2];
    server_ = replaced ? sites.uploadServer : stored;
  });
  trap([&] {
    const std::string stored = Setting(kUploadApp, "FTPDirectory");
    const bool replaced =
        stored.empty() || stored == kFormerDirectories[0] || stored == kFormerDirectories[1];
    directory_ = replaced ? kDefaultDirectory : stored;
  });
  trap([&] {
    const std::string stored = Setting(kUploadApp, "FTPUsername");
    username_ = stored.empty() ? kDefaultUsername : stored;
  });
  trap([&] {
    const std::string stored = Setting(kUploadApp, "FTPPassword");
    password_ = stored.empty() ? kDefaultPassword : stored;
  });
  trap([&] {
    const std::string stored = Setting(kUploadApp, "FTPPort");
    // An empty or "0" port becomes 21; any other text goes through CLng.
    port_ = stored.empty() || stored == "0" ? kDefaultPort : vb::CLng(vb::Variant(stored));
  });
  // Writing back makes the replaced and default values the stored ones, so the next load finds
  // them as they are now.
  trap([&] { SaveParameters(); });
}

void frmTransfer::SaveParameters() {
  Trap trap(kModule, "SaveParameters");
  trap([&] { ui::SaveSetting(kUploadApp, kSection, "FTPServer", server_); });
  trap([&] { ui::SaveSetting(kUploadApp, kSection, "FTPDirectory", directory_); });
  trap([&] { ui::SaveSetting(kUploadApp, kSection, "FTPUsername", username_); });
  trap([&] { ui::SaveSetting(kUploadApp, kSection, "FTPPassword", password_); });
  trap([&] { ui::SaveSetting(kUploadApp, kSection, "FTPPort", std::to_string(port_)); });
}

void frmTransfer::cmdCancel_Click() { Unload(); }

void frmTransfer::Form_QueryUnload(bool& cancel, UnloadMode) {
  Trap trap(kModule, "Form_QueryUnload");
  // While a transfer runs the window refuses to close. Escape cancels the transfer instead (see
  // reject).
  if (transferring_) {
    trap([] { ui::MsgBox("Cannot close while uploading files\rTry again later", ui::vbInformation); });
    cancel = true;
    return;
  }
  // Unsaved panel edits need a Yes; any other answer keeps the window open.
  if (changed_) {
    int answer = ui::vbNo;
    trap([&] {
      answer = ui::MsgBox("Some of the FTP parameters have changed. Close this form and lose changes?",
                          ui::vbYesNo + ui::vbQuestion);
    });
    if (answer != ui::vbYes) cancel = true;
  }
}

// Escape during a transfer cancels it and the window stays open; otherwise the dialog's usual
// reject runs.
void frmTransfer::reject() {
  if (transferring_) {
    TerminateTransfer();
    return;
  }
  ui::Form::reject();
}

// --- The county password ------------------------------------------------------------------

void frmTransfer::txtLeaPassword_Change() {
  // Eight characters at most: a longer text gives way to the last accepted
  // one.
  if (txtLeaPassword->text().size() > 8) {
    // The restored text is the last accepted value, which is already upper case: typing "abcdefgh"
    // and then "i" leaves "ABCDEFGH" in the box. setText fires textChanged again, but at eight
    // characters that second pass stops here.
    txtLeaPassword->setText(QString::fromStdString(leaPassword_).left(8));
    txtLeaPassword->setCursorPosition(8);
  }
  // The password is kept in upper case whatever case was typed.
  leaPassword_ = vb::UCase(txtLeaPassword->text().toStdString());
}

// --- The upload command ---------------------------------------------------------------------

void frmTransfer::cmdSelectFile_Click() {
  Trap trap(kModule, "cmdSelectFile_Click");
  if (leaPassword_.empty()) {
    trap([] { ui::MsgBox("Please enter your password", ui::vbInformation); });
    trap([&] { txtLeaPassword->setFocus(); });
    return;
  }

  // A failed account step goes on with the fetch after Ignore.
  bool account = true;
  // GetVhoFtpStuff reports a failure by throwing error 666; trap.Left() is true when the trap
  // leaves the procedure, and then nothing more is done.
  trap([&] { account = GetVhoFtpStuff(); });
  if (trap.Left()) return;
  if (!account) {
    trap([] { ui::MsgBox("Unable to read registry", ui::vbInformation); });
    return;
  }
  bool fetched = false;
  // A false result means either a refused signature (signatureRefused_) or a failed fetch
  // (fetchFailure_ holds the client's error).
  trap([&] { fetched = GetVhoDll(); });
  if (trap.Left()) return;
  if (!fetched) {
    trap([&] {
      if (signatureRefused_) {
        ui::MsgBox(kSignatureWarning, ui::vbExclamation);
      } else {
        // The client's failure on a line of its own, its reply line on the
        // next.
        const std::string cause = vb::Replace(vb::Replace(fetchFailure_, vb::kCrLf, "\r"), "\r", vb::kCrLf);
        ui::MsgBox("Unable to update dll" + (cause.empty() ? "" : vb::kCrLf + cause), ui::vbInformation);
      }
    });
    return;
  }

  // The component verifies the password; one that cannot be made verifies
  // nothing.
  bool verified = false;
  trap([&] {
    // The checker is made from the sealed component that GetVhoDll kept. VerifyLeaPassword answers
    // -1 for a match.
    auto checker = com::CreateObjectFromDescriptor<password::clsPassword>(vb::Deref(component_).Descriptor(),
                                                                           password::kClassName);
    verified = checker->VerifyLeaPassword(modGlobals::GlobalParam().CountyName, leaPassword_) == -1;
  });
  // The component is dropped after each check, so every upload fetches and checks it again.
  component_.reset();
  if (trap.Left()) return;
  if (!verified) {
    trap([] { ui::MsgBox("The password to submit your datafile is incorrect", ui::vbExclamation); });
    trap([&] {
      txtLeaPassword->setFocus();
      txtLeaPassword->selectAll();
    });
    return;
  }
  trap([&] { ShowStatus({}); });

  // The choice and the question report no failure of their own.
  Trap quiet(kModule, "cmdSelectFile_Click", Trap::Mode::Silent);
  ui::FileDialogRequest request;
  request.title = "Select Datafile to Submit";
  request.filter = "Export Files|ZORIQV*;VuzO*";
  request.initialDir = vb::App::Path() + "/Export";
  std::optional<std::string> chosen;
  quiet([&] { chosen = ui::dialogs().OpenFile(request); });
  // A cancelled dialog gives no path, and nothing happens.
  if (!chosen) return;
  const std::string path = *chosen;
  // The file's bare name serves both the question and, after a failed send, the "already on
  // server" check in ExportFile.
  quiet([&] { UploadFileName = BaseName(path); });
  int answer = ui::vbNo;
  quiet([&] {
    answer = ui::MsgBox(
        "You are uploading a file to be submitted to VHO for processing.\r\n"
        "Are you sure you want to upload the following data file:\r\n" +
            UploadFileName + "?",
        ui::vbYesNo + ui::vbQuestion);
  });
  if (answer != ui::vbYes) return;
  quiet([&] { txtExportMDB->setText(QString::fromStdString(path)); });
  if (quiet.Failed()) {
    // The pointer is switched back on after a silent failure.
    trap([] { Utilities::ScreenMouseEnabled(true); });
    return;
  }

  bool available = false;
  trap([&] {
    std::error_code ec;
    // The error_code form never throws: a missing file, a folder or an unreadable path all count
    // as unavailable.
    available = std::filesystem::is_regular_file(txtExportMDB->text().toStdString(), ec);
  });
  if (!available) {
    trap([] { ui::MsgBox("FTP file is not available", ui::vbInformation); });
    return;
  }
  trap([&] {
    std::string fileName = txtExportMDB->text().toStdString();
    ExportFile(fileName);
  });
}

bool frmTransfer::GetVhoFtpStuff() {
  try {
    // A value that is missing is stored with its default.
    auto account = [](const char* key, const char* fallback) {
      std::string value = Setting(kAccountApp, key);
      if (value.empty()) {
        value = fallback;
        ui::SaveSetting(kAccountApp, kSection, key, value);
      }
      return value;
    };
    vhoPassword_ = account("FtpVhoPassword", "~1987mint");
    vhoUsername_ = account("FtpVhoUsername", "WZSTBftktg");
    vhoDirectory_ = account("FtpVhoDirectory", "/TORB");
    return true;
  } catch (const vb::VbError& e) {
    // Any failure comes out as error 666 from GetVhoFtpStuff, with the cause's text kept.
    throw vb::VbError(666, e.Description(), "GetVhoFtpStuff");
  } catch (const std::exception& e) {
    throw vb::VbError(666, e.what(), "GetVhoFtpStuff");
  }
}

bool frmTransfer::GetVhoDll() {
  try {
    // The flags from an earlier attempt are cleared so that the caller's messages describe only
    // this one.
    signatureRefused_ = false;
    fetchFailure_.clear();
    component_.reset();
    const deployment::UploadSites& sites = deployment::Sites();
    const std::filesystem::path folder = ComponentDownloadFolder();
    // The scratch folder and what is left in it go when this function ends, on an exception as
    // well; an accepted component has been renamed out of it by then.
    const ScratchFolder scratch(folder);
    const std::filesystem::path library = scratch.Path() / kComponentFile;
    const std::filesystem::path signature = scratch.Path() / kSignatureFile;

    // objFTP is set so that TerminateTransfer can cancel the fetch.
    objFTP = NewClient();
    std::shared_ptr<clsFTP> ftp = objFTP;
    ftp->Server = sites.componentServer;
    ftp->Username = vhoUsername_;
    ftp->Password = vhoPassword_;
    ftp->Port = sites.componentPort;
    std::string directory = vhoDirectory_;
    // A signature that the server does not have, or a file too long to be
    // one, is a failed check, not a failed fetch.
    bool signed_ = false;
    // The component must arrive within kMaxComponentBytes. After that, the transfer counts as done
    // if the signature arrived, or if the server refused it or it was too long; both of those
    // leave signed_ false, so the check below refuses the component. Any other failure fetching
    // the signature counts as a failed fetch.
    const bool fetched = RunTransfer([&] {
      if (!ftp->Connect() || !ftp->SetDirectory(directory) ||
          !ftp->GetFile(kComponentFile, library.string(), kMaxComponentBytes))
        return false;
      signed_ = ftp->GetFile(kSignatureFile, signature.string(), com::kSignatureBytes);
      const bool unusable =
          !signed_ && (FailedWith(*ftp, clsFTP::kServerRefused) || FailedWith(*ftp, clsFTP::kFileTooLarge));
      ftp->Disconnect();
      return signed_ || unusable;
    });
    // On a failed fetch the client's last error becomes the status text and the reason that
    // cmdSelectFile_Click shows.
    if (!fetched) {
      QApplication::beep();
      fetchFailure_ = ftp->LastError();
      ShowStatus(QString::fromStdString(fetchFailure_));
      objFTP.reset();
      return false;
    }
    objFTP.reset();

    // The bytes checked are the bytes that will run: one copy, in the
    // sealed memory file, checked and loaded where they lie.
    com::SealedLibrary sealed = com::SealedLibrary::FromFile(library, kComponentFile, kMaxComponentBytes);
    // With no signature fetched, the short-circuit skips ReadSignature, which would otherwise find
    // no file.
    if (!signed_ || !sealed.SignedBy(ReadSignature(signature), sites.componentKey)) {
      QApplication::beep();
      ShowStatus(QString::fromStdString("Signature check failed: " + kComponentFile));
      signatureRefused_ = true;
      return false;
    }
    // Replaced by rename: a library that is loaded is never written over.
    std::filesystem::rename(library, folder / kComponentFile);
    // The sealed copy is kept in component_ for the password check in cmdSelectFile_Click.
    component_ = std::move(sealed);
    return true;
  } catch (const vb::VbError& e) {
    objFTP.reset();
    throw vb::VbError(6666, e.Description(), "GetVhoDll");
  } catch (const std::exception& e) {
    objFTP.reset();
    throw vb::VbError(6666, e.what(), "GetVhoDll");
  }
}

void frmTransfer::ExportFile(std::string& fileName) {
  Trap trap(kModule, "ExportFile");
  std::shared_ptr<clsFTP> ftp;
  trap([&] {
    objFTP = NewClient();
    ftp = objFTP;
    ftp->Server = server_;
    ftp->Username = username_;
    ftp->Password = password_;
    ftp->Port = port_;
  });
  // If the client could not be made, there is nothing to send.
  if (!ftp) return;

  // How far the transfer got decides the failure message below.
  enum class Step { Connect, Folder, Send, Done };
  Step reached = Step::Connect;
  trap([&] {
    std::string directory = directory_;
    const std::string source = fileName;
    RunTransfer([&] {
      reached = Step::Connect;
      if (!ftp->Connect()) return false;
      reached = Step::Folder;
      if (!ftp->SetDirectory(directory)) return false;
      reached = Step::Send;
      std::string remoteName;
      // The client disconnects after the send whether or not it succeeded; remoteName is only an
      // out-argument here.
      if (ftp->SendFile(source, remoteName)) reached = Step::Done;
      ftp->Disconnect();
      return reached == Step::Done;
    });
  });

  if (reached == Step::Done) {
    trap([&] { ShowStatus(QStringLiteral("Upload Complete")); });
    trap([] { Utilities::ScreenMouseEnabled(true); });
    trap([&] {
      std::string report = "Submit Datafile.. Date & Time:  " +
                           vb::Format(vb::Variant(ui::Now()), "mmm-dd-yyyy hh:nn:ss") + "\r\n\r\n" + fileName +
                           "\r\n\r\nOperation Completed.\r\n";
      // A timestamped report of the submitted file goes to Utilities::TransferStatus.
      Utilities::TransferStatus(report);
    });
  } else if (!trap.Left()) {
    trap([&] {
      QApplication::beep();
      std::string shown = ftp->LastError();
      // The server's refusal of a file it holds names the file.
      const bool held = reached == Step::Send && !UploadFileName.empty() &&
                        vb::LCase(shown).find(vb::LCase(UploadFileName)) != std::string::npos;
      if (held) shown = UploadFileName + " already on server";
      ShowStatus(QString::fromStdString(shown));
    });
  }
  objFTP.reset();
}

// --- The transfer under way ---------------------------------------------------------------------

std::shared_ptr<clsFTP> frmTransfer::NewClient() {
  auto client = std::make_shared<clsFTP>();
  // Status can be called from the worker thread; there it is queued to the window's thread. The
  // text is copied because the caller's reference need not outlive the call.
  client->Status = [this](std::string& text) {
    const std::string shown = text;
    if (QThread::currentThread() == thread())
      objFTP_Status(shown);
    else
      QMetaObject::invokeMethod(this, [this, shown] { objFTP_Status(shown); }, Qt::QueuedConnection);
  };
  return client;
}

void frmTransfer::objFTP_Status(const std::string& text) {
  // Texts that start with DISCONNECT are not shown, so the status of the last real step stays
  // visible.
  if (text.compare(0, 10, "DISCONNECT") != 0) ShowStatus(QString::fromStdString(text));
}

void frmTransfer::ShowStatus(const QString& text) {
  // A server's reply after a carriage return shows on a line of its own.
  QString shown = text;
  // CRLF is replaced before any lone CR, so a CRLF gives one line break, not two. The signal
  // carries the text as it was received.
  lblStatus->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n'));
  emit StatusShown(text);
}

bool frmTransfer::RunTransfer(const std::function<bool()>& work) {
  SetTransferring(true);
  bool done = false;
  std::exception_ptr failure;
  QEventLoop loop;
  // The window keeps painting and takes Escape and close attempts while the
  // work runs; its Status texts arrive before the loop ends.
  std::thread worker([&] {
    try {
      done = work();
    } catch (...) {
      failure = std::current_exception();
    }
    QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  SetTransferring(false);
  // An exception thrown by the work is rethrown on the window's thread, after the worker has been
  // joined and the busy state has ended.
  if (failure) std::rethrow_exception(failure);
  return done;
}

void frmTransfer::SetTransferring(bool busy) {
  transferring_ = busy;
  // Everything that could start another job, close the window or edit the settings is disabled
  // while busy.
  for (QWidget* control : std::initializer_list<QWidget*>{txtExportMDB, txtLeaPassword, cmdSelectFile, cmdConfigure,
                                                         cmdCancel, Frame1})
    control->setEnabled(!busy);
  Utilities::ScreenMouseEnabled(!busy);
}

void frmTransfer::TerminateTransfer() {
  Trap trap(kModule, "TerminateTransfer");
  trap([&] {
    // With a running client, Cancel only stops the work; RunTransfer clears the busy state when it
    // returns.
    if (transferring_ && objFTP)
      objFTP->Cancel();  // the busy state ends when the transfer has stopped
    else
      SetTransferring(false);
  });
}

// --- The settings panel ------------------------------------------------------------------------------

void frmTransfer::ShowHeldSettings() {
  // Each setText that changes a box fires PanelBoxChanged, which sets changed_ and disables the
  // upload and close buttons; callers undo both afterwards.
  txtUsername->setText(QString::fromStdString(username_));
  txtPassword->setText(QString::fromStdString(password_));
  txtServer->setText(QString::fromStdString(server_));
  txtDirectory->setText(QString::fromStdString(directory_));
  txtPort->setText(QString::number(port_));
}

void frmTransfer::cmdConfigure_Click() {
  Trap trap(kModule, "cmdConfigure_Click");
  trap([&] { SetHeight(kExpandedHeight); });
  trap([&] { ShowHeldSettings(); });
  // This undoes what ShowHeldSettings' edits triggered: the buttons are enabled again and the
  // panel starts out unchanged.
  trap([&] {
    cmdSelectFile->setEnabled(true);
    cmdCancel->setEnabled(true);
    changed_ = false;
  });
}

void frmTransfer::PanelBoxChanged() {
  CheckConfiguration();
  changed_ = true;
}

void frmTransfer::CheckConfiguration() {
  bool complete = true;
  for (const ui::QuorMaskText* box : {txtServer, txtDirectory, txtPort, txtUsername, txtPassword})
    if (box->text().trimmed().isEmpty()) complete = false;
  // IsNumeric is a looser test than PortOf, so OK checks the port again when it is clicked.
  cmdOkFTP->setEnabled(complete && vb::IsNumeric(vb::Variant(txtPort->text().toStdString())));
  // No upload and no close by button while the panel holds edits.
  cmdSelectFile->setEnabled(false);
  cmdCancel->setEnabled(false);
}

void frmTransfer::cmdOkFTP_Click() {
  // A port like "0" or "70000" can pass IsNumeric and still be refused here.
  const std::optional<std::int32_t> port = PortOf(txtPort->text().toStdString());
  if (!port) {
    ui::MsgBox("The port must be a whole number from 1 to 65535.", ui::vbInformation);
    txtPort->setFocus();
    return;
  }
  username_ = txtUsername->text().toStdString();
  password_ = txtPassword->text().toStdString();
  server_ = txtServer->text().toStdString();
  directory_ = txtDirectory->text().toStdString();
  port_ = *port;
  // Saved at once; Cancel on the panel afterwards brings back these values.
  SaveParameters();
  cmdSelectFile->setEnabled(true);
  cmdCancel->setEnabled(true);
  SetHeight(kCollapsedHeight);
  changed_ = false;
}

void frmTransfer::cmdCancelFTP_Click() {
  // The boxes go back to the held values, so the discarded edits are never saved.
  ShowHeldSettings();
  SetHeight(kCollapsedHeight);
  cmdSelectFile->setEnabled(true);
  cmdCancel->setEnabled(true);
  changed_ = false;
}

void frmTransfer::EnterMovesOn(const char* procedure, std::int16_t& KeyAscii) {
  Trap trap(kModule, procedure);
  // Enter (13) acts as Tab.
  if (KeyAscii == 13) trap([] { Utilities::SendTab(); });
}

void frmTransfer::txtPassword_KeyPress(std::int16_t& KeyAscii) {
  Trap trap(kModule, "txtPassword_KeyPress");
  // The last box of the panel goes back to the first.
  if (KeyAscii == 13) trap([&] { txtServer->setFocus(); });
}

void frmTransfer::txtPort_KeyPress(std::int16_t& KeyAscii) {
  if (KeyAscii == 13) {
    EnterMovesOn("txtPort_KeyPress", KeyAscii);
    return;
  }
  const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
  // Setting the key to 0 drops the keystroke; only digits and backspace (8) get through.
  if (!digit && KeyAscii != 8) KeyAscii = 0;
}

// A text on the clipboard that is not a number is kept away from the port
// box while a mouse button is down on it, and comes back afterwards. A
// clipboard without text is left alone.
void frmTransfer::txtPort_MouseDown() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The text is saved in every case; only text that is not a number is cleared.
  auto guard = [&](QClipboard::Mode mode, std::string& saved) {
    saved = clipboard->text(mode).toStdString();
    if (!saved.empty() && !vb::IsNumeric(vb::Variant(saved))) clipboard->clear(mode);
  };
  guard(QClipboard::Clipboard, savedClipboard_);
  if (clipboard->supportsSelection()) guard(QClipboard::Selection, savedSelection_);
}

void frmTransfer::txtPort_MouseUp() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  auto restore = [&](QClipboard::Mode mode, const std::string& saved) {
    // Only text that was cleared is put back; a number was left on the clipboard all along, and an
    // empty saved text means there is nothing to restore.
    if (!saved.empty() && !vb::IsNumeric(vb::Variant(saved))) clipboard->setText(QString::fromStdString(saved), mode);
  };
  restore(QClipboard::Clipboard, savedClipboard_);
  if (clipboard->supportsSelection()) restore(QClipboard::Selection, savedSelection_);
}
