// The form-status upkeep: saving, keying and certifying tax rows, the status
// row they leave, the county-model form's rows per district, the form
// numbers and notes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "FakeControl.h"
#include "NeighbourRows.h"
#include "TestEnvironment.h"
#include "clsDataAccess.h"
#include "clsMyAdoUtils.h"
#include "clsCalculate.h"
#include "clsMyCRC32.h"
#include "com/Registry.h"
#include "ScopeOfParams.h"
#include "modCOE.h"
#include "modCOECertification.h"
#include "modCOEStatus.h"
#include "modGlobals.h"
#include "modMain.h"
#include "ui/Dialogs.h"
#include "vb/Conversions.h"

using vb::Variant;

namespace {

using fixtures::FakeControl;

// The status procedures as a window calls them: on the program's
// connection, with P's scope and status and the form the program has open.
db::ConnectionPtr Conn() { return modGlobals::gobjAdoUtils->Conn(); }
// The form number comes from the global parameter, not from P.FormNo. The county-model crash test
// relies on the two being able to differ.
void UpdateStatus(const clsGlobalParam& P, bool withEditCheckDate) {
  modCOE::UpdateCOEFormsStatus(Conn(), forms::ScopeOf(P), forms::StatusOf(P), modGlobals::gobjGlobalParam->FormNo,
                               withEditCheckDate);
}
// clear chooses between resetting the row's columns and writing P's values into them.
void SetStatus(const clsGlobalParam& P, bool clear) {
  modCOE::UpdateSetCOEFormsStatus(Conn(), forms::ScopeOf(P), forms::StatusOf(P), clear);
}
void SetStatusWithEditCheck(const clsGlobalParam& P) {
  modCOE::UpdateSetCOEFormsStatusForNonEditCheckMultiForms(Conn(), forms::ScopeOf(P), forms::StatusOf(P));
}

class FormStatusTest : public ProgramTest {
 protected:
  // The global FormNo of 29 matches the default form number that Status reads.
  void SetUp() override {
    ProgramTest::SetUp();
    conn_ = modGlobals::gobjAdoUtils->Conn();
    P_ = fixtures::AlderTaxForm();
    P_.formname = "Tax";
    modGlobals::gobjGlobalParam->FormNo = 29;
  }

  // The column name is spliced into the SQL, so callers can also pass an expression such as
  // hex8(...). The key is fixed at 2019, period 2, county 61, district 10610, school 0.
  Variant Status(const std::string& column, int formNo = 29) {
    return conn_->Scalar("SELECT " + column +
                             " FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = 2019 AND PERIOD_ID = 2 AND COUNTY_ID = 61 "
                             "AND SCHOOL_DISTRICT_ID = 10610 AND SCHOOL_ID = 0 AND FORM_NO = ?",
                         {Variant(formNo)});
  }
  long Count(const std::string& sql, std::vector<Variant> params = {}) { return vb::CLng(conn_->Scalar(sql, params)); }

  // Every residence row of the agency for year 2019 and period 2. After two saves it holds two
  // rows.
  db::RecordsetPtr AgencyTaxRows() {
    return clsDataAccess().GetRecordset(
        "SELECT * FROM Tax WHERE FISCAL_YEAR = 2019 AND PERIOD_ID = 2 AND COUNTY_ID = 61 AND SCHOOL_DISTRICT_ID = 10610",
        modGlobals::gstrConnectionString, conn_);
  }

