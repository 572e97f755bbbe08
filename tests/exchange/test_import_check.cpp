// The checks of a certified-data file before its merge: which files each
// logon group may import, as one table of files and logons; the working
// database is never changed, and the re-key of the county office's
// block-grant rows happens in the private copy only.

#include <gtest/gtest.h>

#include "ImportFixture.h"
#include "db/Catalog.h"
#include "db/SealedFile.h"
#include "vb/Conversions.h"

using namespace importfixture;

namespace {

// The status table without its NOT NULL constraints, as a damaged or
// made-up file may hold it.
constexpr const char* kStatusWithNulls =
    "DROP TABLE LEA_FORMS_STATUS; CREATE TABLE LEA_FORMS_STATUS (FISCAL_YEAR INTEGER, PERIOD_ID INTEGER, COUNTY_ID"
    " INTEGER, SCHOOL_DISTRICT_ID INTEGER, SCHOOL_ID INTEGER DEFAULT 0, FORM_NO INTEGER, CERTIFICATE_NUMBER INTEGER,"
    " NUM_RECORD INTEGER, NUM_ERROR INTEGER, NUM_WARNING INTEGER, LAST_MODIFIED_DATE DATETIME, LAST_EDIT_CHECK_DATE"
    " DATETIME, LAST_EXPORT_DATE DATETIME, LAST_IMPORT_DATE DATETIME, PY_REASON_CODE INTEGER DEFAULT 0,"
    " PY_FORMS_CORRECTED VARCHAR(3) COLLATE NOCASE DEFAULT 'No', PY_CORRECTION_NOTE TEXT COLLATE NOCASE);";

// The tax table with one column left out, or two columns swapped.
constexpr const char* kTaxColumnMissing =
    "DROP TABLE Tax; CREATE TABLE Tax (FISCAL_YEAR INTEGER, PERIOD_ID INTEGER, COUNTY_ID INTEGER, SCHOOL_DISTRICT_ID"
    " INTEGER, SCHOOL_ID INTEGER, RES_COUNTY_ID INTEGER, RES_SCHOOL_DISTRICT_ID INTEGER, TaxType SMALLINT);";

// A funding model of its form's status row, in a table whose model column
// keeps texts as they are.
const std::string kModelAsText = Status(19, 612, 0, 113) +
                                 "DROP TABLE COUNTYMODEL; CREATE TABLE COUNTYMODEL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID,"
                                 " SCHOOL_DISTRICT_ID, SCHOOL_ID, FundingModel TEXT, CERT_KEY);" +
                                 ModelRow(19, 612);

// One row of the table: name labels the trace of a failing case, file is the SQL the fixture turns
// into a certified file, scope is the logon the check runs under, and accepted is the verdict
// Accepts must return for that pair.
struct Case {
  const char* name;
  std::string file;
  ImportScope scope;
  bool accepted;
};

// Takes the scope by value, so kCountyOffice itself stays outside the correction mode and only the
// returned copy has it. In that mode the cases expect a file whose status row says 'No' to be
// refused, and one with 'Yes' beside a NULL to pass.
ImportScope Corrected(ImportScope scope) {
  scope.correctionMode = true;
  return scope;
}

// The scope most cases share. Its county 19 is the county of ownTax's rows; the cases treat 20 and
// 21 as other counties and 612, 613 and 614 as districts of county 19.
const ImportScope kCountyOffice = Scope(2, 19, 10199);

// Built afresh on each call, so each case holds its own file text. The cases come in blocks: year,
// period and correction state; the file's tables and objects; the rights of each logon group; the
// tables merged after the groups; and the conversion of each value into its working column. Most
// refusals start from a file that passes and add one flaw, so that flaw alone decides the verdict.
std::vector<Case> Cases() {
  // The smallest file the county office accepts: a status row of form 29, a table-of-contents row
  // naming Tax for the same agency, and one Tax row. Adding a status row of period 1 to it, or a
  // view, turns the verdict from true to false.
  const std::string ownTax = Status(19, 64733, 0, 29) + Toc("Tax", 19, 64733, 0) + TaxRow(19, 64733, 0, 612);
  return {
      // The year, period and correction state, for every group alike.
      {"own rows of the period", ownTax, kCountyOffice, true},
      {"a status row of P-1", ownTax + Status(19, 612, 0, 29, 2019, 1), kCountyOffice, false},
      {"a status row of 2018", ownTax + Status(19, 612, 0, 29, 2018), kCountyOffice, false},
      {"a status row without a period",
       std::string(kStatusWithNulls) + "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID,"
                                       " SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO) VALUES (2019, NULL, 19, 612, 0, 29);",
       kCountyOffice, false},
      {"a status row without a district",
       std::string(kStatusWithNulls) + "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID,"
                                       " SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO) VALUES (2019, 2, 19, NULL, 0, 29);",
       ImportScope(Scope(3, 19, 612)), false},
      {"'Yes' outside the correction mode", Status(19, 64733, 0, 29, 2019, 2, "'Yes'"), kCountyOffice, false},
      {"'yes' in another letter case", Status(19, 64733, 0, 29, 2019, 2, "'yes'"), kCountyOffice, false},
      {"'No' in the correction mode", ownTax, Corrected(kCountyOffice), false},
      {"'Yes' and Null in the correction mode",
       Status(19, 64733, 0, 29, 2019, 2, "'Yes'") + Status(19, 612, 0, 29, 2019, 2, "NULL"),
       Corrected(kCountyOffice), true},
      {"no status row at all", "", Scope(4, 19, 612, 6120001), true},

      // What the file holds for the merge.
      {"a table of contents naming the agency directory", Status(19, 64733, 0, 29) + Toc("KRN_LEAS", 19, 64733, 0),
       kCountyOffice, false},
      {"a table-of-contents row without its status row", Status(19, 64733, 0, 30) + Toc("Tax", 19, 64733, 0),
       kCountyOffice, false},
      {"a table-of-contents row of another period's status row",
       Status(19, 64733, 0, 29) + Toc("Tax", 19, 64733, 0, 2019, 3), kCountyOffice, false},
      {"a group table with a column missing",
       std::string(kTaxColumnMissing) + Status(19, 64733, 0, 29) + Toc("Tax", 19, 64733, 0), kCountyOffice, false},
      {"a group table with its columns out of order",
       "ALTER TABLE Tax RENAME COLUMN Secured TO Swap; ALTER TABLE Tax RENAME COLUMN Unsecured TO Secured;"
       " ALTER TABLE Tax RENAME COLUMN Swap TO Unsecured;" +
           ownTax,
       kCountyOffice, false},
      {"a group name in another letter case", Status(19, 64733, 0, 29) + Toc("TAX", 19, 64733, 0), kCountyOffice,
       true},
      {"a view in the file", ownTax + "CREATE VIEW Everything AS SELECT * FROM Tax;", kCountyOffice, false},
      {"a trigger in the file",
       ownTax + "CREATE TRIGGER Mark AFTER UPDATE ON LEA_FORMS_STATUS BEGIN DELETE FROM Tax; END;", kCountyOffice,
       false},

      // 3a. County office: Juniper administers Hollis (21) for its SELPA;
      // Cedar (614) belongs to Fenwick's.
      {"county office: another county's row", Status(20, 2001, 0, 29), kCountyOffice, false},
      {"county office: an administered county's SELPA form", Status(21, 2101, 0, 100), kCountyOffice, true},
      {"county office: an administered county's other form", Status(21, 2101, 0, 100) + Status(21, 2101, 0, 29),
       kCountyOffice, false},
      {"county office: a third county's SELPA form", Status(20, 2001, 0, 100), kCountyOffice, false},
      {"county office: any own district once another county's row passed",
       Status(21, 2101, 0, 100) + Status(19, 614, 0, 100), kCountyOffice, true},
      {"county office: an own district's SELPA form", Status(19, 612, 0, 101), kCountyOffice, true},
      {"county office: the SELPA form of a district administered elsewhere", Status(19, 614, 0, 101), kCountyOffice,
       false},
      {"county office without SELPA: another district's SELPA form", Status(20, 2001, 0, 101),
       Scope(2, 20, 10200), false},
      {"county office without SELPA: its own SELPA form", Status(20, 10200, 0, 101),
       Scope(2, 20, 10200), true},

      // 3b. A SELPA unit district, with its SELPA's region or the opener's.
      {"SELPA unit: a row in its region", Status(19, 612, 0, 21) + Status(21, 2101, 0, 101),
       Scope(3, 19, 612, 0, "R9", true), true},
      {"SELPA unit: another form in its region", Status(21, 2101, 0, 21),
       Scope(3, 19, 612, 0, "R9", true), false},
      {"SELPA unit: a row outside its region", Status(20, 2001, 0, 101),
       Scope(3, 19, 612, 0, "R9", true), false},
      {"SELPA unit without SELPA rows: the opener's region", Status(21, 2101, 0, 101),
       Scope(3, 19, 613, 0, "R1", true), true},
      {"SELPA unit without SELPA rows: another region", Status(21, 2101, 0, 101),
       Scope(3, 19, 613, 0, "R9", true), false},

      // 3c. A district; 612 fills in its charter school's block-grant form.
      {"district: its own rows", Status(19, 613, 0, 21), Scope(3, 19, 613), true},
      {"district: another district's row", Status(19, 612, 0, 21), Scope(3, 19, 613), false},
      {"filling district: district 613's row", Status(19, 613, 0, 21), Scope(3, 19, 612), false},
      {"filling district: the county office's form 50", Status(19, 612, 0, 21) + Status(19, 10199, 6120001, 50),
       Scope(3, 19, 612), true},
      {"filling district: the county office's form 29", Status(19, 10199, 0, 29), Scope(3, 19, 612),
       false},

      // 3d to 3f.
      {"charter school: its own rows", Status(19, 612, 6120001, 41), Scope(4, 19, 612, 6120001), true},
      {"charter school: another school's row", Status(19, 612, 6120002, 41),
       Scope(4, 19, 612, 6120001), false},
      {"county auditor: the own county's tax form", Status(19, 64733, 0, 29), Scope(7, 19, 10199),
       true},
      {"county auditor: form 30", Status(19, 64733, 0, 30), Scope(7, 19, 10199), false},
      {"county auditor: another county's tax form", Status(20, 2001, 0, 29), Scope(7, 19, 10199),
       false},
      {"SELPA: its own and its region's SELPA forms", Status(19, 612, 6129999, 100) + Status(21, 2101, 0, 102),
       Scope(5, 19, 612, 6129999, "R1"), true},
      {"SELPA: another form", Status(19, 612, 6129999, 29), Scope(5, 19, 612, 6129999, "R1"), false},
      {"SELPA: its district at another school", Status(19, 612, 6120001, 100),
       Scope(5, 19, 612, 6129999, "R1"), false},
      {"SELPA: a district outside its region", Status(20, 2001, 0, 100),
       Scope(5, 19, 612, 6129999, "R1"), false},
      {"another logon group: the period's rows", Status(20, 2001, 0, 29), Scope(6, 19, 612), true},

      // The tables the merge copies after the groups: of the year and period,
      // and of the opener's county or an agency of the file's status rows;
      // the county funding models of their own form's status rows.
      {"answers and a contact of the county and of the file's agencies",
       ownTax + Status(21, 2101, 0, 100) + AnswerRow(19, 612, 0, "DISTRICT") + AnswerRow(21, 2101, 0, "SELPA") +
           ContactRow(19, 612, 0) + ContactRow(21, 2101, 0),
       kCountyOffice, true},
      {"another county's answer of 2017", ownTax + AnswerRow(20, 2001, 0, "COUNTY", 2017), kCountyOffice, false},
      {"another county's answer of the period", ownTax + AnswerRow(20, 2001, 0, "DISTRICT"), kCountyOffice, false},
      {"an answer of P-1", ownTax + AnswerRow(19, 64733, 0, "TAX", 2019, 1), kCountyOffice, false},
      {"a district's contact of 2015", ownTax + ContactRow(19, 612, 0, 2015), kCountyOffice, false},
      {"another county's contact", ownTax + ContactRow(20, 2001, 0), kCountyOffice, false},
      {"district: an answer of its county", Status(19, 613, 0, 21) + AnswerRow(19, 612, 0, "DISTRICT"),
       Scope(3, 19, 613), true},
      {"district: another county's contact", Status(19, 613, 0, 21) + ContactRow(20, 2001, 0), Scope(3, 19, 613),
       false},
      {"a funding model of its form's status row", ownTax + Status(19, 612, 0, 113) + ModelRow(19, 612),
       kCountyOffice, true},
      {"a funding model without its form's status row", ownTax + Status(19, 612, 0, 29) + ModelRow(19, 612),
       kCountyOffice, false},
      {"another county's funding model of 2016", ownTax + Status(19, 612, 0, 113) + ModelRow(20, 2001, 2016),
       kCountyOffice, false},
      {"a file without answers", ownTax + "DROP TABLE TorbLeaNotes;", kCountyOffice, false},
      {"a file without contacts", ownTax + "DROP TABLE ImportContactInfo;", kCountyOffice, false},
      {"a file without form notes", ownTax + "DROP TABLE TORB_FORM_NOTES;", kCountyOffice, false},
      {"a file without funding models", ownTax + "DROP TABLE COUNTYMODEL;", kCountyOffice, true},

      // Every value converts into the working column it is written to.
      {"text in a number column of a group", ownTax + "UPDATE Tax SET Secured = 'a lot';", kCountyOffice, false},
      {"text in a number column of an answer",
       ownTax + AnswerRow(19, 64733, 0, "TAX") + "UPDATE TorbLeaNotes SET Qn1 = 'yes';", kCountyOffice, false},
      {"a number past its column's range",
       ownTax + AnswerRow(19, 64733, 0, "TAX") + "UPDATE TorbLeaNotes SET Qn1 = 40000;", kCountyOffice, false},
      {"a text longer than its column",
       ownTax + "UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'Not at all';", kCountyOffice, false},
      {"a date that is no date", ownTax + "UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = 'last week';",
       kCountyOffice, false},
      {"a date written another way",
       ownTax + "UPDATE LEA_FORMS_STATUS SET LAST_MODIFIED_DATE = '12/9/2026 2:33:57 PM';", kCountyOffice, true},
      {"a number kept as text by a text column of the file",
       ownTax + kModelAsText + "UPDATE COUNTYMODEL SET FundingModel = ' 2 ';", kCountyOffice, true},
      {"a word kept by a text column of the file",
       ownTax + kModelAsText + "UPDATE COUNTYMODEL SET FundingModel = '2nd';", kCountyOffice, false},
  };
}

}  // namespace

