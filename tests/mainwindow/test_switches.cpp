// The Period and LEA menus of the main window: what each period command
// records, the refusals of the prior-year correction mode of P-2, the
// component check after a switch, and the agency-kind commands.

#include <gtest/gtest.h>

#include <algorithm>

#include "MainWindowFixture.h"
#include "modGlobals.h"

namespace {

using Names = std::vector<std::string>;

// Fixture for the period and agency-kind menu tests; it adds only a reader for the period the
// window wrote to the database.
class SwitchTest : public MainWindowTest {
 protected:
  // Reads PeriodID from the ReportPeriod table through Scalar. A correction mode stores its mode
  // text, such as PY_P2, and a plain period stores its digit, so the cases below can compare it
  // with the menu mode.
  std::string StoredPeriod() { return Scalar("SELECT PeriodID FROM ReportPeriod"); }
};

// --- Period commands ------------------------------------------------------------------

TEST_F(SwitchTest, EachPeriodCommandRecordsItsPeriodEverywhereAndMarksOnlyItsItem) {
  UseFormCatalogue();
  // One row per period command: the menu item clicked, the mode and numeric period it must leave
  // in the globals, the period text, the value written to ReportPeriod and the end of the window
  // caption.
  struct Case {
    const char* item;
    const char* mode;
    std::int32_t period;
    const char* text;
    const char* stored;
    const char* caption;  // the end of the caption
  };
  // Correction and plain modes alternate, so every click changes the checked item, and a command
  // that left the previous mark set fails the single-item check. The last case leaves the window
  // on plain P-2, and PY_P2 and plain P-2 both carry period 2.
  const Case cases[] = {
      {"mnu_PY_P2", "PY_P2", 2, "P-2", "PY_P2", "\\ P-2 Correction"},
      {"mnuPeriod_P1", "1", 1, "P-1", "1", "\\ P-1"},
      {"mnu_PY_Annual", "PY_ANNUAL", 3, "Annual", "PY_ANNUAL", "\\ Annual Correction"},
      {"mnuPeriod_Annual", "3", 3, "Annual", "3", "\\ Annual"},
      {"mnuPeriod_P2", "2", 2, "P-2", "2", "\\ P-2"},
  };
  // A district may correct P-2.
  LogOn(As(3, 7, 71001));
  frmMain& w = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    w.Menus().Click(c.item);
    // Exactly one item of the period menu is checked, the one just clicked; any other mark left
    // behind makes the vector longer than one.
    EXPECT_EQ(CheckedItems(kPeriodItems), Names{c.item});
    EXPECT_EQ(modGlobals::gstrPeriodMode, c.mode);
    // The global parameter object and the window's own GParam must agree on period number and
    // text, so both pointers go through the same two checks.
    for (const clsGlobalParam* P : {modGlobals::gobjGlobalParam.get(), w.GParam.get()}) {
      EXPECT_EQ(P->ReportPeriod, c.period);
      EXPECT_EQ(P->PeriodText, c.text);
    }
    EXPECT_EQ(StoredPeriod(), c.stored);
    EXPECT_TRUE(w.windowTitle().endsWith(c.caption)) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.isEnabled());
    // An empty wait message and an enabled window show that the switch finished and restored the
    // window.
    EXPECT_EQ(WaitMessage(), "");
    // The district's list follows the period: its status rows are there.
    EXPECT_FALSE(StatusRows(7, 71001, 0, c.period).empty());
  }
  // No command of the sequence may raise a message box, because the district logon of this test is
  // allowed every mode, P-2 correction included.
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