  // Saves a new tax row from the form's fields, keys it, and certifies the
  // agency's rows, as the tax form's save and recalculation do.
  std::int32_t SaveAndCertify(int resDistrict, const char* secured) {
    // Steps in order: add the row and its keys, copy the fields in, submit, recalculate through
    // the calculation component, set each row's CERT_KEY, submit again. Then re-read the rows, key
    // the group and rewrite the status row.
    clsDataAccess data;
    auto rs = AgencyTaxRows();
    rs->AddNew();
    const std::vector<std::pair<const char*, int>> key = {
        {"FISCAL_YEAR", 2019}, {"PERIOD_ID", 2},  {"COUNTY_ID", 61},
        {"SCHOOL_DISTRICT_ID", 10610}, {"SCHOOL_ID", 0}, {"RES_COUNTY_ID", 61},
        {"RES_SCHOOL_DISTRICT_ID", resDistrict}, {"TaxType", 1}};
    for (const auto& [column, value] : key) rs->SetValue(column, value);
    // The tax entry control's sixteen amount fields, the explanation and a
    // field that is not bound.
    std::vector<std::unique_ptr<FakeControl>> fields;
    // Sixteen amount controls. Secured takes the text passed in, SERAF gets 7 and the rest 0. Only
    // Total's control has the tag "disabled"; every other amount has an empty tag.
    for (const char* column : {"Secured", "Unsecured", "HOX", "Subventions", "DistributionTimberYieldTax",
                               "DistributionPriorYearTax", "ReleasePriorYearTaxImpound", "SupplementalTax",
                               "EducationalRevenueAugmentationFund", "PriorYearRestrictedMonie", "CommRedFunds", "SERAF",
                               "RedevAgencyAssetLiquidation", "CollegeERAF", "EstExcessERAF", "Total"}) {
      const std::string name = column;
      fields.push_back(std::make_unique<FakeControl>("txt" + name, name == "Total" ? "disabled" : "",
                                                   Variant(name == "Secured" ? secured : name == "SERAF" ? "7" : "0")));
    }
    // Bound through the EXPLAIN tag. Its leading blanks are expected to be gone once stored ("Late
    // roll").
    fields.push_back(std::make_unique<FakeControl>("txtExplanation", "EXPLAIN", Variant("  Late roll")));
    // An empty tag: this control's value must not reach the record set.
    fields.push_back(std::make_unique<FakeControl>("txtDUMMY1", "", Variant("ignored")));
    BoundControls controls;
    for (auto& field : fields) controls.push_back(field.get());
    modCOE::SetValuesInRs(*rs, controls);
    // The first submit stores the typed values before the component recalculates Total on the same
    // set.
    data.SubmitRecordset(*rs, modGlobals::gstrConnectionString, conn_);
    // The component folder is pointed at the program directory only while the calculation object
    // is created and used, then set back to empty.
    com::SetComponentFolder(LEV_PROGRAM_DIR);
    auto calculation = com::CreateObject<sumface::clsCalculate>("sumwright.clsCalculate");
    calculation->ConnectionString(modGlobals::gstrConnectionString);
    calculation->Calculate("Tax", rs);
    com::SetComponentFolder({});
    // true as the last argument. The keys are then saved by the second submit, so the re-read rows
    // carry CERT_KEY.
    modCOE::SetCertKeysInRs(Conn(), forms::ScopeOf(P_), "Tax", *rs, true);
    data.SubmitRecordset(*rs, modGlobals::gstrConnectionString, conn_);

    auto rows = AgencyTaxRows();
    // The group key is taken over the stored rows, ordered by the tax form's sort keys. It becomes
    // the certificate written to the status row.
    const std::int32_t certificate = modCOE::GetGroupCertKey(*rows, modMain::GetSortKeys(Conn(), forms::ScopeOf(P_), "Tax"));
    P_.CertKey = certificate;
    P_.NumRecord = static_cast<std::int16_t>(rows->RecordCount());
    P_.NumError = 0;
    P_.NumWarning = 0;
    P_.LastModifiedDate = vb::CDate(Variant("3/2/2020 10:15:30 AM"));
    P_.EditCheckDate = P_.LastModifiedDate;
    // With the edit-check flag set, LAST_EDIT_CHECK_DATE is written from P_.EditCheckDate as well.
    UpdateStatus(P_, true);
    return certificate;
  }

  db::ConnectionPtr conn_;
  clsGlobalParam P_;
};

TEST_F(FormStatusTest, SaveKeyAndCertifyWritesTheStatusRow) {
  // Somebody else's status row without a certificate: purged by any rewrite.
  conn_->Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "FORM_NO, PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES (2019, 1, 62, 62001, 0, 29, 0, 'No')");

  // The thousands separator in "1,500" is expected to be stored as the number 1500.
  const std::int32_t certificate = SaveAndCertify(61001, "1,500");

  // The row holds what the fields held, and its key is the checksum of its text.
  auto rows = AgencyTaxRows();
  ASSERT_EQ(rows->RecordCount(), 1);
  EXPECT_EQ(vb::CStr(rows->Value("Secured")), "1500");
  EXPECT_EQ(vb::CStr(rows->Value("Total")), "1500") << "recalculated (SERAF stays out of the total) before it was keyed";
  EXPECT_EQ(vb::CStr(rows->Value("Explanation")), "Late roll");
  // Each row's key is the CRC32 of the text built from that row for the certificate. With one row,
  // the group certificate is the CRC32 of that key's text.
  EXPECT_EQ(vb::CLng(rows->Value("CERT_KEY")),
            clsMyCRC32().GetCRC32(modCOE::fcnGetStringForCertKey(Conn(), forms::ScopeOf(P_), "Tax", *rows)));
  EXPECT_EQ(certificate, clsMyCRC32().GetCRC32(vb::CStr(rows->Value("CERT_KEY"))));

