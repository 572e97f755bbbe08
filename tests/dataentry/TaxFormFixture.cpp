/*
 * Sets up and drives the tax form's tests. SetUp fills the sample database with the agency
 * directory, the residence counties and the form-status row, sets the global parameters and hooks,
 * and makes the main window. TearDown releases the windows and resets the globals the form and the
 * new-record dialog can leave changed. A test calls Open before any helper that goes through
 * form(), because form_ stays null until then. The user helpers drive the form's widgets and the
 * scripted dialogs; the database helpers use the program's shared connection with the agency's
 * keys (county 19, district 64733, 2019, period 2, school 0) written into their SQL.
 */
#include "TaxFormFixture.h"

#include <gtest/gtest.h>

#include "AgencyListWindow.h"
#include "NeighbourRows.h"
#include "NumFieldHost.h"
#include "com/Registry.h"
#include "ctlTax_1.h"
#include "frmCORRECTION_REASON.h"
#include "frmFormNote.h"
#include "frmNewRec.h"
#include "modCOECorrection.h"
#include "modMainStart.h"
#include "modMainStart.h"
#include "numbox/CNumCtrl.h"
#include "vb/Conversions.h"

using vb::Variant;

namespace {

// The user picks the row of a data-bound list whose bound value is the key.
void ChooseKey(ui::DataBoundList& box, int key) {
  // Walks the rows in order, stopping at the first whose bound text equals the key written as
  // decimal text; for example, key 6 matches BoundText "6". The bound texts passed on the way are
  // kept so the failure can list them.
  Texts offered;
  for (int i = 0; i < box.count(); ++i) {
    box.setCurrentIndex(i);
    // The activated signal lets the handlers tied to a user's pick run before BoundText is read.
    emit box.activated(i);
    if (box.BoundText() == std::to_string(key)) return;
    offered.push_back(box.BoundText());
  }
  // A non-fatal failure: the last row stays chosen and the caller carries on.
  ADD_FAILURE() << key << " is not offered; the list offers " << testing::PrintToString(offered);
}

}  // namespace

// Status-row dates are compared as texts in this pattern, seconds included.
std::string ClockText(const vb::Date& date) { return vb::Format(Variant(date), "yyyy-mm-dd hh:nn:ss"); }

void TaxFormTest::SetUp() {
  // The base fixture goes first, so the program folder and database exist before the inserts
  // below.
  ProgramTest::SetUp();
  NumFieldHost::Install();
  com::SetComponentFolder(LEV_PROGRAM_DIR);
  modGlobals::gstrConnectionString = ConnectionString();
  Execute(fixtures::taxagencies::kDirectoryRows);
  // The counties of residence that the new-record dialog offers.
  Execute(
      "INSERT INTO taxcoe (county_id, loc_county_id, county_name) VALUES (19, 19, 'Juniper County'),"
      " (19, 6, 'Fenwick County')");
  // Only Juniper County is listed in taxsd2, while taxcoe also offers Fenwick County.
  Execute("INSERT INTO taxsd2 (county_id, loc_county_id, county_name) VALUES (19, 19, 'Juniper County')");
  Execute(fixtures::taxagencies::kStatusRow);

  clsGlobalParam& g = gp();
  g.UserGroup = 2;
  g.LogonUserGroup = 2;
  g.CountyID = kCounty;
  g.DistrictID = 0;  // the form takes it from the agency list
  g.SchoolId = 0;
  g.CountyName = "Juniper County";
  g.DistrictName = "Larkspur Unified";
  g.ReportYear = 2019;
  g.ReportPeriod = 2;
  g.PeriodText = "P-2";
  g.FiscalYearText = "2019-20";
  g.FormNo = 29;
  g.formname = "Tax";
  g.FormDisplayName = "Property Tax";
  g.FormDisplayTitle = "Property Tax Apportionment Report";
  modGlobals::gintTaxType = 0;
  modGlobals::gstrPeriodMode = "2";
  // A fatal failure here ends SetUp early, so the windows and hooks below are not installed and
  // the test body does not run.
  ASSERT_TRUE(modMain::ComponentsAvailable(g.ReportYear, g.ReportPeriod));
  frmCORRECTION_REASON::Install();
  frmFormNote::Install();
  // Made last, once the globals and hooks it may read are in place; kAgency is its current agency.
  mainWindow_ = std::make_unique<AgencyListWindow>(kAgency);
}

