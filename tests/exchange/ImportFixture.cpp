/*
 * Builds SQL statements for test rows, seeds a small agency directory, and drives the import
 * window the way a user does. SetUp sets the program folder, points TMPDIR at a folder owned by
 * the test and keeps the old value so TearDown can restore it. SetUp also takes the shared
 * connection, which Execute, Rows and Dump all use. ImportWindowUser fills the program's and the
 * opener's parameters before building the window. Its dialog answers (ExpectReport, Answer) must
 * be queued before SelectFile presses the button that raises those dialogs.
 */
#include "ImportFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SealedDatabase.h"
#include "db/Catalog.h"
#include "modGlobals.h"
#include "vb/App.h"
#include "vb/Conversions.h"

namespace fs = std::filesystem;

namespace importfixture {

// CERTIFICATE_NUMBER is fixed at -1 and the three counts at 0. `corrected` is pasted in as
// written, so the caller passes a quoted literal. For example, Status(19, 612, 0, 29) ends "VALUES
// (2019, 2, 19, 612, 0, 29, -1, 0, 0, 0, 'No');".
std::string Status(int county, int district, int school, int form, int year, int period,
                   const std::string& corrected) {
  return "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO,"
         " CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, PY_FORMS_CORRECTED) VALUES (" +
         std::to_string(year) + ", " + std::to_string(period) + ", " + std::to_string(county) + ", " +
         std::to_string(district) + ", " + std::to_string(school) + ", " + std::to_string(form) + ", -1, 0, 0, 0, " +
         corrected + ");";
}

// The group name goes inside single quotes; the other values are written as bare numbers.
std::string Toc(const std::string& group, int county, int district, int school, int year, int period) {
  return "INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID,"
         " SCHOOL_ID) VALUES ('" +
         group + "', " + std::to_string(year) + ", " + std::to_string(period) + ", " + std::to_string(county) + ", " +
         std::to_string(district) + ", " + std::to_string(school) + ");";
}

// Year and period are always 2019 and 2, and the county of residence is always the agency's own
// county. TaxRow(19, 612, 0, 613) gives a row of 612 for residence district 19-613, with Secured
// 1000 and CERT_KEY 1.
std::string TaxRow(int county, int district, int school, int resDistrict, int taxType) {
  return "INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,"
         " RES_SCHOOL_DISTRICT_ID, TaxType, Secured, CERT_KEY) VALUES (2019, 2, " +
         std::to_string(county) + ", " + std::to_string(district) + ", " + std::to_string(school) + ", " +
         std::to_string(county) + ", " + std::to_string(resDistrict) + ", " + std::to_string(taxType) +
         ", 1000, 1);";
}

namespace {

// The five values in the column order shared by the answer, contact and model builders.
std::string Agency(int county, int district, int school, int year, int period) {
  return std::to_string(county) + ", " + std::to_string(district) + ", " + std::to_string(school) + ", " +
         std::to_string(year) + ", " + std::to_string(period);
}

}  // namespace

std::string AnswerRow(int county, int district, int school, const std::string& type, int year, int period) {
  return "INSERT INTO TorbLeaNotes (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, TYPE, Qn1)"
         " VALUES (" +
         Agency(county, district, school, year, period) + ", '" + type + "', 1);";
}

std::string ContactRow(int county, int district, int school, int year, int period) {
  return "INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, CONTACT)"
         " VALUES (" +
         Agency(county, district, school, year, period) + ", 'A Reyes');";
}

// The school is always 0, so the model row belongs to the district itself.
std::string ModelRow(int county, int district, int year, int period) {
  return "INSERT INTO COUNTYMODEL (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, FundingModel)"
         " VALUES (" +
         Agency(county, district, 0, year, period) + ", 2);";
}

}  // namespace importfixture

