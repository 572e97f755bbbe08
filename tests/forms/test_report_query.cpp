// The report query of the entry-screen reports, on the printing agencies:
// which query a form name takes, the rows and the names they come under,
// and the rows it must not take.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "NeighbourRows.h"
#include "PrintingAgencies.h"
#include "ReportQuery.h"
#include "db/Recordset.h"
#include "vb/Conversions.h"
#include "vb/VbError.h"

using vb::Variant;
namespace agencies = fixtures::printing;

namespace {

// Each test works on its own copy of the schema database, in a temporary folder named by the
// process id and the test's name, so neither two test processes nor two tests of one run share a
// file.
class ReportQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("levreportquery-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    const auto database = folder_ / "RUDOVA.mdb";
    // With overwrite_existing, a copy left in a folder of the same name by an earlier run is
    // replaced rather than making the copy throw.
    std::filesystem::copy_file(LEV_SCHEMA_DB, database, std::filesystem::copy_options::overwrite_existing);
    conn_ = db::Connection::OpenNew(db::Connection::ConnectionStringFor(database.string()));
    // The printing-agency rows go in after the connection opens, so every test starts from the
    // same directory and Tax rows.
    conn_->ExecuteScript(agencies::kRows);
  }
  void TearDown() override {
    // The connection is released before its folder is removed, so the database file is not deleted
    // while this fixture still holds it open.
    conn_.reset();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown; a leftover
    // folder is ignored.
    std::filesystem::remove_all(folder_, ec);
  }

  // The year 2019 and period 2 are fixed for every query; only the form name, table, agency key,
  // tax type and county vary, and the tax type is narrowed to 16 bits as GetReportSQL takes it.
  db::RecordsetPtr Open(const std::string& formName, const std::string& table, int district, int school,
                        int taxType, int county = agencies::kCounty) {
    const db::SqlText q =
        modMain::GetReportSQL(conn_, formName, table, 2019, county, 2, district, school,
                              static_cast<std::int16_t>(taxType));
    auto rs = std::make_shared<db::Recordset>();
    // The keys reach the database as bound parameters, kept apart from the SQL text, which is why
    // a negative county in the tests is matched as it stands.
    rs->Open(q.Sql(), conn_, q.Params());
    return rs;
  }

  // The names come back in the recordset's own column order, qualified as the query names them,
  // for example "Tax.FISCAL_YEAR".
  static std::vector<std::string> Names(db::Recordset& rs) {
    std::vector<std::string> names;
    for (int i = 0; i < rs.FieldCount(); ++i) names.push_back(rs.Fields(i).Name());
    return names;
  }
  static std::vector<std::string> Column(db::Recordset& rs, const std::string& field) {
    std::vector<std::string> values;
    // Starts with MoveFirst, so it can be called again on a recordset an earlier call left at Eof;
    // each value is turned into text, so amounts compare as strings such as "-300".
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) values.push_back(vb::TextOf(rs.Value(field)));
    return values;
  }

  db::ConnectionPtr conn_;

 private:
  std::filesystem::path folder_;
};

using Texts = std::vector<std::string>;