  EXPECT_EQ(vb::CLng(Status("CERTIFICATE_NUMBER")), certificate);
  EXPECT_EQ(vb::CLng(Status("NUM_RECORD")), 1);
  EXPECT_EQ(vb::CLng(Status("NUM_ERROR")), 0);
  EXPECT_EQ(vb::CLng(Status("NUM_WARNING")), 0);
  // Both dates are stored as "YYYY-MM-DD hh:mm:ss" text, whatever form CDate was given.
  EXPECT_EQ(vb::CStr(Status("LAST_MODIFIED_DATE")), "2020-03-02 10:15:30");
  EXPECT_EQ(vb::CStr(Status("LAST_EDIT_CHECK_DATE")), "2020-03-02 10:15:30");
  EXPECT_EQ(vb::CLng(Status("PY_REASON_CODE")), 0);
  EXPECT_EQ(vb::CStr(Status("PY_FORMS_CORRECTED")), "No");
  EXPECT_EQ(vb::CStr(Status("hex8(CERTIFICATE_NUMBER)")).size(), 8u);
  // Besides the new row, the purge leaves no status row without a certificate and no row of county
  // 62.
  EXPECT_EQ(Count("SELECT count(*) FROM LEA_FORMS_STATUS WHERE CERTIFICATE_NUMBER IS NULL"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM LEA_FORMS_STATUS WHERE COUNTY_ID = 62"), 0);

  // A second rewrite keeps the dates and the correction it does not own.
  conn_->Execute("UPDATE LEA_FORMS_STATUS SET LAST_EXPORT_DATE = '2020-03-05 08:00:00', "
                 "LAST_IMPORT_DATE = '2020-03-06 09:00:00', PY_REASON_CODE = 2, PY_FORMS_CORRECTED = 'Yes', "
                 "PY_CORRECTION_NOTE = 'late' WHERE COUNTY_ID = 61 AND FORM_NO = 29");
  P_.LastModifiedDate = vb::CDate(Variant("3/9/2020 1:00:00 PM"));
  P_.EditCheckDate = P_.LastModifiedDate;
  P_.NumError = 1;
  P_.NumWarning = 2;
  // With the flag false, the error and warning counts and the modified date change, but the
  // edit-check date stays 2020-03-02.
  UpdateStatus(P_, false);
  EXPECT_EQ(vb::CLng(Status("NUM_ERROR")), 1);
  EXPECT_EQ(vb::CLng(Status("NUM_WARNING")), 2);
  EXPECT_EQ(vb::CStr(Status("LAST_EXPORT_DATE")), "2020-03-05 08:00:00");
  EXPECT_EQ(vb::CStr(Status("LAST_IMPORT_DATE")), "2020-03-06 09:00:00");
  EXPECT_EQ(vb::CStr(Status("LAST_MODIFIED_DATE")), "2020-03-09 13:00:00");
  EXPECT_EQ(vb::CStr(Status("LAST_EDIT_CHECK_DATE")), "2020-03-02 10:15:30") << "not rewritten without the flag";
  EXPECT_EQ(vb::CLng(Status("PY_REASON_CODE")), 2);
  EXPECT_EQ(vb::CStr(Status("PY_FORMS_CORRECTED")), "Yes");
  EXPECT_EQ(vb::CStr(Status("PY_CORRECTION_NOTE")), "late");

  // A second tax row changes the certificate; the same rows give the same number.
  const std::int32_t two = SaveAndCertify(61002, "-250");
  EXPECT_NE(two, certificate);
  EXPECT_EQ(vb::CLng(Status("NUM_RECORD")), 2);
  // An empty form name given to GetSortKeys still yields keys under which the group key matches
  // the one just stored.
  EXPECT_EQ(modCOE::GetGroupCertKey(*AgencyTaxRows(), modMain::GetSortKeys(Conn(), forms::ScopeOf(P_), "")), two);
}

TEST_F(FormStatusTest, AFailedRewriteLeavesTheStatusTableAsItWas) {
  SaveAndCertify(61001, "100");
  const Variant before = Status("CERTIFICATE_NUMBER");
  // The county-62 row is added after the save, so a successful rewrite would purge it.
  conn_->Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "FORM_NO, PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES (2019, 1, 62, 62001, 0, 29, 0, 'No')");
  // The status row's own write fails, or the purge after it.
  for (const char* refusal : {"BEFORE UPDATE", "BEFORE DELETE"}) {
    conn_->ExecuteScript(std::string("CREATE TRIGGER refuse ") + refusal +
                         " ON LEA_FORMS_STATUS BEGIN SELECT RAISE(ABORT, 'refused'); END");
    P_.CertKey = 42;
    // One Ignore answer is queued for the error report each failure raises.
    dialogs_.AnswerMsgBox(ui::vbIgnore);
    UpdateStatus(P_, true);
    EXPECT_NE(dialogs_.LastPrompt().text.find("refused"), std::string::npos) << refusal;
    EXPECT_NE(dialogs_.LastPrompt().text.find("Procedure: UpdateCOEFormsStatus"), std::string::npos);
    // In both refusals neither the certificate nor the county-62 row changes, so the write and the
    // purge succeed or fail together.
    EXPECT_TRUE(Status("CERTIFICATE_NUMBER").Identical(before)) << "the rewrite must not be half done: " << refusal;
    EXPECT_EQ(Count("SELECT count(*) FROM LEA_FORMS_STATUS WHERE COUNTY_ID = 62"), 1) << refusal;
    conn_->ExecuteScript("DROP TRIGGER refuse");
  }

  // Once the cause is gone the rewrite goes through.
  dialogs_.ExpectAllUsed();
  UpdateStatus(P_, true);
  EXPECT_EQ(vb::CLng(Status("CERTIFICATE_NUMBER")), 42);
}

TEST_F(FormStatusTest, TheCountyModelPathWithoutItsRowsIsReportedNotACrash) {
  // P names the county-model form while the program's current form is
  // another: the status row is added as for any form, and the county-model
  // counts were never read.
  P_.FormNo = 113;
  dialogs_.AnswerMsgBox(ui::vbIgnore);
  UpdateStatus(P_, true);
  // Error 91 is reported, answered Ignore, and no row for form 113 appears.
  EXPECT_NE(dialogs_.LastPrompt().text.find("Error No: 91"), std::string::npos);
  EXPECT_EQ(Count("SELECT count(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 113"), 0);
  dialogs_.ExpectAllUsed();
}

// The district's rows of the year before and after stay as they were.
TEST_F(FormStatusTest, DistrictFormsAreKeptAtSchoolZero) {
  for (int form : {110, 111, 112}) {
    // Rows of 2018 and 2020 with certificate 99 and NUM_RECORD 5, which the rewrites must leave
    // alone.
    for (int year : {2018, 2020})
      conn_->Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                     "FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, PY_REASON_CODE, PY_FORMS_CORRECTED) "
                     "VALUES (?, 2, 61, 10610, 0, ?, 99, 5, 0, 'No')",
                     {Variant(year), Variant(form)});
    // Both the global form number and P's are set, so both paths see the district form.
    modGlobals::gobjGlobalParam->FormNo = form;
    P_.FormNo = form;
    // A school ID is given, yet the expected row is at school 0.
    P_.SchoolId = 6100103;  // whatever the school, the district's row
    P_.CertKey = 7;
    P_.NumRecord = 3;
    // Run twice to show the second rewrite replaces the row instead of adding another.
    UpdateStatus(P_, false);
    UpdateStatus(P_, false);
    EXPECT_EQ(Count("SELECT count(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND FISCAL_YEAR = 2019", {Variant(form)}),
              1)
        << form;
    EXPECT_EQ(vb::CLng(Status("NUM_RECORD", form)), 3) << form;
    // Null because the edit-check flag was false in both calls.
    EXPECT_TRUE(Status("LAST_EDIT_CHECK_DATE", form).IsNull()) << form;
    EXPECT_EQ(Count("SELECT count(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = ? AND FISCAL_YEAR <> 2019 AND "
                    "CERTIFICATE_NUMBER = 99 AND NUM_RECORD = 5",
                    {Variant(form)}),
              2)
        << form;
  }
}