// Runs every case against the same working database. One dump taken before the loop is compared
// after each case, so a check that wrote anything fails at that case rather than only at the end,
// and the trace names the case.
TEST_F(ImportTest, EachLogonGroupImportsTheAgenciesInItsRightsAndNothingElse) {
  const std::string before = Dump();
  int n = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The running counter gives each file its own name, case0, case1 and so on, so no case reuses
    // another case's file.
    const auto file = File(c.file, "case" + std::to_string(n++));
    // Compares only the verdict. The reason for a refusal is not checked here, so a case meant to
    // fail for one reason also passes if it fails for another.
    EXPECT_EQ(Accepts(file, c.scope), c.accepted);
    // Both accepted and refused files must leave the dump exactly as it was before the loop.
    EXPECT_EQ(Dump(), before) << "the checks never change the working database";
  }
  // Counted once after the loop: a single prompt raised by any case, accepted or refused, fails
  // this expectation.
  EXPECT_EQ(dialogs_.Prompts().size(), 0u) << "a refusal is no error report";
}

// District 612 imports the county office's form-50 block-grant row for school 6120001. Inside the
// check the attached copy must hold only district 612, the chosen file must keep its bytes, and
// the copy must be detached afterwards.
TEST_F(ImportTest, TheCountyOfficesBlockGrantRowsAreRekeyedToTheFillingDistrictInTheCopyOnly) {
  // The CS_BA row keeps residence district 613, and the file also carries 612's own status row of
  // form 21. After the re-key, every SCHOOL_DISTRICT_ID in the three tables of the copy should
  // therefore be 612.
  const auto file = File(Status(19, 612, 0, 21) + Status(19, 10199, 6120001, 50) + Toc("CS_BA", 19, 10199, 6120001) +
                         "INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID,"
                         " RES_COUNTY_ID, RES_SCHOOL_DISTRICT_ID) VALUES (2019, 2, 19, 10199, 6120001, 19, 613);");
  // A snapshot of the file on disk, compared once the copy is gone, shows that the re-key changed
  // the unsealed copy and not the file.
  const std::string chosen = Bytes(file);
  {
    // Unseals the file and attaches it as the schema other. The test relies on the end of this
    // block to detach it, which the last expectation confirms.
    ImportFile attached(conn_, db::unseal(file, "ZJX"));
    // ASSERT rather than EXPECT: if the check refused the copy under district 612's scope, the
    // queries below would read rows that were never re-keyed.
    ASSERT_TRUE(CertifiedImport(conn_, Scope(3, 19, 612)).bDatabaseValid());
    // group_concat(DISTINCT ...) gives the single text 612 only when all of a table's rows hold
    // 612. One row left at 10199 adds a second value after a comma, and the comparison fails.
    for (const char* table : {"LEA_FORMS_STATUS", "CS_BA", "EXPORT_FILE_INFO"}) {
      SCOPED_TRACE(table);
      EXPECT_EQ(vb::CStr(conn_->Scalar(std::string("SELECT group_concat(DISTINCT SCHOOL_DISTRICT_ID) FROM other.") +
                                       table)),
                "612");
    }
  }
  EXPECT_EQ(Bytes(file), chosen);
  // Read after the block: a table of the schema other that is still present would mean the copy
  // stayed attached.
  EXPECT_FALSE(db::catalog::TableExists(*conn_, "other.CS_BA")) << "detached";
}