// The extra row has tax type 1 and belongs to the office's county, so the tax query for the office
// takes it along with the three rows of that type from the fixture.
TEST_F(ReportQueryTest, TheFormNameChoosesTheTaxOrTheGeneralQuery) {
  // A district of residence in another county, whose county's name comes
  // before Alder although its code comes after, and whose own name comes
  // after every name of Alder's.
  conn_->Execute(
      "INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,"
      " RES_SCHOOL_DISTRICT_ID, TaxType, ResCountyName, ResSchoolDistName, Secured, Total)"
      " VALUES (2019, 2, 1, 10017, 0, 2, 20031, 1, 'Acorn', 'Zinnia Unified', 40, 40)");
  struct Case {
    const char* formName;
    bool tax;
  };
  // Letter case does not matter ("tax", "TAX"), but the whole name must match: "Taxes" and the
  // empty name both fall to the general query.
  for (const Case& c : {Case{"Tax", true}, Case{"tax", true}, Case{"TAX", true}, Case{"Taxes", false}, Case{"", false}}) {
    db::RecordsetPtr rs = Open(c.formName, "Tax", agencies::kOffice, 0, 1);
    const Texts names = Names(*rs);
    // The tax query is recognised by its computed TaxType column standing first.
    EXPECT_EQ(names.front() == "TaxType", c.tax) << c.formName;
    if (c.tax) {
      // Four rows: the fixture's three of type 1 plus the inserted one, each with type 1 shown as
      // "School District".
      EXPECT_EQ(Column(*rs, "TaxType"), Texts(4, "School District"));
      // Zinnia comes first because the county name of residence is sorted before the district
      // name, and "Acorn" sorts before "Alder".
      EXPECT_EQ(Column(*rs, "ResSchoolDistName"),
                (Texts{"Zinnia Unified", "Aspen Elementary", "Birch Unified", "Cedar Elementary"}))
          << "ordered by the names of the county and the district of residence";
    } else {
      // Five rows means the tax type is not filtered: the fixture's three type-1 rows, its one
      // type-0 row (Oak) and the inserted row.
      EXPECT_EQ(rs->RecordCount(), 5) << c.formName << ": every tax type, no order";
      EXPECT_EQ(names.front(), "Tax.FISCAL_YEAR") << c.formName;
      // Here no computed column takes the plain name, so the table's column keeps it; in the tax
      // query the same column is "Tax.TaxType".
      EXPECT_EQ(names.at(7), "TaxType") << "the table's own tax type keeps its name";
    }
  }
}

// The tax query of an office: its rows of the chosen type, once each
// although the directory lists the office for 2018 too, under the names the
// heading and the tax report read.
TEST_F(ReportQueryTest, TheTaxQueryNamesSharedColumnsByTable) {
  db::RecordsetPtr rs = Open("Tax", "Tax", agencies::kOffice, 0, 1);
  const Texts names = Names(*rs);
  // The computed TaxType comes first, then every Tax column in table order. The ones the directory
  // table also has are prefixed "Tax.", and the rest are plain.
  const Texts expectedStart = {"TaxType",         "Tax.FISCAL_YEAR",        "PERIOD_ID",
                               "Tax.COUNTY_ID",   "Tax.SCHOOL_DISTRICT_ID", "Tax.SCHOOL_ID",
                               "RES_COUNTY_ID",   "RES_SCHOOL_DISTRICT_ID", "Tax.TaxType",
                               "ResCountyName",   "ResSchoolDistName",      "ResDistrictType"};
  // Guards the slice below, so begin() plus the expected size cannot run past the end.
  ASSERT_GE(names.size(), expectedStart.size());
  EXPECT_EQ(Texts(names.begin(), names.begin() + static_cast<long>(expectedStart.size())), expectedStart);
  // The directory's columns follow: the shared ones are prefixed "krn_leas." and its own are
  // plain. Only their presence is checked, not their position.
  for (const char* name : {"krn_leas.FISCAL_YEAR", "krn_leas.COUNTY_ID", "krn_leas.SCHOOL_DISTRICT_ID",
                           "krn_leas.SCHOOL_ID", "COUNTY_NAME", "SCHOOL_DISTRICT_NAME", "SCHOOL_NAME", "charter_no",
                           "CharterFundingType", "Secured", "Explanation", "CERT_KEY"}) {
    EXPECT_GE(rs->FieldIndex(name), 0) << name;
  }
  // The join takes the directory row of the query's year, so the office's 2018 row does not double
  // the three rows.
  EXPECT_EQ(rs->RecordCount(), 3) << "the 2018 directory row adds no row";
  EXPECT_EQ(Column(*rs, "SCHOOL_DISTRICT_NAME"), Texts(3, "Alder County Office of Education"));
  EXPECT_EQ(Column(*rs, "Tax.TaxType"), Texts(3, "1"));
  EXPECT_EQ(Column(*rs, "Secured"), (Texts{"2500", "-300", "1000"}));

  // Tax type 0 selects only the fixture's one type-0 row, whose residence name is "Oak".
  EXPECT_EQ(Column(*Open("TAX", "Tax", agencies::kOffice, 0, 0), "ResSchoolDistName"), Texts{"Oak"});
  // A tax type with no rows yields an empty result, not an error.
  EXPECT_EQ(Open("Tax", "Tax", agencies::kOffice, 0, 999)->RecordCount(), 0) << "a cancelled type selects nothing";
  EXPECT_EQ(Open("Tax", "Tax", agencies::kOffice, 0, 1, -1)->RecordCount(), 0) << "a negative key is bound as it is";
}