// The county's rows of the year before and after, of the form and of the
// county-model table, neither count nor change.
TEST_F(FormStatusTest, TheCountyModelFormWritesOneRowPerDistrict) {
  int school = 0;
  // Three county-model rows for 61001 and one for 61003 in 2019, so the expected NUM_RECORD is 3
  // and 1. The counter gives every row its own school ID.
  for (int district : {61001, 61001, 61001, 61003}) {
    conn_->Execute("INSERT INTO COUNTYMODEL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                   "VALUES (2019, 2, 61, ?, ?)",
                   {Variant(district), Variant(++school)});
  }
  // An old row of a district that no longer has county-model rows goes.
  conn_->Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                 "FORM_NO, CERTIFICATE_NUMBER, PY_REASON_CODE, PY_FORMS_CORRECTED) VALUES (2019, 2, 61, 61002, 0, 113, 5, 0, 'No')");
  // County-model rows of 61004 exist only in the other years, so 61004 gets no 2019 row. The 61001
  // status rows of those years keep certificate 5 and count 1.
  for (int year : {2018, 2020}) {
    for (int district : {61001, 61004}) {
      conn_->Execute("INSERT INTO COUNTYMODEL (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                     "VALUES (?, 2, 61, ?, ?)",
                     {Variant(year), Variant(district), Variant(++school)});
    }
    conn_->Execute("INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, "
                   "FORM_NO, CERTIFICATE_NUMBER, NUM_RECORD, PY_REASON_CODE, PY_FORMS_CORRECTED) "
                   "VALUES (?, 2, 61, 61001, 0, 113, 5, 1, 0, 'No')",
                   {Variant(year)});
  }
  modGlobals::gobjGlobalParam->FormNo = 113;
  P_.FormNo = 113;
  // A negative certificate is stored as given in every district's row.
  P_.CertKey = -12345;
  P_.NumError = 3;
  P_.NumWarning = 4;
  P_.LastModifiedDate = vb::CDate(Variant("4/1/2020"));
  P_.EditCheckDate = vb::CDate(Variant("4/2/2020"));
  UpdateStatus(P_, false);

  auto rows = db::Recordset::Query(
      "SELECT SCHOOL_DISTRICT_ID, SCHOOL_ID, NUM_RECORD, CERTIFICATE_NUMBER, NUM_ERROR, NUM_WARNING, "
      "LAST_EDIT_CHECK_DATE FROM LEA_FORMS_STATUS "
      "WHERE FORM_NO = 113 AND FISCAL_YEAR = 2019 ORDER BY SCHOOL_DISTRICT_ID",
      conn_);
  ASSERT_EQ(rows->RecordCount(), 2);
  // Rows come back ordered by district, so the pairs are listed in that order.
  const std::vector<std::pair<int, int>> expected = {{61001, 3}, {61003, 1}};
  for (const auto& [district, count] : expected) {
    EXPECT_EQ(vb::CLng(rows->Value("SCHOOL_DISTRICT_ID")), district);
    EXPECT_EQ(vb::CLng(rows->Value("SCHOOL_ID")), 0);
    EXPECT_EQ(vb::CLng(rows->Value("NUM_RECORD")), count);
    EXPECT_EQ(vb::CLng(rows->Value("CERTIFICATE_NUMBER")), -12345);
    EXPECT_EQ(vb::CLng(rows->Value("NUM_ERROR")), 3);
    EXPECT_EQ(vb::CLng(rows->Value("NUM_WARNING")), 4);
    // Unlike the tax form's rows, the edit-check date is written here even with the flag false,
    // and kept as "4/2/2020" text.
    EXPECT_EQ(vb::CStr(rows->Value("LAST_EDIT_CHECK_DATE")), "4/2/2020");
    rows->MoveNext();
  }
  EXPECT_EQ(Count("SELECT count(*) FROM LEA_FORMS_STATUS WHERE FORM_NO = 113 AND FISCAL_YEAR <> 2019 AND "
                  "SCHOOL_DISTRICT_ID = 61001 AND CERTIFICATE_NUMBER = 5 AND NUM_RECORD = 1"),
            2);
}

