/*
 * Prepares the certified-export tests on a schema database. Two counties' agencies, forms, form
 * status, Tax, notes and contacts are seeded, along with a view, a spare table and a trigger. Rows
 * of other years and another period are added for the office. SetUp also sets a scripted clock and
 * the global parameters, then logs on. Choose builds an ExportSelection, and Export passes it and
 * the logged-on parameters to a new CertifiedExport together with a callback that records each
 * window state change. OpenFile unseals an output file and keeps its plain bytes in plain_. Rows
 * and Dump flatten query results to text for comparison.
 */
#include "CertifiedExportFixture.h"

#include <algorithm>

#include "NeighbourRows.h"
#include "SealedDatabase.h"
#include "clsMyAdoUtils.h"
#include "db/Recordset.h"
#include "frmWait.h"
#include "modGlobals.h"
#include "modMainStart.h"
#include "vb/Conversions.h"

namespace {

// County 20 and its agency 64750 are there to be left out of an export for county 19. The double
// quotes in the district names make quoting necessary. Form 27 carries one error in its status
// row.
constexpr const char* kRows = R"(
INSERT INTO KRN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME, SCHOOL_DISTRICT_NAME,
  SCHOOL_NAME, LEA_TYPE, STAT_TYPE, CHARTER_ID, CS_BA_CHARTER_FILL_BY_DIST, AU_COUNTY) VALUES
 (2019, 19, 64733, 0, 'Vale County', 'Vale County Office of Education', '', 2, 'OPEN', 'N', 0, 19),
 (2019, 19, 612, 0, 'Vale County', 'Oak "Grove" Unified', '', 3, 'OPEN', 'N', 0, 19),
 (2019, 19, 612, 734, 'Vale County', 'Oak "Grove" Unified', 'Acorn Charter', 4, 'OPEN', 'Y', -1, 19),
 (2019, 20, 64750, 0, 'Wren County', 'Quenmarsh County Office of Education', '', 2, 'OPEN', 'N', 0, 20);
INSERT INTO VHO_TORB_FORMS (FORM_NO, FORM_NAME, FORM_DISPLAY_NAME, FORM_TITLE1, CATEGORY, COE, SCHD, CHARTER, SELPA,
  REPORTING_PERIOD, FY_2019, OrderNo, Program_Type) VALUES
 (29, 'Tax', 'Property Tax', 'Property Tax', 'T', 'Y', 'N', 'N', 'N', 'P-1, P-2, Annual', 'Y', 1, 2),
 (27, 'EDS_CS', 'Excess Debt Service - Charter School', 'EDS', 'T', 'Y', 'N', 'N', 'N', 'P-1, P-2', 'Y', 3, 3);
INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO,
  CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE) VALUES
 (2019, 2, 19, 64733, 0, 29, 1111, 2, 0, 0, '2026-12-01 10:00:00', '2026-12-01 10:00:00'),
 (2019, 2, 19, 64733, 0, 27, 2222, 1, 1, 0, '2026-12-01 10:00:00', '2026-12-01 10:00:00'),
 (2019, 2, 19, 612, 0, 29, 3333, 1, 0, 0, '2026-12-02 10:00:00', '2026-12-02 11:00:00'),
 (2019, 2, 20, 64750, 0, 29, 4444, 1, 0, 0, '2026-12-02 10:00:00', '2026-12-02 11:00:00');
INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,
  RES_SCHOOL_DISTRICT_ID, TaxType, ResSchoolDistName, Secured, Total) VALUES
 (2019, 2, 19, 64733, 0, 19, 64733, 0, 'Vale County Office of Education', 100, 100),
 (2019, 2, 19, 64733, 0, 19, 612, 1, 'Oak "Grove" Unified', 200, 200),
 (2019, 2, 19, 612, 0, 19, 612, 1, 'Oak "Grove" Unified', 300, 300),
 (2019, 2, 20, 64750, 0, 20, 64750, 0, 'Quenmarsh County Office of Education', 400, 400);
INSERT INTO TORB_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, FORM_NAME, FORM_NOTE)
  VALUES (19, 612, 0, 2019, 2, 'Tax', 'Checked with the auditor.');
INSERT INTO TorbLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE, Qn1) VALUES
 (2019, 2, 19, 64733, 0, 'COUNTY', 1), (2019, 1, 19, 64733, 0, 'COUNTY', 1), (2019, 2, 20, 64750, 0, 'COUNTY', 1);
INSERT INTO ImportContactInfo (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, CONTACT,
  SCHOOL_DISTRICT_NAME) VALUES (20, 64750, 0, 2019, 2, 'W Reed', 'Quenmarsh County Office of Education');