// The general query of the certification notes: every column of the notes
// table, then the directory's, the shared ones named by table.
TEST_F(ReportQueryTest, TheGeneralQueryJoinsTheDirectoryRowOfTheYear) {
  // The note gives its own district name, different from the directory's, so the test can tell the
  // table's copy of the column from the join's.
  conn_->Execute(
      "INSERT INTO TorbLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE,"
      " SCHOOL_DISTRICT_NAME) VALUES (2019, 2, 1, 10017, 0, 'TAX', 'Alder COE')");
  // "TORBLEANOTES" is not the tax form's name, so the general query is built.
  db::RecordsetPtr rs = Open("TORBLEANOTES", "TorbLeaNotes", agencies::kOffice, 0, 1);
  const Texts names = Names(*rs);
  EXPECT_EQ(Texts(names.begin(), names.begin() + 7),
            (Texts{"TorbLeaNotes.FISCAL_YEAR", "PERIOD_ID", "TorbLeaNotes.COUNTY_ID",
                   "TorbLeaNotes.SCHOOL_DISTRICT_ID", "TorbLeaNotes.SCHOOL_ID", "TYPE",
                   "TorbLeaNotes.SCHOOL_DISTRICT_NAME"}));
  // Asserted, so the reads below are made on a row.
  ASSERT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(vb::TextOf(rs->Value("TorbLeaNotes.SCHOOL_DISTRICT_NAME")), "Alder COE");
  EXPECT_EQ(vb::TextOf(rs->Value("krn_leas.SCHOOL_DISTRICT_NAME")), "Alder County Office of Education");
}

// Rows that differ from the agency's in one key are not taken.
TEST_F(ReportQueryTest, RowsOfOtherYearsPeriodsCountiesAndSchoolsStayOut) {
  // The office's key in the Tax rows. Each neighbour copies the office's rows and changes one key;
  // the test expects at least one row to be added each time.
  const fixtures::Cells office = {{"FISCAL_YEAR", Variant(2019)},
                                  {"COUNTY_ID", Variant(1)},
                                  {"SCHOOL_DISTRICT_ID", Variant(agencies::kOffice)}};
  struct Neighbour {
    const char* key;
    fixtures::Cells changes;
  };
  for (const Neighbour& n : {Neighbour{"year", {{"FISCAL_YEAR", Variant(2018)}}},
                             Neighbour{"later year", {{"FISCAL_YEAR", Variant(2020)}}},
                             Neighbour{"period", {{"PERIOD_ID", Variant(1)}}},
                             Neighbour{"county", {{"COUNTY_ID", Variant(0)}}},
                             Neighbour{"school", {{"SCHOOL_ID", Variant(-1)}}}}) {
    fixtures::Cells changes = n.changes;
    // The residence name marks which key the copied row differs in, so a row that slips in names
    // itself in the failure message.
    changes.push_back({"ResSchoolDistName", Variant(std::string("Neighbour ") + n.key)});
    EXPECT_GT(fixtures::AddNeighbours(*conn_, "Tax", office, changes), 0) << n.key;
  }
  // Two directory neighbours: the office under county 0, and its 2019 row copied into 2020. A join
  // on the wrong key would show their names in SCHOOL_DISTRICT_NAME.
  fixtures::AddNeighbours(*conn_, "KRN_LEAS", {{"SCHOOL_DISTRICT_ID", Variant(agencies::kOffice)}},
                          {{"COUNTY_ID", Variant(0)}, {"SCHOOL_DISTRICT_NAME", Variant("Neighbour county")}});
  fixtures::AddNeighbours(*conn_, "KRN_LEAS",
                          {{"SCHOOL_DISTRICT_ID", Variant(agencies::kOffice)}, {"FISCAL_YEAR", Variant(2019)}},
                          {{"FISCAL_YEAR", Variant(2020)}, {"SCHOOL_DISTRICT_NAME", Variant("Neighbour later year")}});
  db::RecordsetPtr rs = Open("Tax", "Tax", agencies::kOffice, 0, 1);
  // Only the fixture's three rows are left; no neighbour row is taken.
  EXPECT_EQ(Column(*rs, "ResSchoolDistName"), (Texts{"Aspen Elementary", "Birch Unified", "Cedar Elementary"}));
  EXPECT_EQ(Column(*rs, "SCHOOL_DISTRICT_NAME"), Texts(3, "Alder County Office of Education"));
}