TEST_F(FormStatusTest, ResetAndSetOnlyTouchAnExistingRow) {
  SaveAndCertify(61001, "100");
  conn_->Execute("UPDATE LEA_FORMS_STATUS SET PY_FORMS_CORRECTED = 'Yes', PY_REASON_CODE = 2, "
                 "PY_CORRECTION_NOTE = 'late' WHERE FORM_NO = 29");
  // The agency's rows of the year before and after are not its row.
  fixtures::AddNeighbours(*conn_, fixtures::YearsAround("LEA_FORMS_STATUS", {{"COUNTY_ID", Variant(61)}}, 2019,
                                                        {{"CERTIFICATE_NUMBER", Variant(99)}}));
  const std::string others =
      "SELECT group_concat(FISCAL_YEAR || ' ' || CERTIFICATE_NUMBER || ' ' || NUM_RECORD || ' ' || "
      "PY_FORMS_CORRECTED || ' ' || LAST_MODIFIED_DATE, '; ') FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR <> 2019";
  const Variant before = conn_->Scalar(others);
  ASSERT_EQ(vb::TextOf(before), "2018 99 1 Yes 2020-03-02 10:15:30; 2020 99 1 Yes 2020-03-02 10:15:30");
  P_.CertKey = -1;
  P_.NumRecord = 9;
  // Set without clearing writes P's certificate and record count into the existing row.
  SetStatus(P_, false);
  EXPECT_EQ(vb::CLng(Status("CERTIFICATE_NUMBER")), -1);
  EXPECT_EQ(vb::CLng(Status("NUM_RECORD")), 9);

  // Clearing sets these columns to Null and resets PY_REASON_CODE to 0 and PY_FORMS_CORRECTED to
  // 'No', dropping the correction set above.
  SetStatus(P_, true);
  for (const char* column : {"CERTIFICATE_NUMBER", "NUM_RECORD", "NUM_ERROR", "LAST_MODIFIED_DATE",
                             "LAST_EDIT_CHECK_DATE", "LAST_EXPORT_DATE", "PY_CORRECTION_NOTE"})
    EXPECT_TRUE(Status(column).IsNull()) << column;
  EXPECT_EQ(vb::CLng(Status("PY_REASON_CODE")), 0);
  EXPECT_EQ(vb::CStr(Status("PY_FORMS_CORRECTED")), "No");

  // Writes the certificate back into the cleared row and touches no other year.
  SetStatusWithEditCheck(P_);
  EXPECT_EQ(vb::CLng(Status("CERTIFICATE_NUMBER")), -1);
  EXPECT_EQ(vb::TextOf(conn_->Scalar(others)), vb::TextOf(before));

  // With no row for district 99999, the set changes nothing and inserts nothing.
  P_.DistrictID = 99999;  // no such row: nothing is added
  SetStatusWithEditCheck(P_);
  EXPECT_EQ(Count("SELECT count(*) FROM LEA_FORMS_STATUS WHERE SCHOOL_DISTRICT_ID = 99999"), 0);
}