namespace {

// Every directory row is of 2019, matching the report year SetUp sets. The charter 612-6120001 is
// the only row with CS_BA_CHARTER_FILL_BY_DIST set (-1), and 614 is the only one whose AU_COUNTY
// is 20.
constexpr const char* kDirectory = R"(
  INSERT INTO KRN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, SCHOOL_DISTRICT_NAME,
                        SCHOOL_NAME, LEA_TYPE, STAT_TYPE, CHARTER_ID, CS_BA_CHARTER_FILL_BY_DIST, SELPA_AU_REGION,
                        SELPA_DISTRICTREGION, AU_COUNTY) VALUES
    (2019, 19, 10199, 0, 'Juniper County', 'Juniper County Office of Education', NULL, 2, 'OPEN', NULL, 0, 'R1', 'R1', 19),
    (2019, 19, 612, 0, 'Juniper County', 'Alder Elementary', NULL, 3, 'OPEN', NULL, 0, 'R1', 'R1', 19),
    (2019, 19, 613, 0, 'Juniper County', 'Birch Elementary', NULL, 3, 'OPEN', NULL, 0, NULL, NULL, NULL),
    (2019, 19, 614, 0, 'Juniper County', 'Cedar Elementary', NULL, 3, 'OPEN', NULL, 0, NULL, NULL, 20),
    (2019, 19, 64733, 0, 'Juniper County', 'Larkspur Unified', NULL, 3, 'OPEN', NULL, 0, NULL, NULL, NULL),
    (2019, 19, 612, 6120001, 'Juniper County', 'Alder Elementary', 'Alder Charter', 4, 'OPEN', 'Y', -1, NULL, NULL, NULL),
    (2019, 19, 612, 6129999, 'Juniper County', 'Alder Elementary', 'Alder SELPA', 5, 'OPEN', NULL, 0, 'R1', 'R1', 19),
    (2019, 20, 10200, 0, 'Fenwick County', 'Fenwick County Office of Education', NULL, 2, 'OPEN', NULL, 0, NULL, NULL, NULL),
    (2019, 20, 2001, 0, 'Fenwick County', 'Fenwick Valley', NULL, 3, 'OPEN', NULL, 0, NULL, NULL, NULL),
    (2019, 21, 2101, 0, 'Hollis County', 'Hollis Joint', NULL, 3, 'OPEN', NULL, 0, 'R1', 'R1', 19);
)";

}  // namespace

void ImportTest::SetUp() {
  ProgramTest::SetUp();
  // The program path is set before the folders are made under ProgramFolder().
  vb::App::SetPath(ProgramFolder().string());
  fs::create_directories(ProgramFolder() / "Import");
  temporary_ = ProgramFolder() / "tmp";
  fs::create_directories(temporary_);
  // The old TMPDIR is saved before it is overwritten, so TearDown can restore it.
  if (const char* tmpdir = std::getenv("TMPDIR")) {
    hadTmpdir_ = true;
    previousTmpdir_ = tmpdir;
  }
  // The third argument 1 overwrites any value already set, so the test's folder always takes
  // effect.
  setenv("TMPDIR", temporary_.c_str(), 1);
  // The connection must be held before Execute, which runs on conn_.
  conn_ = modGlobals::SharedConnection();
  Execute(kDirectory);
  // 2019 and P-2 match the defaults of every row builder and of Scope.
  modGlobals::GlobalParam().ReportYear = 2019;
  modGlobals::GlobalParam().ReportPeriod = 2;
}