// A period switch reads both lists again and rolls the flags up for the
// new period; the agency the user chose stays chosen, and its flag follows
// the corrections of the period shown, not those of another. The user
// chooses it with its record selector, or by a click on its name after
// taking up the first agency.
TEST_F(SwitchTest, APeriodSwitchKeepsTheChosenAgencyRowAndRollsUpItsPeriod) {
  // Corrections are flagged per period: 71002 in period 2 and 71001 in period 1. Switching between
  // P-1 and P-2 therefore swaps which of the two rows reads Yes.
  AddStatus(7, 71002, 0, 2, 100, "PY_FORMS_CORRECTED", "'Yes'");
  AddStatus(7, 71001, 0, 1, 100, "PY_FORMS_CORRECTED", "'Yes'");
  // The same checks run twice, once choosing the row by its record selector and once by a click on
  // its name cell after first selecting row 0.
  for (const bool byName : {false, true}) {
    SCOPED_TRACE(byName ? "by its name" : "by its record selector");
    // A SELPA's list: the agencies of its region, in two counties.
    LogOn(As(5, 7, 71005, 0, "R7"));
    frmMain& w = Open();
    const Names listed = ListedAgencies();
    // The chosen agency is looked up by its listed key text, not taken from a fixed row, because
    // the region's list order comes from the data.
    const auto chosen = std::find(listed.begin(), listed.end(), "7-71002-0");
    ASSERT_NE(chosen, listed.end()) << testing::PrintToString(listed);
    // If the chosen agency were the first row, a selection kept across the switch could not be
    // told apart from one reset to row 0 when the lists are read again.
    ASSERT_NE(chosen, listed.begin()) << "the chosen row must not be the first";
    const int row = static_cast<int>(chosen - listed.begin());
    if (byName) {
      ClickRecordSelector(*w.dgLEA, 0);
      // Selecting row 0 first takes up the first agency. The click on the DISTRICT_NAME cell then
      // moves to the chosen row.
      ClickCell(*w.dgLEA, row, w.dgLEA->ColumnIndex("DISTRICT_NAME"));
    } else {
      ClickRecordSelector(*w.dgLEA, row);
    }
    ASSERT_EQ(w.dgLEA->Row(), row);
    const struct {
      const char* item;
      const char* chosenFlag;
      const char* otherFlag;  // 7-71001-0, corrected in P-1 only
    } cases[] = {{"mnuPeriod_P1", "No", "Yes"}, {"mnuPeriod_P2", "Yes", "No"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.item);
      w.Menus().Click(c.item);
      // The lists are read again but must hold the same agencies in the same order, so the saved
      // row index still points at 7-71002-0 and the global DistrictID stays 71002.
      EXPECT_EQ(ListedAgencies(), listed);
      EXPECT_EQ(w.dgLEA->Row(), row);
      EXPECT_EQ(modGlobals::gobjGlobalParam->DistrictID, 71002);
      EXPECT_EQ(CorrectedFlag("7-71002-0"), c.chosenFlag);
      EXPECT_EQ(CorrectedFlag("7-71001-0"), c.otherFlag);
    }
    EXPECT_TRUE(dialogs_.Prompts().empty());
    // The window is deleted so that the next pass starts from a newly opened one.
    delete window_.data();
  }
}

TEST_F(SwitchTest, CorrectedP2IsRefusedWhileCountyOfficesOrSelpasAreShownAndChangesNothing) {
  // These are the two logons the test name refuses. SCOPED_TRACE prints the group so a failure
  // tells which one.
  for (const Logon& logon : {As(2, 7, 10070), As(5, 7, 71005, 0, "R7")}) {
    SCOPED_TRACE(logon.group);
    LogOn(logon);
    // The mode is set before Open so the window starts on plain P-2. The refused click must then
    // leave exactly this mode.
    modGlobals::gstrPeriodMode = "2";
    frmMain& w = Open();
    // The marks and the stored period are captured before the click, so the checks below prove
    // that the refusal changed neither.
    const Names marks = CheckedItems(kPeriodItems);
    const std::string stored = StoredPeriod();
    dialogs_.ClearPrompts();
    // Queues the OK answer for the single information box the refusal is expected to show.
    dialogs_.AnswerMsgBox(ui::vbOK);
    w.Menus().Click("mnu_PY_P2");
    // Exactly one prompt appears: the refusal, with nothing shown after it.
    ASSERT_EQ(dialogs_.Prompts().size(), 1u);
    EXPECT_EQ(dialogs_.LastPrompt().text, "Corrections not applicable for this Period");
    EXPECT_EQ(ui::IconOf(dialogs_.LastPrompt().style), ui::vbInformation);
    EXPECT_EQ(CheckedItems(kPeriodItems), marks);
    EXPECT_EQ(modGlobals::gstrPeriodMode, "2");
    EXPECT_EQ(modGlobals::gobjGlobalParam->ReportPeriod, 2);
    EXPECT_EQ(StoredPeriod(), stored);
    EXPECT_TRUE(w.isEnabled());
    delete window_.data();
  }
}