TEST_F(FormStatusTest, StatusWritesJoinTheCallersTransaction) {
  // A delete of the tax form: the status row is reset and the notes go, all
  // inside the caller's transaction on the shared connection.
  SaveAndCertify(61001, "100");
  const Variant certificate = Status("CERTIFICATE_NUMBER");
  conn_->Execute("INSERT INTO TORB_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                 "FORM_NAME, FORM_NOTE) VALUES (61, 10610, 0, 2019, 2, 'Tax', 'a')");
  // Each statement inside the transaction must run at once. A procedure using its own connection
  // would wait on the transaction's lock.
  const auto start = std::chrono::steady_clock::now();
  {
    // No commit is called, so leaving the block undoes every write in it.
    db::Transaction trans(*conn_);
    P_.CertKey = 5;
    P_.NumRecord = 4;
    SetStatusWithEditCheck(P_);
    EXPECT_EQ(vb::CLng(Status("CERTIFICATE_NUMBER")), 5);
    SetStatus(P_, true);
    EXPECT_TRUE(Status("CERTIFICATE_NUMBER").IsNull());
    // ZapTable is given only the connection string, yet its delete is expected inside the
    // transaction, as the count of 0 and the count of 1 after the rollback both show.
    EXPECT_TRUE(clsDataAccess().ZapTable("TORB_FORM_NOTES", modGlobals::gstrConnectionString, "COUNTY_ID = ?",
                                         {Variant(61)}));
    EXPECT_EQ(Count("SELECT count(*) FROM TORB_FORM_NOTES WHERE COUNTY_ID = 61"), 0);
    UpdateStatus(P_, true);
    EXPECT_EQ(vb::CLng(Status("CERTIFICATE_NUMBER")), 5);
  }  // rolled back
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "no statement waited for a lock";
  EXPECT_TRUE(dialogs_.Prompts().empty());
  // A fresh connection sees the certificate and the note as they were before the block.
  auto other = db::Connection::OpenNew(modGlobals::gstrConnectionString);
  EXPECT_TRUE(other->Scalar("SELECT CERTIFICATE_NUMBER FROM LEA_FORMS_STATUS WHERE COUNTY_ID = 61 AND FORM_NO = 29")
                  .Identical(certificate));
  EXPECT_EQ(vb::CLng(other->Scalar("SELECT count(*) FROM TORB_FORM_NOTES WHERE COUNTY_ID = 61")), 1);
}