TEST_F(ReportQueryTest, ATableTheDatabaseLacksIsRefused) {
  try {
    // The table name is checked against the database's tables, so a name carrying more SQL is
    // refused with a VbError. Any other exception type escapes and fails the test.
    Open("Tax", "Taxes; drop table Tax", agencies::kOffice, 0, 1);
    ADD_FAILURE() << "no error";
  } catch (const vb::VbError& e) {
    EXPECT_NE(e.Description().find("The database has no table named"), std::string::npos) << e.Description();
  }
}

}  // namespace

namespace {

// The certification answers: computed texts by plain name, the question set
// and the agency's key chosen, the neighbours (another year, period, set,
// district) left out.
TEST_F(ReportQueryTest, CertificationAnswersComputeTheirTextsAndKeepToTheirKey) {
  // For district 12345, period 2 of 2019 and the set 'COUNTY', county 7 has two rows (schools 0
  // and 1234567) and county 19 has one. Each other row differs from these in one key.
  conn_->ExecuteScript(R"(
    INSERT INTO TorbLeaNotes (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, TYPE, Qn1, Qn2, Qn3,
                              Qn4, Qn2Comments) VALUES
      (2019, 2, 7, 12345, 0, 'COUNTY', 1, 0, NULL, 1, 'See line A-3'),
      (2019, 2, 19, 12345, -1, 'COUNTY', 0, 1, 1, 2, NULL),
      (2019, 2, 7, 12345, 0, 'TAX', 0, 0, 0, 0, 'the tax set'),
      (2018, 2, 7, 12345, 0, 'COUNTY', 0, 0, 0, 0, 'another year'),
      (2019, 1, 7, 12345, 0, 'COUNTY', 0, 0, 0, 0, 'another period'),
      (2019, 2, 7, 12346, 0, 'COUNTY', 0, 0, 0, 0, 'another district'),
      (2019, 2, 7, 12345, 1234567, 'COUNTY', 1, 1, 1, 1, 'a school');
  )");
  struct Case {
    int county;
    std::vector<std::string> districtText, schoolText, answers, comments;
  };
  // Expected: the district is shown as a two-digit county, two spaces and the district ("07
  // 12345"); schools 0 and -1 show as empty; only an answer of 1 shows YES, while 0, 2 and NULL
  // show NO; a NULL comment shows as empty.
  const Case cases[] = {
      {7, {"07  12345", "07  12345"}, {"", "1234567"}, {"YES|NO|NO|YES", "YES|YES|YES|YES"}, {"See line A-3", "a school"}},
      {19, {"19  12345"}, {""}, {"NO|YES|YES|NO"}, {""}},
  };
  for (const Case& c : cases) {
    // Answers returns the SQL with its parameters for county, district, year, period and question
    // set, in that order.
    const db::SqlText q = certnotes::Answers(c.county, 12345, 2019, 2, "COUNTY");
    auto rs = std::make_shared<db::Recordset>();
    rs->Open(q.Sql(), conn_, q.Params());
    // The computed texts come back under the plain column names SCHOOL_DISTRICT_ID and SCHOOL_ID.
    EXPECT_EQ(Column(*rs, "SCHOOL_DISTRICT_ID"), c.districtText) << c.county;
    EXPECT_EQ(Column(*rs, "SCHOOL_ID"), c.schoolText) << c.county;
    std::vector<std::string> answers;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      // The four answers of a row are joined with "|" so that each row compares as one string.
      answers.push_back(vb::TextOf(rs->Value("Qn1")) + "|" + vb::TextOf(rs->Value("Qn2")) + "|" +
                        vb::TextOf(rs->Value("Qn3")) + "|" + vb::TextOf(rs->Value("Qn4")));
    }
    EXPECT_EQ(answers, c.answers) << c.county;
    EXPECT_EQ(Column(*rs, "Qn2Comments"), c.comments) << c.county;
  }
}

}  // namespace