TEST_F(SwitchTest, APeriodWithoutComponentsIsStillChosenAndThenTheUserIsWarned) {
  // Removing period 1's component rows means that switching to P-1 finds neither a validation nor
  // a calculation component.
  Execute("DELETE FROM ComponentConfiguration WHERE Period_ID = 1");
  LogOn({});
  frmMain& w = Open();
  dialogs_.AnswerMsgBox(ui::vbOK);
  w.Menus().Click("mnuPeriod_P1");
  ASSERT_EQ(dialogs_.Prompts().size(), 1u);
  // Both missing components are reported in one box, each line ending with a carriage return.
  EXPECT_EQ(dialogs_.LastPrompt().text,
            "No Validation Component defined in database\rNo Calculation Component defined in database\r");
  // The switch still takes place: the mark, the stored period and the enabled window all show P-1
  // even though the warning followed.
  EXPECT_EQ(CheckedItems(kPeriodItems), Names{"mnuPeriod_P1"});
  EXPECT_EQ(StoredPeriod(), "1");
  EXPECT_TRUE(w.isEnabled());

  w.Menus().Click("mnuPeriod_Annual");
  // The prompt count stays at one, so Annual, whose components are still configured, raised no
  // further box.
  EXPECT_EQ(dialogs_.Prompts().size(), 1u) << "a configured period shows no box";
}

// --- Agency-kind commands -----------------------------------------------------------------