INSERT INTO EXPORT_FILE_INFO (FORM_GROUP_NAME, FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,
  CONTACT) VALUES ('Tax', 2019, 2, 20, 64750, 0, 'W Reed');
CREATE VIEW TaxTotals AS SELECT COUNTY_ID, sum(Total) AS Total FROM Tax GROUP BY COUNTY_ID;
CREATE TABLE Scratch (Note TEXT);
CREATE TRIGGER NoteKept AFTER UPDATE ON TORB_FORM_NOTES BEGIN SELECT 1; END;
INSERT INTO Scratch VALUES ('Quenmarsh');
)";

}  // namespace

void CertifiedExportTest::SetUp() {
  ProgramTest::SetUp();
  fixtures::BuildDatabase(DatabasePath(), false);
  Execute(kRows);
  {
    // The county office's rows of the years before and after and of another
    // period.
    const db::ConnectionPtr conn = OpenDatabase();
    // For both tables, rows of the years around 2019 are added, and then a period-1 copy of the
    // 2019 office row. Only 2019 P-2 should be exported.
    for (const char* table : {"LEA_FORMS_STATUS", "Tax"}) {
      const fixtures::Cells office = {{"COUNTY_ID", vb::Variant(19)}, {"SCHOOL_DISTRICT_ID", vb::Variant(64733)},
                                      {"PERIOD_ID", vb::Variant(2)}};
      fixtures::AddNeighbours(*conn, fixtures::YearsAround(table, office, 2019));
      fixtures::Cells ofTheYear = office;
      ofTheYear.push_back({"FISCAL_YEAR", vb::Variant(2019)});
      fixtures::AddNeighbours(*conn, table, ofTheYear, {{"PERIOD_ID", vb::Variant(1)}});
    }
  }
  // A fixed clock keeps any timestamps the export writes the same on every run.
  clock_ = std::make_unique<ScriptedClock>(
      vb::Date{vb::DateSerial(2026, 12, 9).serial + vb::TimeSerial(14, 33, 57).serial});
  clsGlobalParam& G = *modGlobals::gobjGlobalParam;
  G.ReportYear = 2019;
  G.ReportPeriod = 2;
  G.PeriodText = "P-2";
  G.Username = "J O'Brien";
  G.UserPhone = "9165550142";
  G.UserFax = "";
  G.UserEMail = "jobrien@vale.example";
  // The base path is the program folder, and ExportFolder lists that folder's Export subfolder.
  G.BasePath = ProgramFolder().string();
  // LogOn stores G in params_, which Export hands to the run. So it comes after the settings
  // above, and a test that changes G must call LogOn again.
  LogOn(2, 19, 64733);
  modGlobals::gstrVersion = "19.00";
  // Each test starts with the export-running flag cleared.
  modGlobals::gblnExportRunning = false;
}

void CertifiedExportTest::TearDown() {
  // The run goes first, because it was built from selection_, params_ and the main window.
  run_.reset();
  plain_.clear();
  // An empty message is passed to clear the wait box.
  modMain::ShowWaitMsg("");
  clock_.reset();
  ProgramTest::TearDown();
}

void CertifiedExportTest::LogOn(std::int32_t group, std::int32_t county, std::int32_t district, std::int32_t school,
                                bool selpaAu, std::int32_t kindShown) {
  clsGlobalParam& G = *modGlobals::gobjGlobalParam;
  G.LogonUserGroup = group;
  // A kindShown of 0 means the shown group is the logon group.
  G.UserGroup = kindShown ? kindShown : group;
  G.CountyID = county;
  G.DistrictID = G.LogonDistrictID = district;
  G.SchoolId = school;
  G.bSelpaAu = selpaAu;
  G.DistrictName = "Vale County Office of Education";
  G.SchoolName = school ? "Acorn Charter" : "";
  // This is taken after every field above is set, so Export sees this logon.
  params_ = G;
}

