// The entry-screen list of the main window: the status rows each logon
// group's forms get, which forms the list shows in which mode and order,
// its columns, and where the list stands after a rebuild.

#include <gtest/gtest.h>

#include <QHeaderView>

#include "MainWindowFixture.h"
#include "NeighbourRows.h"
#include "modGlobals.h"
#include "vb/Conversions.h"

namespace {

using Names = std::vector<std::string>;
using Forms = std::vector<int>;

// "form|No|0|": a status row as the upkeep adds it.
Names Fresh(const Forms& forms) {
  // Builds the text StatusRows gives for rows the upkeep has just added: corrected "No", reason
  // code 0 and an empty last field, since every other value is still Null; {27, 29} gives
  // "27|No|0|" and then "29|No|0|".
  Names rows;
  for (int form : forms) rows.push_back(std::to_string(form) + "|No|0|");
  return rows;
}

// A status row of the county office of Cedar County (2019, P-2).
std::string CedarStatus(int form, const std::string& columns = {}, const std::string& values = {}) {
  // One INSERT for the county office 7-10070-0 at 2019 P-2. Further columns and values are
  // appended after a comma only when they are given, so CedarStatus(48) inserts just the key
  // columns and form 48.
  return "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO" +
         (columns.empty() ? "" : ", " + columns) + ") VALUES (2019, 2, 7, 10070, 0, " + std::to_string(form) +
         (values.empty() ? "" : ", " + values) + ");";
}

// Asks the header view, not the column object, whether the section is hidden. The columns test
// checks both, because a column can be Visible and still take no room, as program_type does.
bool Hidden(ui::DataGrid& grid, const char* column) {
  return grid.horizontalHeader()->isSectionHidden(grid.ColumnIndex(column));
}

// --- Status rows -------------------------------------------------------------------

TEST_F(MainWindowTest, EachApplicableFormGetsOneEmptyStatusRowOnceAndOnlyUsedFormsAreListed) {
  // Every case below shares one catalogue and one set of agencies, and nothing in the loop deletes
  // status rows, so each case reads back only the rows of its own agency.
  UseFormCatalogue();
  AddAgencies();
  struct Case {
    const char* who;
    Logon logon;
    Forms rows;    // forms with a status row for the first agency afterwards
    Forms listed;  // the list, in order
  };
  const Case cases[] = {
      // 31 is not used in 2019, 32 belongs to Annual only; 30 and 89 are
      // hidden outside the correction mode.
      {"county office at P-2", As(2, 7, 10070), {27, 29, 30, 31, 89}, {29, 27}},
      {"county auditor", As(7, 8, 10080), {27, 29, 30, 31, 89}, {29, 27}},
      {"school district", As(3, 7, 71001), {21, 41, 45, 50, 60, 88}, {21}},
      {"charter of a county office's district", As(4, 7, 10070, 1007001), {48}, {48}},
      {"charter of type 5", As(4, 7, 71002, 7100203), {48}, {48}},
      {"other charter", As(4, 7, 71002, 7100201), {41, 45, 50}, {41, 50, 45}},
      {"SELPA", As(5, 7, 71005, 0, "R7"), {88}, {88}},
  };
  // Each case logs on afresh and deletes its window at the end, so the next Open builds a new
  // window from the next logon.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    LogOn(c.logon);
    frmMain& w = Open();
    // The agency key is taken from the global parameters after Open rather than from the logon,
    // because loading makes the first listed agency current.
    const clsGlobalParam& P = *modGlobals::gobjGlobalParam;
    const Names rows = StatusRows(P.CountyID, P.DistrictID, P.SchoolId);
    EXPECT_EQ(rows, Fresh(c.rows));
    EXPECT_EQ(ListedForms(), c.listed);

    // Running the upkeep again on the open window must find every row already there, so the rows
    // still equal those read after load.
    w.Initialize_Forms_status();
    EXPECT_EQ(StatusRows(P.CountyID, P.DistrictID, P.SchoolId), rows) << "a second pass adds nothing";
    // Deleting through the QPointer drops the window without its unload, and window_ then reads
    // null for the next Open.
    delete window_.data();
  }
  // Not one of the seven logons may have brought up a message box.
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(MainWindowTest, AnExistingStatusRowIsLeftAsItIsAndOneOfAnotherYearOrPeriodCountsForNothing) {
  UseFormCatalogue();
  // Form 29 already has a row marked Yes with reason 1 and certificate 255. After load it still
  // reads "29|Yes|1|255", so the upkeep leaves a present row as it is instead of resetting it to
  // No and 0.
  Execute(CedarStatus(29, "PY_FORMS_CORRECTED, PY_REASON_CODE, NUM_RECORD, CERTIFICATE_NUMBER", "'Yes', 1, 5, 255"));
  // Form 27 has rows of the years before and after and of the later period,
  // none of 2019 P-2.
  fixtures::Neighbours others =
      fixtures::YearsAround("LEA_FORMS_STATUS", {{"FORM_NO", vb::Variant(29)}}, 2019, {{"FORM_NO", vb::Variant(27)}});
  // A further neighbour of form 27 differs from the logon's scope only in its period (3 instead of
  // 2).
  others.push_back({"LEA_FORMS_STATUS", {{"FORM_NO", vb::Variant(29)}},
                    {{"FORM_NO", vb::Variant(27)}, {"PERIOD_ID", vb::Variant(3)}}});
  fixtures::AddNeighbours(*OpenDatabase(), others);
  // An empty Logon keeps its defaults: group 2 at 7-10070-0, period 2.
  LogOn({});
  Open();
  // Form 27 still gets a fresh row of its own, because its rows of other years and of period 3 do
  // not count as its 2019 P-2 row.
  EXPECT_EQ(StatusRows(7, 10070), (Names{"27|No|0|", "29|Yes|1|255", "30|No|0|", "31|No|0|", "89|No|0|"}));
  EXPECT_EQ(ListedForms(), (Forms{29, 27})) << "the own rows of the year and period, once each";
}

TEST_F(MainWindowTest, AGroupWithoutFormsAddsNoStatusRowsAndReportsNothing) {
  UseFormCatalogue();
  LogOn(As(4, 7, 71002, 7100201));
  frmMain& w = Open();
  // The rows added at load are wiped, so the count at the end shows only what the two later passes
  // add.
  Execute("DELETE FROM LEA_FORMS_STATUS");
  // A charter-school logon has forms only while it looks at charter schools.
  w.Menus().Item("mnuLEA_Charter").Checked(false);
  w.Initialize_Forms_status();
  // The logon group then becomes 6, and a pass under that group must add nothing either.
  modGlobals::gobjGlobalParam->LogonUserGroup = 6;
  w.Initialize_Forms_status();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS"), "0");
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

// --- What the list shows ------------------------------------------------------------

TEST_F(MainWindowTest, TheListShowsTheFormsOfTheKindModeAndStatusRowsInOrder) {
  UseFormCatalogue();
  // kind replaces UserGroup after the logon, and mode goes into gstrPeriodMode before the load.
  // check, when given, is a query whose first value must equal checked.
  struct Case {
    const char* what;
    Logon logon;
    std::int32_t kind;
    const char* mode;   // gstrPeriodMode at load
    std::string setup;  // run before the window opens
    Forms listed;
    const char* caption;
    const char* certificate;  // of the first row
    std::string check = {};   // a query whose first value is then...
    const char* checked = "";  // ...this
  };
  const Logon cedar = As(2, 7, 10070);
  // A copy of the Cedar logon at period 3, used with the Annual correction mode.
  Logon cedarAnnual = cedar;
  cedarAnnual.period = 3;
  const char* const offices = "County Offices of Education";
  // In the form-45 case, the rows ordered by period read 4,3,2 after load. The period-1 row of
  // form 45 keeps 4, the period-2 row of form 44 keeps 3, and only the period-3 row of form 45
  // drops from 3 to 2, although that agency is not the logon's.
  const Case cases[] = {
      {"P-2 hides 89 and 30", cedar, 2, "2", "", {29, 27}, offices, ""},
      {"P-2 correction hides 27 and 28", cedar, 2, "PY_P2", "", {29, 30, 89}, offices, ""},
      {"P-2 correction of a county auditor hides 89 too", As(7, 8, 10080), 7, "PY_P2", "", {29, 30}, "County Auditor",
       ""},
      {"Annual correction hides 89 and 30", cedarAnnual, 2, "PY_ANNUAL", "", {29, 32}, offices, ""},
      {"a reason code without its reason row hides the form", cedar, 2, "2",
       CedarStatus(27, "PY_REASON_CODE", "99"), {29}, offices, ""},
      {"a county office looking at charter schools", cedar, 4, "2", CedarStatus(48), {48}, "Charter School(s)", ""},
      {"a status row of form 45 with 3 records counts 2, whatever its agency", cedar, 2, "2",
       "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO,"
       " NUM_RECORD) VALUES (2018, 3, 8, 81001, 0, 45, 3), (2018, 1, 8, 81001, 0, 45, 4), (2018, 2, 8, 81001, 0, 44, 3)",
       {29, 27}, offices, "",
       "SELECT group_concat(NUM_RECORD, ',') FROM (SELECT NUM_RECORD FROM LEA_FORMS_STATUS WHERE COUNTY_ID = 8"
       " ORDER BY PERIOD_ID)",
       "4,3,2"},
      {"certificate 0", cedar, 2, "2", CedarStatus(29, "CERTIFICATE_NUMBER", "0"), {29, 27}, offices, "00000000"},
      {"certificate 255", cedar, 2, "2", CedarStatus(29, "CERTIFICATE_NUMBER", "255"), {29, 27}, offices, "000000FF"},
      {"certificate 2147483647", cedar, 2, "2", CedarStatus(29, "CERTIFICATE_NUMBER", "2147483647"), {29, 27}, offices,
       "7FFFFFFF"},
      {"certificate -1", cedar, 2, "2", CedarStatus(29, "CERTIFICATE_NUMBER", "-1"), {29, 27}, offices, "FFFFFFFF"},
      {"certificate -2147483648", cedar, 2, "2", CedarStatus(29, "CERTIFICATE_NUMBER", "-2147483648"), {29, 27},
       offices, "80000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from no status rows plus its own setup, so rows left by one case cannot
    // reach the next.
    Execute("DELETE FROM LEA_FORMS_STATUS; " + c.setup);
    // The mode is set before LogOn and Open because the window reads it while it loads.
    modGlobals::gstrPeriodMode = c.mode;
    LogOn(c.logon);
    // Set after LogOn, which leaves the logon's group there, so that a county office can be shown
    // another kind, such as charter schools.
    modGlobals::gobjGlobalParam->UserGroup = c.kind;
    frmMain& w = Open();
    EXPECT_EQ(ListedForms(), c.listed);
    EXPECT_EQ(w.lblLeaList->text().toStdString(), c.caption);
    // An ASSERT, because the certificate is read through the grid's binding and would mean nothing
    // if the grid were bound to another recordset.
    ASSERT_EQ(w.dgForms->DataSource(), w.FormList());
    // The certificate shows as eight hex digits of its 32-bit value, with negatives in two's
    // complement: 255 gives 000000FF, -1 gives FFFFFFFF and -2147483648 gives 80000000.
    EXPECT_EQ(w.dgForms->Columns("CERTIFICATE_NUMBER").Text(), c.certificate);
    if (!c.check.empty()) {
      EXPECT_EQ(Scalar(c.check), c.checked);
    }
    delete window_.data();
  }
}

TEST_F(MainWindowTest, TheListKeepsItsColumnsInOrderAndShowsTheCorrectionColumnsOnlyInACorrectionMode) {
  UseFormCatalogue();
  const Names columns = {"SELECTED",           "FORM_DISPLAY_NAME",   "CORRECTED",          "REASON_CODE",
                         "FORM_TITLE1",        "FORM_NAME",           "FORM_NO",            "CERTIFICATE_NUMBER",
                         "NUM_RECORD",         "NUM_ERROR",           "NUM_WARNING",        "LAST_MODIFIED_DATE",
                         "LAST_EDIT_CHECK_DATE", "LAST_EXPORT_DATE",  "LAST_IMPORT_DATE",   "PY_CORRECTION_NOTE",
                         "PY_REASON_CODE",     "program_type"};
  for (const char* mode : {"2", "PY_P2", "PY_ANNUAL"}) {
    SCOPED_TRACE(mode);
    modGlobals::gstrPeriodMode = mode;
    Logon logon;
    // The Annual correction needs an Annual logon (period 3); P-2 and its correction use period 2.
    logon.period = std::string(mode) == "PY_ANNUAL" ? 3 : 2;
    LogOn(logon);
    frmMain& w = Open();
    ui::DataGrid& grid = *w.dgForms;
    Names fields;
    // Collects the DataField of each grid column in index order, so an added, missing or moved
    // column fails the comparison.
    for (int i = 0; i < grid.ColumnCount(); ++i) fields.push_back(grid.Columns(i).DataField());
    EXPECT_EQ(fields, columns);
    EXPECT_EQ(grid.Columns("FORM_DISPLAY_NAME").Caption(), "ENTRY SCREEN NAME");
    EXPECT_DOUBLE_EQ(grid.Columns("FORM_DISPLAY_NAME").Width(), 5000);
    // Every mode here other than "2" is a correction mode. There CORRECTED is 1100 wide and
    // REASON_CODE 2000; otherwise both have width 0 and CORRECTED's header section is hidden.
    const bool correction = std::string(mode) != "2";
    EXPECT_DOUBLE_EQ(grid.Columns("CORRECTED").Width(), correction ? 1100 : 0);
    EXPECT_DOUBLE_EQ(grid.Columns("REASON_CODE").Width(), correction ? 2000 : 0);
    EXPECT_EQ(Hidden(grid, "CORRECTED"), !correction);
    // These five columns stay hidden in every mode, both as a column property and as a header
    // section.
    for (const char* hidden : {"FORM_TITLE1", "FORM_NAME", "FORM_NO", "PY_CORRECTION_NOTE", "PY_REASON_CODE"}) {
      EXPECT_FALSE(grid.Columns(hidden).Visible()) << hidden;
      EXPECT_TRUE(Hidden(grid, hidden)) << hidden;
    }
    // program_type is left Visible with width 0, so it takes no room without being hidden.
    EXPECT_TRUE(grid.Columns("program_type").Visible());
    EXPECT_DOUBLE_EQ(grid.Columns("program_type").Width(), 0);
    // The first row's reason code 0 shows as "None" in every mode.
    EXPECT_EQ(grid.Columns("REASON_CODE").Text(), "None");
    delete window_.data();
  }
}

TEST_F(MainWindowTest, AFormNumberListShowsThoseFormsLaidOutByName) {
  UseFormCatalogue();
  LogOn({});
  frmMain& w = Open();
  // No category and a list of form numbers: "30, 29" comes back ordered 29, 30.
  w.refreshForms(std::nullopt, std::string("30, 29"));
  EXPECT_EQ(ListedForms(), (Forms{29, 30})) << "no flag column, no exclusions";
  ui::DataGrid& grid = *w.dgForms;
  // 14 columns, against the 18 of the category layout checked above.
  EXPECT_EQ(grid.ColumnCount(), 14);
  EXPECT_EQ(grid.Columns("FORM_DISPLAY_NAME").Caption(), "ENTRY SCREEN NAME");
  for (const char* hidden : {"FORM_TITLE1", "FORM_NAME", "FORM_NO"}) EXPECT_TRUE(Hidden(grid, hidden)) << hidden;
  EXPECT_FALSE(Hidden(grid, "CERTIFICATE_NUMBER"));
  EXPECT_FALSE(Hidden(grid, "NUM_RECORD"));
}

TEST_F(MainWindowTest, AnEmptyCategoryListsOnlyFormsWithoutACategory) {
  UseFormCatalogue();
  LogOn({});
  frmMain& w = Open();
  // An empty category string, not nullopt, lists only the forms whose category is empty.
  w.refreshForms(std::string());
  EXPECT_TRUE(ListedForms().empty());
  // The recordset is opened even without rows, but the grid is left unbound.
  EXPECT_NE(w.FormList(), nullptr) << "open, without rows";
  EXPECT_EQ(w.dgForms->DataSource(), nullptr);
  // Blanking form 27's category makes it the one form listed on the next refresh.
  Execute("UPDATE VHO_TORB_FORMS SET CATEGORY = '' WHERE FORM_NO = 27");
  w.refreshForms(std::string());
  EXPECT_EQ(ListedForms(), Forms{27});
}

TEST_F(MainWindowTest, WithoutACurrentAgencyOrCharterRowTheListIsEmptyAndNothingIsReported) {
  UseFormCatalogue();
  // Another agency's form-45 row with 3 records. It still holds 3 after the refresh, so the
  // record-count fix-up seen in the list test did not run.
  Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO,"
          " NUM_RECORD) VALUES (2018, 3, 8, 81001, 0, 45, 3)");
  // No agency in the list: no list, no status rows, no fix-up.
  LogOn(As(2, 6, 10060));
  // The logon 6-10060 has no agencies in the list; the list test of the main window expects it to
  // list none.
  frmMain& none = Open();
  none.Refresh_Forms_By_Category();
  EXPECT_EQ(none.FormList(), nullptr);
  EXPECT_EQ(none.dgForms->DataSource(), nullptr);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS"), "1");
  EXPECT_EQ(Scalar("SELECT NUM_RECORD FROM LEA_FORMS_STATUS"), "3");
  delete window_.data();

  // The charter kind for an agency that is no open charter school.
  LogOn(As(3, 7, 71001));
  frmMain& w = Open();
  Execute("DELETE FROM LEA_FORMS_STATUS");
  // A district logon shown the charter kind; 7-71001 runs no open charter school here.
  modGlobals::gobjGlobalParam->UserGroup = 4;
  w.refreshForms(std::string("CA"));
  // The caption still switches to the charter kind although nothing is listed.
  EXPECT_EQ(w.lblLeaList->text(), "Charter School(s)");
  EXPECT_TRUE(ListedForms().empty());
  EXPECT_EQ(w.dgForms->DataSource(), nullptr);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LEA_FORMS_STATUS"), "0");
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(MainWindowTest, ARebuiltListStandsOnTheScreenLastOpenedOrElseOnItsFirstRow) {
  UseFormCatalogue();
  // In the P-2 correction the list holds 29, 30 and 89, at positions 1, 2 and 3.
  modGlobals::gstrPeriodMode = "PY_P2";
  LogOn({});
  frmMain& w = Open();
  ASSERT_EQ(ListedForms(), (Forms{29, 30, 89}));
  struct Case {
    const char* formname;
    long position;
  };
  // formname picks the row the rebuilt list stands on: "SPEDTAXALLOC" gives 3 (form 89) and
  // "TAXMISC" gives 2 (form 30). The match is case-sensitive, so "spedtaxalloc" falls back to row
  // 1, as do "" and the unlisted "EDS_CS".
  const Case cases[] = {{"", 1}, {"SPEDTAXALLOC", 3}, {"spedtaxalloc", 1}, {"EDS_CS", 1}, {"TAXMISC", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formname);
    modGlobals::gobjGlobalParam->formname = c.formname;
    w.Refresh_Forms_By_Category();
    // AbsolutePosition counts from 1 and the grid's Row from 0, so the grid's row is the position
    // minus one.
    EXPECT_EQ(w.FormList()->AbsolutePosition(), c.position);
    EXPECT_EQ(w.dgForms->Row(), c.position - 1) << "the grid follows";
    // Binding the grid again must leave it on the same recordset, not one without rows.
    w.refresh_dgForms();
    EXPECT_EQ(w.dgForms->DataSource(), w.FormList()) << "a later binding keeps the rows";
  }
}

}  // namespace
