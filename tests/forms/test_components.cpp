// Binding to the configured components: the test of both components of a
// year and period with the message of what is missing, and the
// recalculation of a form's rows through the calculation component last
// tested.

#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "clsDataAccess.h"
#include "clsMyAdoUtils.h"
#include "modGlobals.h"
#include "modValidationCalculation.h"
#include "vb/Conversions.h"

namespace {

using modValidationCalculation::Calculation;
using modValidationCalculation::ComponentStatus;

// The calculation as the tax form runs it, on the program's connection.
Calculation CalculateValues(std::string& table, db::RecordsetPtr& rows, std::shared_ptr<vb::Object>& params) {
  // The tax form's calculation always runs on the program-wide connection held by gobjAdoUtils.
  // Table and rows go by non-const reference, so the tests can check afterwards whether rows still
  // points at the record set they passed in.
  return modValidationCalculation::CalculateValues(modGlobals::gobjAdoUtils->Conn(), table, rows, params);
}

// Execute and dialogs_ come from StartupTest. Every check below is made for fiscal year 2019, with
// the period as the only thing that varies.
class ComponentTest : public StartupTest {
 public:
  // Names the component of one kind (1 validation, 2 calculation) for all
  // periods.
  void Configure(int kind, const std::string& name) {
    // The update has no year or period filter, so it renames every configured row of that kind at
    // once. A kind with no rows left stays unconfigured.
    Execute("UPDATE ComponentConfiguration SET ComponentName = ? WHERE ComponentTypeID = ?",
            {vb::Variant(name), vb::Variant(kind)});
  }

 protected:
  modValidationCalculation::ComponentCheck Check(int period) {
    return ComponentStatus(modGlobals::gobjAdoUtils->Conn(), 2019, period);
  }
  // The flag without the message, for tests that only care whether both components are there.
  bool Status(int period) { return Check(period).available; }

  // The Alder County office's tax row: 1,500 secured, 7 SERAF, the rest 0,
  // no total yet.
  db::RecordsetPtr TaxRows() {
    // A single row for county 61, district 10610, period 1, with Secured 1500 and SERAF 7. Total
    // is left out of the insert, so it starts as Null, which the calculation tests inspect
    // afterwards.
    Execute(
        "INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "RES_SCHOOL_DISTRICT_ID, TaxType, Secured, Unsecured, HOX, Subventions, DistributionTimberYieldTax, "
        "DistributionPriorYearTax, ReleasePriorYearTaxImpound, SupplementalTax, EducationalRevenueAugmentationFund, "
        "PriorYearRestrictedMonie, CommRedFunds, SERAF, RedevAgencyAssetLiquidation, CollegeERAF, EstExcessERAF) "
        "VALUES (2019, 1, 61, 10610, 0, 61, 61001, 1, 1500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0)");
    // The select filters on county only, so rows inserted by an earlier call in the same test come
    // back too. The failing-calculation test deletes from Tax after each round for this reason.
    return clsDataAccess().GetRecordset("SELECT * FROM Tax WHERE COUNTY_ID = 61", modGlobals::gstrConnectionString,
                                        modGlobals::gobjAdoUtils->Conn());
  }
};

struct StatusCase {
  const char* name;
  // A plain function pointer, so each lambda in the table must capture nothing and works only
  // through the fixture it is given.
  void (*arrange)(ComponentTest&);
  const char* message;  // nullptr: no message, answer True
};

// An expected message has one line per missing piece, validation before calculation, each ended by
// a carriage return. An unknown name is echoed as stored, blanks included, while blanks around a
// known name do not make it missing. startprobe counts as not present when configured for
// validation, yet a later test accepts it as the calculation component.
const StatusCase kStatusCases[] = {
    {"BothConfiguredAndPresent", [](ComponentTest&) {}, nullptr},
    {"NamesWithBlanksAreTrimmedForTheIdentifier",
     [](ComponentTest& t) {
       t.Configure(1, "  rulegate ");
       t.Configure(2, " sumwright  ");
     },
     nullptr},
    {"NothingConfiguredForThePeriod",
     [](ComponentTest& t) { t.Execute("DELETE FROM ComponentConfiguration WHERE Period_ID = 1"); },
     "No Validation Component defined in database\rNo Calculation Component defined in database\r"},
    {"ConfiguredForTheYearAfterOnly",
     [](ComponentTest& t) { t.Execute("UPDATE ComponentConfiguration SET Fiscal_Year = 2020"); },
     "No Validation Component defined in database\rNo Calculation Component defined in database\r"},
    {"OnlyTheValidationComponentConfigured",
     [](ComponentTest& t) { t.Execute("DELETE FROM ComponentConfiguration WHERE ComponentTypeID = 2"); },
     "No Calculation Component defined in database\r"},
    {"UnknownComponentShowsItsNameAsStored", [](ComponentTest& t) { t.Configure(2, " ledgerless "); },
     " ledgerless  not present\r"},
    {"ObjectWithoutTheInterfaceIsNotPresent", [](ComponentTest& t) { t.Configure(1, "startprobe"); },
     "startprobe not present\r"},
    {"BothMissing",
     [](ComponentTest& t) {
       t.Configure(1, "quillless");
       t.Configure(2, "ledgerless");
     },
     "quillless not present\rledgerless not present\r"},
};

class ComponentStatusTest : public ComponentTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ComponentStatusTest, AnswersAndSaysWhatIsMissing) {
  const StatusCase& c = GetParam();
  c.arrange(*this);