TEST_F(SwitchTest, TheSchoolDistrictAndCharterCommandsReadBothListsAgain) {
  UseFormCatalogue();
  LogOn(As(3, 7, 71002));
  frmMain& w = Open();
  // What a certified-data import brings meanwhile.
  Execute("UPDATE KRN_LEAS SET SCHOOL_NAME = 'Brook Charter Academy' WHERE SCHOOL_ID = 7100201");
  Execute("UPDATE LEA_FORMS_STATUS SET NUM_RECORD = 4 WHERE SCHOOL_DISTRICT_ID = 71002 AND FORM_NO = 21");

  w.mnuLEA_Charter_Click();
  // The charter command switches the working group to 4. LogonUserGroup, checked further down,
  // keeps the group of the logon.
  EXPECT_EQ(modGlobals::gobjGlobalParam->UserGroup, 4);
  EXPECT_EQ(CheckedItems(kKindItems), Names{"mnuLEA_Charter"});
  // District 71002 lists two charter schools. The first, 7100201, is selected at row 0 and shows
  // the renamed school.
  EXPECT_EQ(ListedAgencies(), (Names{"7-71002-7100201", "7-71002-7100202"}));
  EXPECT_EQ(w.dgLEA->Row(), 0);
  EXPECT_EQ(w.dgLEA->Columns("SCHOOL_NAME").Text(), "Brook Charter Academy");

  w.mnuLEA_SD_Click();
  EXPECT_EQ(modGlobals::gobjGlobalParam->UserGroup, 3);
  EXPECT_EQ(CheckedItems(kKindItems), Names{"mnuLEA_SD"});
  EXPECT_EQ(ListedAgencies(), Names{"7-71002-0"});
  // Back on the district kind, only form 21 is listed, and its NUM_RECORD shows the 4 written
  // after opening.
  EXPECT_EQ(ListedForms(), std::vector<int>{21});
  EXPECT_EQ(w.dgForms->Columns("NUM_RECORD").Text(), "4");
  // The forms grid stays disabled until an agency is taken up, even though the forms were read.
  EXPECT_FALSE(w.dgForms->isEnabled()) << "until an agency is taken up";
  EXPECT_EQ(modGlobals::gobjGlobalParam->LogonUserGroup, 3);
  EXPECT_TRUE(w.isEnabled());
  EXPECT_EQ(WaitMessage(), "");
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(SwitchTest, CountyAuditorAndSelpaAreRefusedUnderCorrectedP2Only) {
  LogOn(As(3, 7, 71001));
  frmMain& w = Open();
  // First switch to P-2 correction, the mode in which both kinds below are refused.
  w.Menus().Click("mnu_PY_P2");
  for (const char* item : {"mnuLEA_COE_Auditor", "mnuSELPA"}) {
    SCOPED_TRACE(item);
    // Each pass clears the prompts and queues a fresh OK answer, so the count of one belongs to
    // that click alone.
    dialogs_.ClearPrompts();
    dialogs_.AnswerMsgBox(ui::vbOK);
    w.Menus().Click(item);
    ASSERT_EQ(dialogs_.Prompts().size(), 1u);
    EXPECT_EQ(dialogs_.LastPrompt().text, "Corrections not applicable for this Period");
    // The refusal leaves the school-district kind marked and the working group at 3.
    EXPECT_EQ(CheckedItems(kKindItems), Names{"mnuLEA_SD"});
    EXPECT_EQ(modGlobals::gobjGlobalParam->UserGroup, 3);
    EXPECT_TRUE(w.isEnabled());
  }
  // Under Corrected Annual the SELPA kind is accepted.
  w.Menus().Click("mnu_PY_Annual");
  dialogs_.ClearPrompts();
  w.Menus().Click("mnuSELPA");
  EXPECT_TRUE(dialogs_.Prompts().empty());
  EXPECT_EQ(modGlobals::gobjGlobalParam->UserGroup, 5);
  EXPECT_EQ(CheckedItems(kKindItems), Names{"mnuSELPA"});
}

TEST_F(SwitchTest, TheCountyOfficeKindEndsWithTheMarkOnCountyAuditor) {
  UseFormCatalogue();
  LogOn({});
  frmMain& w = Open();
  // The county office command sets group 2, yet the mark lands on the county-auditor item, not on
  // the item clicked.
  w.Menus().Click("mnuLEA_COE");
  EXPECT_EQ(modGlobals::gobjGlobalParam->UserGroup, 2);
  EXPECT_EQ(CheckedItems(kKindItems), Names{"mnuLEA_COE_Auditor"});
  EXPECT_EQ(ListedAgencies(), Names{"7-10070-0"});
  // Forms 29 and then 27 are listed, in that order, and the form list sits on its first row.
  EXPECT_EQ(ListedForms(), (std::vector<int>{29, 27}));
  EXPECT_EQ(w.FormList()->AbsolutePosition(), 1);
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(SwitchTest, AKindWithoutAgenciesGreysTheDataMenus) {
  LogOn(As(3, 7, 71001));  // a district without charter schools
  frmMain& w = Open();
  // This district has no charter school, so the charter kind lists nothing and the grid reports no
  // current row as -1.
  w.mnuLEA_Charter_Click();
  EXPECT_TRUE(ListedAgencies().empty());
  EXPECT_EQ(w.dgLEA->Row(), -1);
  // Each menu that works on the current agency is greyed, while the window itself stays enabled.
  for (const char* menu : {"mnuPeriod", "mnuNew_Import", "mnuNew_Export", "mnuNew_Print", "mnuTools_ContactInfo"})
    EXPECT_FALSE(w.Menus().Item(menu).Enabled()) << menu;
  EXPECT_TRUE(w.isEnabled());
  EXPECT_TRUE(dialogs_.Prompts().empty());

  // Going back to the district kind, which has an agency, enables the period menu again.
  w.mnuLEA_SD_Click();
  EXPECT_TRUE(w.Menus().Item("mnuPeriod").Enabled());
}

}  // namespace
