// The tax form opened from the main window's entry-screen list, as a county
// office uses it: a row added and saved, and the list showing the form's new
// certificate and record count once the form has closed.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "MainWindowFixture.h"
#include "NumFieldHost.h"
#include "ScriptedSeams.h"
#include "clsMyCRC32.h"
#include "ctlTax_1.h"
#include "frmNewRec.h"
#include "frmTax.h"
#include "modGlobals.h"
#include "modMainStart.h"
#include "numbox/CNumCtrl.h"
#include "vb/Conversions.h"

namespace {

// Fixture: a main window logged on to Cedar County (county 7), whose office (district 10070) has a
// form status row for form 29 in period 2, with the tax form and number fields installed.
class TaxOpeningTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    NumFieldHost::Install();
    frmTax::Install();
    UseFormCatalogue();
    Execute("INSERT INTO taxcoe (county_id, loc_county_id, county_name) VALUES (7, 7, 'Cedar County')");
    AddStatus(7, 10070, 0, 2, 29);
    LogOn({});
    // Set after LogOn; both tests expect this name in the form's caption.
    modGlobals::gobjGlobalParam->CountyName = "Cedar County";  // the logon's county
    modGlobals::gstrConnectionString = ConnectionString();
    // Stops the test at once if the period's components cannot be found.
    ASSERT_TRUE(modMain::ComponentsAvailable(2019, 2));
  }
  // Clears shared globals before the base teardown so that a later test starts from zero.
  void TearDown() override {
    NumFieldHost::Uninstall();
    modGlobals::gintTaxType = 0;
    modGlobals::glngNewResCountyID = 0;
    modGlobals::glngNewResDistrictID = 0;
    MainWindowTest::TearDown();
  }
};

TEST_F(TaxOpeningTest, ARowSavedOnTheOpenedFormShowsInTheListWhenItCloses) {
  ScriptedClock clock;
  frmMain& w = Open();
  // Selecting the agency row only picks the agency; the form opens from the forms list below.
  ClickRecordSelector(*w.dgLEA, 0);

  // Stays 0 if the modal callback never runs or no row was stored; checked after the form closes.
  std::int32_t key = 0;
  dialogs_.AnswerModal([&](QWidget& window) {
    auto& f = dynamic_cast<frmTax&>(window);
    EXPECT_EQ(f.windowTitle().toStdString(),
              "Screen Tax \\ " + f.GParam->FiscalYearText + " \\ P-2 \\ Cedar County \\ Cedar County Office of Education");
    EXPECT_EQ(f.GParam->DistrictID, 10070);
    EXPECT_EQ(f.cboTaxType->currentIndex(), -1);
    for (QPushButton* button : {f.cmdAddNew, f.cmdDelete, f.cmdRecalculate, f.cmdCancel, f.cmdMoveFirst})
      EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(f.Menus().Item("mnuCopy").Enabled()) << "P-2";
    EXPECT_FALSE(w.isEnabled()) << "the main window waits";

    dialogs_.AnswerMsgBox(ui::vbOK);  // "Click Add New to add a new record"
    // Qt emits activated only on user interaction, so it is emitted here by hand after the index
    // is set.
    f.cboTaxType->setCurrentIndex(0);
    emit f.cboTaxType->activated(0);
    // Answers the new-record dialog that the Add New click below opens; it fills the county and
    // district and adds the row.
    dialogs_.AnswerModal([](QWidget& shown) {
      auto& dialog = dynamic_cast<frmNewRec&>(shown);
      dialog.dcoRES_COUNTY_ID->Text("Cedar County");
      dialog.dcoRES_SCHOOL_DISTRICT_ID->Text("Cedar County Office of Education");
      dialog.cmdAddNew_Click();
      return 0;
    });
    f.cmdAddNew->click();
    f.ctlTax_11->Field("Secured")->SetText("1000");
    f.cmdRecalculate->click();
    const std::string stored = Scalar("SELECT CERT_KEY FROM Tax WHERE COUNTY_ID = 7 AND SCHOOL_DISTRICT_ID = 10070");
    // An empty result means no row matched, leaving key at 0.
    key = stored.empty() ? 0 : std::stoi(stored);
    f.cmdClose->click();
    EXPECT_FALSE(f.Loaded());
    return 1;
  });
  // Opening form row 29 shows the tax form modally, and the callback above runs inside this call,
  // so key is set when it returns.
  ClickRecordSelector(*w.dgForms, FormRow(29));

  ASSERT_NE(key, 0) << "the row was saved and keyed";
  char hex[9];
  // Expected certificate: the CRC-32 of the key's decimal text, printed as eight uppercase hex
  // digits; hex holds those eight plus the terminator.
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(clsMyCRC32().GetCRC32(std::to_string(key))));
  EXPECT_EQ(w.dgForms->Columns("CERTIFICATE_NUMBER").Text(), hex);
  EXPECT_EQ(w.dgForms->Columns("NUM_RECORD").Text(), "1");
  EXPECT_TRUE(w.isEnabled());
  EXPECT_EQ(WaitMessage(), "");
  dialogs_.ExpectAllUsed();
}

// In a prior-year correction the form names the period as the main window
// does: "Annual Correction", not "Annual".
TEST_F(TaxOpeningTest, InACorrectionTheFormNamesThePeriodAsTheMainWindowDoes) {
  // A period 3 status row and a period 3 logon put the main window in its correction period.
  AddStatus(7, 10070, 0, 3, 29);
  modGlobals::gstrPeriodMode = "PY_ANNUAL";
  Logon logon;
  logon.period = 3;
  LogOn(logon);
  modGlobals::gobjGlobalParam->CountyName = "Cedar County";
  frmMain& w = Open();
  const std::string fiscalYear = modGlobals::GlobalParam().FiscalYearText;
  EXPECT_EQ(w.windowTitle().toStdString(), "Levrona MAIN MENU \\ " + fiscalYear + " \\ Annual Correction");
  ClickRecordSelector(*w.dgLEA, 0);
  std::string caption;
  dialogs_.AnswerModal([&](QWidget& window) {
    auto& f = dynamic_cast<frmTax&>(window);
    caption = f.windowTitle().toStdString();
    f.cmdClose->click();
    return 1;
  });
  ClickRecordSelector(*w.dgForms, FormRow(29));
  EXPECT_EQ(caption, "Screen Tax \\ " + fiscalYear +
                         " \\ Annual Correction \\ Cedar County \\ Cedar County Office of Education");
}

}  // namespace
