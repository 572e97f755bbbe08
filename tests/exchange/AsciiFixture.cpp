/*
 * Sets up the ASCII export tests and builds their inputs. SetUp seeds one county's offices and a
 * charter school, marks forms 44 and 102 as county-office tax forms for 2019, and installs the
 * export command; TearDown removes that command again. State fills an AsciiExport by hand. Write
 * queues a file answer and calls the writer, and Bytes and Lines read the file back. AddTax and
 * OpenSelected seed rows and open the main window. RunCommand queues its dialog answers first and
 * then clicks the menu item that runs the command.
 */
#include "AsciiFixture.h"

#include <QPlainTextEdit>
#include <fstream>
#include <memory>
#include <sstream>

#include "AsciiExportCommand.h"
#include "modGlobals.h"

namespace {

// Elm County's offices, listed for a county-office logon, and a school.
constexpr const char* kElmCounty = R"(
INSERT INTO KRN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, SCHOOL_DISTRICT_NAME,
  SCHOOL_NAME, LEA_TYPE, STAT_TYPE, DISTRICT_TYPE, CHARTER_ID) VALUES
 (2019, 19, 10199, 0, 'Elm County', 'Elm County Office of Education', '', 2, 'OPEN', 'CO OFFICE', 'N'),
 (2019, 19, 64733, 0, 'Elm County', 'Elm Unified', '', 2, 'OPEN', 'CO OFFICE', 'N'),
 (2019, 19, 64741, 0, 'Elm County', 'Ash Valley', '', 2, 'OPEN', 'CO OFFICE', 'N'),
 (2019, 19, 64733, 6473301, 'Elm County', 'Elm Unified', 'Elm Charter', 4, 'OPEN', 'CHARTER', 'Y');
)";

}  // namespace

void AsciiExportTest::SetUp() {
  MainWindowTest::SetUp();
  // The base SetUp runs first, so the database and window these statements need already exist.
  Execute(kElmCounty);
  // The block-grant and infant-funding programs listed among the county
  // office's tax forms, so that the command can export them.
  Execute("UPDATE VHO_TORB_FORMS SET CATEGORY = 'T', COE = 'Y', FY_2019 = 'Y' WHERE FORM_NO IN (44, 102)");
  AsciiExportCommand::Install();
}

void AsciiExportTest::TearDown() {
  // The command is cleared before the base teardown, so the next test's window starts with no
  // command installed.
  frmMain::SetExportAsciiCommand(nullptr);
  MainWindowTest::TearDown();
}

AsciiExport AsciiExportTest::State(const std::vector<Lea>& leas, int formNo, int group) {
  AsciiExport run;
  run.conn = modGlobals::SharedConnection();
  run.ReportYear = 2019;
  run.ReportPeriod = 2;
  run.LogonUserGroup = group;
  // One row per agency, indexed from 0. Only columns 0, 1 and 4 are filled below.
  run.marrSelectedLEAs.Grow(8, static_cast<int>(leas.size()) - 1);
  for (std::size_t i = 0; i < leas.size(); ++i) {
    const int row = static_cast<int>(i);
    run.marrSelectedLEAs.At(0, row) = std::to_string(leas[i].district);
    // The school is padded to seven digits: school 0 becomes "0000000" and 6473301 stays
    // "6473301".
    run.marrSelectedLEAs.At(1, row) = vb::Format(vb::Variant(leas[i].school), "0000000");
    run.marrSelectedLEAs.At(4, row) = std::to_string(leas[i].county);
  }
  // mintLEACount has to match the number of rows filled above, or the writer reads fewer or more
  // rows.
  run.mintLEACount = static_cast<std::int32_t>(leas.size());
  run.marrSelectedPrograms.Grow(4, 0);
  // There is a single program row, and its column 1 holds the form number as text.
  run.marrSelectedPrograms.At(1, 0) = std::to_string(formNo);
  return run;
}

bool AsciiExportTest::Write(AsciiExport& run, const std::string& formName, const std::string& file) {
  // The writer gets its path from the file dialog, so the answer must be queued before the call.
  dialogs_.AnswerFile(ExportFile(file).string());
  std::string name = "Program";
  return WriteAsciiExportFile(run, name, formName, ",");
}

std::string AsciiExportTest::Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> AsciiExportTest::Lines(const std::filesystem::path& path) {
  const std::string bytes = Bytes(path);
  std::vector<std::string> lines;
  // The file is split on CR LF. A piece left without a terminator is kept and tagged. For example,
  // "a\r\nb" gives "a" and "b<no CR LF>", "a\r\n" gives only "a", and an empty file gives no
  // lines.
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void AsciiExportTest::AddTax(const Lea& lea, int period, int resDistrict, const std::string& secured,
                             const std::string& explanation, int year) {
  // The secured and explanation arguments go into the SQL verbatim, so callers pass quoted
  // literals or NULL. Residence county 19, TaxType 0 and CERT_KEY 7 are fixed.
  Execute("INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,"
          " RES_SCHOOL_DISTRICT_ID, TaxType, Secured, Explanation, CERT_KEY) VALUES (" +
          std::to_string(year) + ", " + std::to_string(period) + ", " + std::to_string(lea.county) + ", " +
          std::to_string(lea.district) + ", " + std::to_string(lea.school) + ", 19, " + std::to_string(resDistrict) +
          ", 0, " + secured + ", " + explanation + ", 7)");
}

frmMain& AsciiExportTest::OpenSelected(const std::vector<int>& agencies, const std::vector<int>& forms) {
  // The filter LEA_TYPE = 2 leaves the charter row (type 4) of district 64733 unselected.
  for (int district : agencies)
    Execute("UPDATE KRN_LEAS SET SELECTED = 'Yes' WHERE COUNTY_ID = 19 AND SCHOOL_DISTRICT_ID = " +
            std::to_string(district) + " AND LEA_TYPE = 2");
  for (int form : forms) Execute("UPDATE VHO_TORB_FORMS SET SELECTED = 'Yes' WHERE FORM_NO = " + std::to_string(form));
  // The logon is group 2 at county office 10199, the office listed in kElmCounty.
  LogOn(As(2, 19, 10199));
  return Open();
}

std::string AsciiExportTest::RunCommand(frmMain& w, const std::optional<std::string>& file, bool report) {
  // With no file given, no file answer is queued. An empty name queues an answer that has no path.
  if (file) dialogs_.AnswerFile(file->empty() ? std::nullopt : std::optional(ExportFile(*file).string()));
  // The text is held in shared storage so that the queued lambda still writes to live memory. It
  // stays "" when report is false or no modal opens.
  auto text = std::make_shared<std::string>();
  if (report)
    dialogs_.AnswerModal([text](QWidget& window) {
      *text = window.findChild<QPlainTextEdit*>("txtStatus")->toPlainText().toStdString();
      return 0;
    });
  w.Menus().Click("mnuNew_ExportASCII");
  return *text;
}