void CertifiedExportTest::Choose(const std::vector<Agency>& agencies, const std::vector<int>& forms,
                                 const std::vector<int>& unchosen) {
  selection_ = ExportSelection();
  SelectionTree& lea = selection_.tvwLEA;
  const int root = lea.Add(0, ExportSelection::kRootKey, "LEA(s)", true);
  const int kind = lea.Add(root, "County Offices of Education", "County Offices of Education");
  // Rows 0 and 1 are DUMMY placeholders with a "0" flag in column 9. Each agency's row sits at its
  // node id minus 1, and the array is grown to reach it.
  selection_.arrLeaTree.Grow(9, 1);
  for (int r : {0, 1}) {
    selection_.arrLeaTree.At(0, r) = "DUMMY";
    selection_.arrLeaTree.At(9, r) = "0";
  }
  for (const Agency& a : agencies) {
    const int node = lea.Add(kind, std::to_string(100 + lea.Count()) + ":County Offices of Education:" +
                                       std::to_string(a.district), std::to_string(a.district));
    selection_.arrLeaTree.Grow(9, node - 1);
    // Columns 0 to 9: district, seven-digit school, two empty columns, county, corrected, LEA
    // type, region, AU county, then the flag "1".
    const std::string row[] = {std::to_string(a.district), vb::Format(vb::Variant(a.school), "0000000"), "", "",
                               std::to_string(a.county), a.corrected, std::to_string(a.leaType), a.region,
                               a.auCounty, "1"};
    for (int c = 0; c <= 9; ++c) selection_.arrLeaTree.At(c, node - 1) = row[c];
    // intLeaRowCount ends as the index of the last agency row written.
    selection_.intLeaRowCount = static_cast<std::int16_t>(node - 1);
  }
  SelectionTree& programs = selection_.tvwProgram;
  const int top = programs.Add(0, ExportSelection::kRootKey, "Program(s)", true);
  const int office = programs.Add(top, "County Offices of Education", "County Offices of Education", true);
  const int tax = programs.Add(office, "County Offices of Education-Tax", "Tax");
  for (int form : forms) {
    // Form keys are padded to three digits, so form 29 becomes "029:County Offices of
    // Education:F".
    const int node = programs.Add(tax, vb::Format(vb::Variant(form), "000") + ":County Offices of Education:F", "F");
    // An unchosen form stays in the tree but is marked None rather than left out.
    programs.Node(node).state =
        std::find(unchosen.begin(), unchosen.end(), form) == unchosen.end() ? NodeState::All : NodeState::None;
  }
}

CertifiedExport& CertifiedExportTest::Export(bool partial, bool priorYear, bool selpa, std::int16_t programType,
                                             bool report) {
  // When report is set, the report modal is answered with 0 before the run starts.
  if (report) dialogs_.AnswerModal([](QWidget&) { return 0; });
  // Each enable or disable of the window is recorded as text, for example "disabled under the wait
  // box" while frmWait is visible.
  run_ = std::make_unique<CertifiedExport>(selection_, params_, *mainWindow_, emptyRuns_, [this](bool on) {
    windowStates_.push_back(std::string(on ? "enabled" : "disabled") +
                            (frmWait::Default().isVisible() ? " under the wait box" : ""));
  });
  run_->SealKeyCost(fixtures::kTestKeyCost);
  // The form numbers are read from the program tree as Choose marked it.
  std::string forms = ExportSelection::GetSelectedFormNos(selection_.tvwProgram);
  run_->ExportCertified(forms, selpa, partial, priorYear, programType);
  return *run_;
}

db::ConnectionPtr CertifiedExportTest::OpenFile(const std::filesystem::path& file) {
  db::UnsealedDatabase plain = db::unseal(file, CertifiedExport::kFilePassword);
  // The plain bytes are kept in plain_ before Open consumes `plain`, and are released at TearDown.
  plain_.emplace_back(plain.Bytes());
  return std::move(plain).Open();
}

std::vector<std::string> CertifiedExportTest::Rows(const db::ConnectionPtr& conn, const std::string& sql) {
  std::vector<std::string> rows;
  const db::RecordsetPtr rs = db::Recordset::Query(sql, conn);
  for (; !rs->Eof(); rs->MoveNext()) {
    std::string text;
    // Each record becomes one string of its fields joined by "|", for example "19|Tax".
    for (int i = 0; i < rs->FieldCount(); ++i) text += (i ? "|" : "") + vb::TextOf(rs->Value(i));
    rows.push_back(text);
  }
  return rows;
}

std::map<std::string, std::set<std::string>> CertifiedExportTest::Dump() {
  const db::ConnectionPtr conn = OpenDatabase();
  std::map<std::string, std::set<std::string>> tables;
  // Only objects of type 'table' are listed, so the TaxTotals view and the NoteKept trigger are
  // skipped. Each table name is double-quoted in the query that follows.
  for (const std::string& table : Rows(conn, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name")) {
    const std::vector<std::string> rows = Rows(conn, "SELECT * FROM \"" + table + "\"");
    // Sets ignore row order and fold duplicate rows into one.
    tables[table] = std::set<std::string>(rows.begin(), rows.end());
  }
  return tables;
}

std::vector<std::string> CertifiedExportTest::ExportFolder() const {
  return fixtures::FileNamesIn(ProgramFolder() / "Export");
}