void ImportTest::TearDown() {
  // The window is closed while the connection still exists.
  user_.Close();
  conn_.reset();
  // Restoring or removing TMPDIR keeps this test's folder from leaking into later tests.
  if (hadTmpdir_) {
    setenv("TMPDIR", previousTmpdir_.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ProgramTest::TearDown();
}

void ImportTest::Execute(const std::string& sql) { conn_->ExecuteScript(sql); }

fs::path ImportTest::File(const std::string& sql, const std::string& name, const std::string& password) {
  // The file goes into the Import folder that SetUp created, under the given name.
  const fs::path path = ProgramFolder() / "Import" / name;
  fixtures::BuildSealedDatabase(path, sql, password);
  return path;
}

ImportScope importfixture::Scope(int group, int county, int district, int school, const std::string& region,
                                bool selpaAu) {
  ImportScope scope;
  scope.logonUserGroup = group;
  scope.county = county;
  scope.district = district;
  scope.school = school;
  scope.auRegion = region;
  scope.selpaAu = selpaAu;
  // Year and period are fixed; correctionMode keeps its default.
  scope.year = 2019;
  scope.period = 2;
  return scope;
}

bool ImportTest::Accepts(const fs::path& file, const ImportScope& scope) {
  // `attached` lives until the return, so the validity check runs while the unsealed file is
  // attached to conn_.
  ImportFile attached(conn_, db::unseal(file, "ZJX"));
  return CertifiedImport(conn_, scope).bDatabaseValid();
}

frmImport& ImportWindowUser::Window(const ImportScope& scope) {
  clsGlobalParam& program = modGlobals::GlobalParam();
  // The logon group, SELPA AU flag, year and period are set program-wide; the codes and region go
  // only into the opener's copy.
  program.LogonUserGroup = scope.logonUserGroup;
  program.bSelpaAu = scope.selpaAu;
  program.ReportYear = scope.year;
  program.ReportPeriod = scope.period;
  opener_.CountyID = scope.county;
  opener_.DistrictID = scope.district;
  opener_.SchoolId = scope.school;
  opener_.AURegion = scope.auRegion;
  main_ = std::make_unique<frmMain>();
  // The correction mode reaches the window only through this menu mark on the main window.
  main_->Menus().Item("mnu_PY_P2").Checked(scope.correctionMode);
  window_ = std::make_unique<frmImport>(*main_);
  window_->GlobeParam(opener_);
  window_->Load();
  // The window is moved far off screen before it is shown, so it is live but not visible.
  window_->move(-5000, -5000);
  window_->show();
  return *window_;
}

void ImportWindowUser::SelectFile(const std::optional<fs::path>& file) {
  // The file answer is queued before the click, so the dialog the click opens takes it. nullopt
  // makes that dialog report a cancel.
  dialogs_.AnswerFile(file ? std::optional<std::string>(file->string()) : std::nullopt);
  window_->cmdfile->click();
}

void ImportWindowUser::ExpectReport() {
  dialogs_.AnswerModal([this](QWidget& window) {
    auto* text = window.findChild<QPlainTextEdit*>("txtStatus");
    // Any other modal window fails the test instead of being taken for the report. Both branches
    // return 0.
    if (!text) {
      ADD_FAILURE() << "another window than the report: " << window.objectName().toStdString();
      return 0;
    }
    shownReport = text->toPlainText().toStdString();
    return 0;
  });
}

std::string ImportWindowUser::Import(const fs::path& file, const ImportScope& scope) {
  frmImport& w = Window(scope);
  // The report opens during the Select File click, so its answer is queued first. The window's
  // LastReport is returned, and shownReport keeps the dialog's text.
  ExpectReport();
  SelectFile(file);
  return w.LastReport();
}

void ImportWindowUser::Answer(int button) {
  dialogs_.AnswerModal([this, button](QWidget& box) {
    // Records "caption: message" and then clicks cmdAction_N. For example, Answer(2) presses
    // cmdAction_2.
    questions.push_back(box.windowTitle().toStdString() + ": " +
                         box.findChild<QLabel*>("lblMessage")->text().toStdString());
    box.findChild<QPushButton*>(QString("cmdAction_%1").arg(button))->click();
    return 0;
  });
}

void ImportWindowUser::Close() {
  // The window is built on *main_, so it is released first.
  window_.reset();
  main_.reset();
}

std::string ImportTest::Rows(const std::string& sql) {
  std::string text;
  db::RecordsetPtr rs = db::Recordset::Query(sql, conn_);
  for (; !rs->Eof(); rs->MoveNext()) {
    // Rows are joined by "; " and values by "|": two rows (1, 'a') and (2, 'b') give "1|a; 2|b".
    if (!text.empty()) text += "; ";
    for (int i = 0; i < rs->FieldCount(); ++i) text += (i ? "|" : "") + vb::TextOf(rs->Value(i));
  }
  return text;
}

std::string ImportTest::Dump() {
  std::ostringstream out;
  for (const std::string& table : db::catalog::Tables(*conn_)) {
    // Ordering by rowid keeps the text the same from run to run for an unchanged table.
    db::RecordsetPtr rs = db::Recordset::Query("SELECT * FROM " + db::QuoteName(table) + " ORDER BY rowid", conn_);
    out << table << "\n";
    for (; !rs->Eof(); rs->MoveNext()) {
      // Each value is followed by "|", so a table T holding one row (1, 'x') appears as
      // "T\n1|x|\n".
      for (int i = 0; i < rs->FieldCount(); ++i) out << vb::TextOf(rs->Value(i)) << "|";
      out << "\n";
    }
  }
  return out.str();
}

std::vector<std::string> ImportTest::Temporaries() {
  return fixtures::FileNamesIn(temporary_);
}

std::string ImportTest::Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Reads the whole file in binary. A file that cannot be opened yields an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}