void TaxFormTest::TearDown() {
  // The form is released before the main window it was opened from, and the shared note window and
  // hooks are cleared after both.
  window_.reset();
  mainWindow_.reset();
  frmFormNote::ReleaseShared();
  modMain::SetFormNoteWindow(nullptr);
  modCOE::SetCorrectionReasonWindow(nullptr);
  modMain::SetFormPrinter(nullptr);
  NumFieldHost::Uninstall();
  com::SetComponentFolder({});
  // SetUp sets the tax type and period mode again, but the residence keys and flags are reset only
  // here, so each test's form starts from the same values.
  modGlobals::gintTaxType = 0;
  modGlobals::glngNewResCountyID = 0;
  modGlobals::glngNewResDistrictID = 0;
  modGlobals::glngResCountyID = 0;
  modGlobals::glngResSchoolDistrictID = 0;
  modGlobals::gstrNewRecSource.clear();
  modGlobals::gstrPeriodMode.clear();
  modGlobals::gblnPriorYearMode = false;
  modGlobals::gblnTaxCopied = false;
  modGlobals::gstrCurrentForm.clear();
  ProgramTest::TearDown();
}

// Every helper that uses form() depends on this call having been made in the test.
frmTax& TaxFormTest::Open() {
  window_ = frmTax::MakeWindow();
  form_ = dynamic_cast<frmTax*>(window_.get());
  return *form_;
}

void TaxFormTest::ChooseType(const char* type) {
  // findText gives -1 for a text the list lacks, which clears the choice and emits activated(-1).
  const int index = form().cboTaxType->findText(type);
  form().cboTaxType->setCurrentIndex(index);
  emit form().cboTaxType->activated(index);
}

void TaxFormTest::AddNew(int resCounty, int resDistrict) {
  // The answer is queued before the click because the modal dialog opens inside the click. A
  // county of 0 cancels whatever the district is; both paths give 0 as the dialog's result.
  dialogs_.AnswerModal([&](QWidget& window) {
    auto& dialog = dynamic_cast<frmNewRec&>(window);
    if (resCounty == 0) {
      dialog.cmdCancel_Click();
      return 0;
    }
    ChooseKey(*dialog.dcoRES_COUNTY_ID, resCounty);
    ChooseKey(*dialog.dcoRES_SCHOOL_DISTRICT_ID, resDistrict);
    dialog.cmdAddNew_Click();
    return 0;
  });
  form().cmdAddNew->click();
}

void TaxFormTest::Enter(const char* line, const std::string& number) {
  // Sets the field's text as typed text, through the field that the line name selects in
  // ctlTax_11.
  form().ctlTax_11->Field(line)->SetText(QString::fromStdString(number));
}

void TaxFormTest::Explain(const std::string& text) { form().ctlTax_11->txtExplanation->Text(text); }

std::string TaxFormTest::Shown(const char* line) { return form().ctlTax_11->Field(line)->GetEditText().toStdString(); }

// Runs on the same shared connection that the form uses, so the form sees the rows stored here.
void TaxFormTest::Execute(const std::string& sql, const std::vector<Variant>& params) {
  modGlobals::SharedConnection()->Execute(sql, params);
}

Variant TaxFormTest::Scalar(const std::string& sql, const std::vector<Variant>& params) {
  return modGlobals::SharedConnection()->Scalar(sql, params);
}

void TaxFormTest::StoreTaxRow(int resCounty, int resDistrict, int taxType, double secured, const char* explanation) {
  // Secured is bound twice, for Secured and Total, while Unsecured and HOX are 0; so Total always
  // equals Secured. For example, secured 1200 stores 1200/0/0/1200.
  Execute(
      "INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID,"
      " RES_SCHOOL_DISTRICT_ID, TaxType, Secured, Unsecured, HOX, Total, Explanation)"
      " VALUES (2019, 2, 19, 64733, 0, ?, ?, ?, ?, 0, 0, ?, ?)",
      {Variant(resCounty), Variant(resDistrict), Variant(taxType), Variant(secured), Variant(secured),
       Variant(explanation)});
}