TEST_F(FormStatusTest, FormNumbersAndNotes) {
  // The form number lookup ignores case.
  EXPECT_EQ(modCOE::getFormDetails(Conn(), "tax"), 29);
  EXPECT_EQ(modCOE::getFormDetails(Conn(), "TAX"), 29);
  // The apostrophe name answers 0 after one error report, answered with the queued Ignore.
  dialogs_.AnswerMsgBox(ui::vbIgnore);
  EXPECT_EQ(modCOE::getFormDetails(Conn(), "O'Brien"), 0);
  dialogs_.ExpectAllUsed();

  // Five notes of the agency; only 'a' matches year 2019, period 2.
  conn_->Execute("INSERT INTO TORB_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, "
                 "FORM_NAME, FORM_NOTE) VALUES (61, 10610, 0, 2019, 2, 'Tax', 'a'), "
                 "(61, 10610, 0, 2019, 1, 'Tax', 'b'), (61, 10610, 0, 2018, 2, 'Tax', 'c'), "
                 "(61, 10610, 0, 2020, 2, 'Tax', 'd'), (61, 10610, 0, 2019, 3, 'Tax', 'e')");
  forms::FormScope notes = forms::ScopeOf(P_);
  notes.formName = "Tax";
  EXPECT_EQ(modCOE::NotesCount(Conn(), notes), 1);
  // Arguments run year, district, county, school, form name, period, which is not the order of the
  // scope fields.
  modCOE::TorbNotesDeletion(Conn(), 2019, 10610, 61, 0, "Tax", 2);
  EXPECT_EQ(modCOE::NotesCount(Conn(), notes), 0);
  // Only 'a' is gone; the other years' and periods' notes remain.
  EXPECT_EQ(vb::TextOf(conn_->Scalar("SELECT group_concat(FORM_NOTE, '') FROM (SELECT FORM_NOTE FROM TORB_FORM_NOTES "
                                     "WHERE COUNTY_ID = 61 ORDER BY FORM_NOTE)")),
            "bcde");
}

// A connection that is not handed in: every procedure that needs it
// reports error 91 through its guard and goes on without a crash.
TEST_F(FormStatusTest, WithoutAConnectionEachUseReportsError91AndGoesOn) {
  // A block-grant row of a district that fills in its charter's form, so
  // that its key needs the county office of the current county.
  conn_->Execute(
      "INSERT INTO CS_BA (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
      "RES_SCHOOL_DISTRICT_ID) VALUES (2019, 2, 61, 61003, 6100101, 61, 61003)");
  // Detaching the set from its connection means fcnGetStringForCertKey can reach the database only
  // through the connection argument, which is empty here.
  auto blockGrant = db::Recordset::Query("SELECT * FROM CS_BA", conn_);
  blockGrant->ActiveConnection(nullptr);
  const forms::FormScope scope = forms::ScopeOf(P_);
  const forms::FormStatus status = forms::StatusOf(P_);
  // An empty pointer is passed to every procedure below.
  const db::ConnectionPtr none;

  struct Case {
    const char* what;
    std::function<void()> call;
    const char* reportedBy;
  };
  const std::vector<Case> cases = {
      {"status rewrite", [&] { modCOE::UpdateCOEFormsStatus(none, scope, status, 29, true); }, "UpdateCOEFormsStatus"},
      {"status reset", [&] { modCOE::UpdateSetCOEFormsStatus(none, scope, status, true); }, "UpdateSetCOEFormsStatus"},
      {"status set", [&] { modCOE::UpdateSetCOEFormsStatusForNonEditCheckMultiForms(none, scope, status); },
       "UpdateSetCOEFormsStatusForNonEditCheckMultiForms"},
      {"form number", [&] { EXPECT_EQ(modCOE::getFormDetails(none, "Tax"), 0); }, "getFormDetails"},
      {"notes", [&] { modCOE::TorbNotesDeletion(none, 2019, 10610, 61, 0, "Tax", 2); }, "TorbNotesDeletion"},
      {"sort order", [&] { EXPECT_EQ(modMain::GetSortOrder(none, scope, "Tax"), ""); }, "GetSortOrder"},
      {"row text", [&] { EXPECT_EQ(modCOE::fcnGetStringForCertKey(none, scope, "CS_BA", *blockGrant), ""); },
       "fcnGetStringForCertKey"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Prompts are cleared and one Ignore queued per case, so each case must raise exactly one
    // report.
    dialogs_.ClearPrompts();
    dialogs_.AnswerMsgBox(ui::vbIgnore);
    c.call();
    ASSERT_EQ(dialogs_.Prompts().size(), 1u);
    const std::string& text = dialogs_.Prompts()[0].text;
    // The report's lines end in "\r\n". The procedure line names the routine whose guard caught
    // the error.
    EXPECT_NE(text.find("Error No: 91\r\nDescription: Object variable or With block variable not set"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string("Procedure: ") + c.reportedBy + "\r\n"), std::string::npos) << text;
  }
  dialogs_.ExpectAllUsed();
}

}  // namespace