  const modValidationCalculation::ComponentCheck check = Check(1);

  // available is expected exactly when no message is expected, so the two fields must agree in
  // every case.
  EXPECT_EQ(check.available, c.message == nullptr);
  EXPECT_EQ(check.message, c.message ? c.message : "");
  EXPECT_TRUE(dialogs_.Prompts().empty()) << "telling the user is the caller's part";
}

// Each case's name becomes the test's suffix, so the names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ComponentStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComponentTest, UnreadableConfigurationIsAnUnknownError) {
  // Without ComponentType the configuration query fails, and the status check turns that into its
  // own message instead of a dialog.
  Execute("DROP TABLE ComponentType");
  const modValidationCalculation::ComponentCheck check = Check(1);
  EXPECT_FALSE(check.available);
  EXPECT_TRUE(dialogs_.Prompts().empty()) << "not the error report";
  const std::string prefix = "Unknown Error in ComponentStatus - ";
  const std::string text = check.message;
  // rfind at position 0 tests that the message begins with the prefix. The remainder is expected
  // to convert to a nonzero error number.
  ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
  EXPECT_NE(vb::CLng(vb::Variant(text.substr(prefix.size()))), 0) << "the database error number";
}

TEST_F(ComponentTest, RecalculatesThroughTheComponentOfThePeriodLastTested) {
  // P-1 has no calculation component, Annual has: the last test decides.
  Execute("DELETE FROM ComponentConfiguration WHERE Period_ID = 1 AND ComponentTypeID = 2");
  // Status(3) runs last, so the calculation below uses the Annual period's component even though
  // P-1 has none.
  EXPECT_FALSE(Status(1));
  EXPECT_TRUE(Status(3));

  db::RecordsetPtr rows = TaxRows();
  // The raw pointer is kept to prove that the same record set object is recalculated, not
  // replaced.
  const db::Recordset* before = rows.get();
  std::string table = "Tax";
  std::shared_ptr<vb::Object> params;
  EXPECT_EQ(CalculateValues(table, rows, params), Calculation::Done);
  ASSERT_EQ(rows.get(), before) << "the rows are recalculated in place";
  EXPECT_EQ(vb::CLng(rows->Value("Total")), 1500) << "SERAF stays out of the total";
}

TEST_F(ComponentTest, WithoutACalculationComponentTheRowsAreLeftAlone) {
  Execute("DELETE FROM ComponentConfiguration WHERE ComponentTypeID = 2");
  EXPECT_FALSE(Status(3));

  db::RecordsetPtr rows = TaxRows();
  std::string table = "Tax";
  std::shared_ptr<vb::Object> params;
  EXPECT_EQ(CalculateValues(table, rows, params), Calculation::NoComponent);
  EXPECT_STREQ(modValidationCalculation::kNoCalculationObject, "Cannot create calculation object");
  EXPECT_TRUE(dialogs_.Prompts().empty()) << "the caller says so";
  EXPECT_TRUE(rows->Value("Total").IsNull());
}

// Here the status check for period 2 passes, so the failures below come from the calculation
// itself. That holds both for the NoResult table name and for Tax.
TEST_F(ComponentTest, CalculationThatAnswersFalseOrFailsGivesFalseSilently) {
  Configure(2, "startprobe");
  Configure(1, "rulegate");
  EXPECT_TRUE(Status(2));
  for (const char* tableName : {"NoResult", "Tax"}) {
    db::RecordsetPtr rows = TaxRows();
    // A second shared pointer to the same set, compared after the call to show the caller's rows
    // were not swapped.
    db::RecordsetPtr original = rows;
    std::string table = tableName;
    std::shared_ptr<vb::Object> params;
    EXPECT_EQ(CalculateValues(table, rows, params), Calculation::Failed) << tableName;
    EXPECT_EQ(rows, original) << tableName << ": the caller's record set stays";
    // Clearing Tax keeps the next TaxRows call to a single row.
    Execute("DELETE FROM Tax");
  }
  EXPECT_TRUE(dialogs_.Prompts().empty()) << "no message";
}

}  // namespace