Texts TaxFormTest::TaxRows() {
  Texts rows;
  // Ordered by residence county, district and type, so the texts come out in a fixed order to
  // compare.
  auto rs = db::Recordset::Query(
      "select * from Tax where county_id = 19 and school_district_id = 64733 and fiscal_year = 2019 and period_id = 2"
      " and school_id = 0 order by res_county_id, res_school_district_id, TaxType",
      modGlobals::SharedConnection());
  for (; !rs->Eof(); rs->MoveNext()) {
    std::string row = vb::TextOf(rs->Value("RES_COUNTY_ID")) + "/" + vb::TextOf(rs->Value("RES_SCHOOL_DISTRICT_ID")) +
                      "/" + vb::TextOf(rs->Value("TaxType")) + ":";
    for (const char* column : {"Secured", "Unsecured", "HOX", "Total"}) row += " " + vb::TextOf(rs->Value(column));
    rows.push_back(row);
  }
  return rows;
}

std::int32_t TaxFormTest::CertKeyOf(int resCounty, int resDistrict, int taxType) {
  // The row is picked by all of its keys, so at most one CERT_KEY is expected.
  return vb::CLng(Scalar(
      "select CERT_KEY from Tax where county_id = 19 and school_district_id = 64733 and fiscal_year = 2019 and"
      " period_id = 2 and school_id = 0 and res_county_id = ? and res_school_district_id = ? and TaxType = ?",
      {Variant(resCounty), Variant(resDistrict), Variant(taxType)}));
}

Texts TaxFormTest::StatusRow() {
  auto rs = db::Recordset::Query(
      "select CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE,"
      " PY_REASON_CODE, PY_FORMS_CORRECTED from LEA_FORMS_STATUS where fiscal_year = 2019 and period_id = 2 and"
      " county_id = 19 and school_district_id = 64733 and school_id = 0 and form_no = 29",
      modGlobals::SharedConnection());
  Texts row;
  // No status row gives an empty list rather than texts.
  if (rs->Eof()) return row;
  for (int i = 0; i < rs->FieldCount(); ++i) {
    const Variant v = rs->Value(i);
    // Null becomes "Null", dates go through ClockText, and anything else goes through vb::TextOf,
    // in the column order of the select.
    row.push_back(v.IsNull() ? "Null" : v.Type() == vb::VarType::Date ? ClockText(v.AsDate()) : vb::TextOf(v));
  }
  return row;
}

void TaxFormTest::StoreNote() {
  Execute(
      "INSERT INTO TORB_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, FORM_NAME,"
      " FORM_NOTE) VALUES (19, 64733, 0, 2019, 2, 'Tax', 'Roll corrected in March')");
}

long TaxFormTest::Notes() {
  return vb::CLng(Scalar(
      "select count(*) from TORB_FORM_NOTES where county_id = 19 and school_district_id = 64733 and school_id = 0"
      " and fiscal_year = 2019 and period_id = 2 and form_name = 'Tax'"));
}

void TaxFormTest::AddOtherYears() {
  // Each table's rows of the agency get neighbours in the years around 2019, carrying the changes
  // listed for that table. Only rows stored before this call are copied.
  const fixtures::Cells agency = {{"COUNTY_ID", Variant(kCounty)}, {"SCHOOL_DISTRICT_ID", Variant(kAgency)}};
  const std::pair<const char*, fixtures::Cells> tables[] = {
      {"LEA_FORMS_STATUS", {{"CERTIFICATE_NUMBER", Variant(4242)}, {"NUM_RECORD", Variant(9)}}},
      {"Tax", {{"Secured", Variant(4242)}, {"Total", Variant(4242)}, {"CERT_KEY", Variant(4242)}}},
      {"TORB_FORM_NOTES", {{"FORM_NOTE", Variant("another year's note")}}}};
  for (const auto& [table, changes] : tables)
    for (const fixtures::Neighbour& n : fixtures::YearsAround(table, agency, 2019, changes))
      fixtures::AddNeighbours(*modGlobals::SharedConnection(), n.table, n.match, n.changes);
}

Texts TaxFormTest::OtherYears() {
  Texts rows;
  for (const char* table : {"LEA_FORMS_STATUS", "Tax", "TORB_FORM_NOTES"}) {
    auto rs = db::Recordset::Query(
        std::string("select * from ") + table + " where fiscal_year <> 2019 order by 1, 2, 3, 4, 5, 6",
        modGlobals::SharedConnection());
    for (; !rs->Eof(); rs->MoveNext()) {
      std::string row = table;
      for (int i = 0; i < rs->FieldCount(); ++i) row += "|" + vb::TextOf(rs->Value(i));
      rows.push_back(row);
    }
  }
  return rows;
}

void TaxFormTest::AcknowledgeMessages(int count) { dialogs_.AcknowledgeMessages(count); }

Texts TaxFormTest::TakeMessages() { return dialogs_.TakeMessages(); }