namespace {

// A status table of its own, as a certified-data file's copy holds it.
class StatusPruningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file name carries the process ID and is removed first, so a leftover file cannot add
    // rows.
    path_ = std::filesystem::temp_directory_path() /
            ("lev-status-pruning-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path_);
    conn_ = db::Connection::Create();
    conn_->Open(db::Connection::ConnectionStringFor(path_.string()), true);
    conn_->Execute(
        "CREATE TABLE LEA_FORMS_STATUS (FISCAL_YEAR INTEGER, PERIOD_ID INTEGER, COUNTY_ID INTEGER,"
        " SCHOOL_DISTRICT_ID INTEGER, SCHOOL_ID INTEGER, FORM_NO INTEGER, NUM_RECORD INTEGER)");
    // year, period, county, district, school, form
    const int rows[][6] = {{2019, 2, 7, 612, 0, 29},  {2019, 2, 7, 612, 0, 508}, {2019, 2, 7, 612, 0, 30},
                           {2018, 2, 7, 612, 0, 508}, {2019, 1, 7, 612, 0, 29},  {2019, 2, 8, 812, 0, 29},
                           {2019, 2, 8, 812, 0, 100}, {2019, 2, 7, 613, 0, 29},  {2019, 2, 7, 612, 4, 29}};
    for (const auto& r : rows)
      conn_->Execute("INSERT INTO LEA_FORMS_STATUS VALUES (?, ?, ?, ?, ?, ?, 1)",
                     {Variant(r[0]), Variant(r[1]), Variant(r[2]), Variant(r[3]), Variant(r[4]), Variant(r[5])});
  }
  void TearDown() override {
    conn_.reset();
    std::filesystem::remove(path_);
  }
  // Executes a built statement with its bound parameters.
  void Run(const db::SqlText& statement) { conn_->Execute(statement.Sql(), statement.Params()); }
  // The rows left, as "year/period/county/district/school/form".
  std::vector<std::string> Left() {
    std::vector<std::string> left;
    const db::RecordsetPtr rs = db::Recordset::Query(
        "SELECT FISCAL_YEAR || '/' || PERIOD_ID || '/' || COUNTY_ID || '/' || SCHOOL_DISTRICT_ID || '/' ||"
        " SCHOOL_ID || '/' || FORM_NO FROM LEA_FORMS_STATUS ORDER BY rowid",
        conn_);
    for (; !rs->Eof(); rs->MoveNext()) left.push_back(vb::TextOf(rs->Value(0)));
    return left;
  }
  std::filesystem::path path_;
  db::ConnectionPtr conn_;
};

using Rows = std::vector<std::string>;

TEST_F(StatusPruningTest, TheScopeKeepsTheExportedFormsOfTheYearPeriodAndCountyAndTheRecordedForms) {
  // A kept form escapes the form exclusion only: of another year it goes.
  Run(modCOE::DeleteStatusRowsOutsideScope("FORM_NO <> 29", "COUNTY_ID <> 7", 2019, 2, {508}, std::nullopt));
  EXPECT_EQ(Left(), (Rows{"2019/2/7/612/0/29", "2019/2/7/612/0/508", "2019/2/7/613/0/29", "2019/2/7/612/4/29"}));
  // The own agency only.
  Run(modCOE::DeleteStatusRowsOutsideScope("FORM_NO <> 29", "COUNTY_ID <> 7", 2019, 2, {508},
                                           std::make_pair(612, 0)));
  EXPECT_EQ(Left(), (Rows{"2019/2/7/612/0/29", "2019/2/7/612/0/508"}));
}

TEST_F(StatusPruningTest, OtherCountiesLoseAllButTheFormsOtherOfficesFile) {
  // County 8 loses its form 29 row but keeps form 100.
  Run(modCOE::DeleteOtherCountyStatusRows(7));
  const Rows left = Left();
  EXPECT_EQ(std::count(left.begin(), left.end(), "2019/2/8/812/0/29"), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), "2019/2/8/812/0/100"), 1);
  // Of district 612, the row at school 4 goes and school 0 stays.
  Run(modCOE::DeleteOtherSchoolStatusRows(612, 0));
  const Rows after = Left();
  EXPECT_EQ(std::count(after.begin(), after.end(), "2019/2/7/612/4/29"), 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), "2019/2/7/612/0/29"), 1);
}

}  // namespace
