// Selecting agencies and entry screens in the main window, and what the
// window hands to its batch commands: the selection check, the selected
// agencies and entry screens, the return to saved rows, and the whole scope
// of a logon.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <functional>
#include <optional>
#include <QTest>

#include "MainWindowFixture.h"
#include "modGlobals.h"
#include "vb/Conversions.h"
#include "vb/VbError.h"

namespace {

using Names = std::vector<std::string>;

// Every row of an array, each as its elements joined by "/".
Names RowsOf(const SelectionArray& array) {
  Names rows;
  // A one-dimensional array, such as the empty result the gathering methods answer, yields no rows
  // instead of being read as a table.
  if (array.Dimensions() != 2) return rows;
  // The second dimension indexes rows and is walked up to and including UBound, so an array whose
  // UBound(2) is 0 still gives one row.
  for (int row = 0; row <= array.UBound(2); ++row) {
    std::string text;
    // Empty elements keep their slot between slashes, so a row of "71002", "123", "", "" and "7"
    // reads "71002/123///7", the form the cases below compare against.
    for (const std::string& element : array.Row(row)) text += (text.empty() ? "" : "/") + element;
    rows.push_back(text);
  }
  return rows;
}

// "county-district-school" of each row of an agency array.
Names AgenciesOf(const SelectionArray& array) {
  Names keys;
  if (array.Dimensions() != 2) return keys;
  // Element 4 is the county, 0 the district and 1 the school. The school goes through CLng, so a
  // padded code such as "0000000" prints as 0 and the key reads "7-10070-0".
  for (int row = 0; row <= array.UBound(2); ++row)
    keys.push_back(array.At(4, row) + "-" + array.At(0, row) + "-" + std::to_string(vb::CLng(array.At(1, row))));
  return keys;
}

// The empty result is a one-dimensional array with one empty element at index 0, not a
// two-dimensional array without rows.
void ExpectEmptyResult(const SelectionArray& array) {
  EXPECT_EQ(array.Dimensions(), 1);
  EXPECT_EQ(array.UBound(1), 0);
  EXPECT_EQ(array.At(0, 0), "");
}

// --- Flags --------------------------------------------------------------------------

TEST_F(MainWindowTest, AFirstColumnClickFlipsTheAgencysFlagAndStoresItAtOnce) {
  // A county office looking at SELPAs: six agencies.
  Execute("UPDATE KRN_LEAS SET SELECTED = 'No' WHERE SCHOOL_DISTRICT_ID = 71005 AND COUNTY_ID = 7;"
          "UPDATE KRN_LEAS SET SELECTED = 'YES' WHERE SCHOOL_DISTRICT_ID = 10070;"
          "UPDATE KRN_LEAS SET SELECTED = NULL WHERE SCHOOL_DISTRICT_ID = 71001;"
          "UPDATE KRN_LEAS SET SELECTED = 'yes' WHERE SCHOOL_DISTRICT_ID = 71002 AND COUNTY_ID = 7;");
  LogOn({});
  // The kind is set after the logon and before the window opens, so the agency grid first lists
  // the six SELPA-view agencies.
  modGlobals::gobjGlobalParam->UserGroup = 5;
  frmMain& w = Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ui::DataGrid& grid = *w.dgLEA;
  // Reads the stored flag of the 2019 row of county 7 with the given district code, so each click
  // is checked against the table rather than the grid.
  auto flag = [&](const char* agency) {
    return Scalar(std::string("SELECT SELECTED FROM KRN_LEAS WHERE FISCAL_YEAR = 2019 AND COUNTY_ID = 7 AND "
                              "SCHOOL_DISTRICT_ID = ") + agency);
  };
  struct Case {
    int row;
    const char* agency;
    const char* once;
    const char* twice;
  };
  // The rows start as 'No', 'YES', NULL and 'yes'. Each case still expects 'Yes' after the first
  // click and 'No' after the second, so the mixed spellings and NULL all flip to the same stored
  // values.
  const Case cases[] = {
      {0, "71005", "Yes", "No"},
      {1, "10070", "Yes", "No"},
      {2, "71001", "Yes", "No"},
      {3, "71002", "Yes", "No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.agency);
    ClickCell(grid, c.row, 0);
    EXPECT_EQ(flag(c.agency), c.once);
    // The grid row is 0-based while the recordset position is 1-based, so row 0 is position 1.
    EXPECT_EQ(w.dgLEARowValue, c.row);
    EXPECT_EQ(w.dgLEAColValue, 0);
    EXPECT_EQ(grid.DataSource()->AbsolutePosition(), c.row + 1);
    ClickCell(grid, c.row, 0);
    EXPECT_EQ(flag(c.agency), c.twice);
  }
  EXPECT_EQ(grid.Columns("COUNTY_ID").Text(), "07") << "the grid is laid out again";

  // Another column changes no flag.
  ClickCell(grid, 1, grid.ColumnIndex("DISTRICT_NAME"));
  // Row 1 was left at 'No' by its second click, and a click in DISTRICT_NAME must leave it there.
  EXPECT_EQ(flag("10070"), "No");

  // A first-column click right after the row's record selector flips too.
  ClickCell(grid, 2, 0);
  // The click above sets 71001 to 'Yes'. After the record selector click, the next first-column
  // click must still count as a flip and bring it back to 'No'.
  ClickRecordSelector(grid, 2);
  ClickCell(grid, 2, 0);
  EXPECT_EQ(flag("71001"), "No");

  // A press on the headings keeps the agency row; on the entry-screen
  // grid it stores -1.
  QHeaderView& headings = *grid.horizontalHeader();
  // The press lands 4 pixels into the first heading section. The agency row stays 2, the row of
  // the last cell click.
  QTest::mouseClick(headings.viewport(), Qt::LeftButton, {}, QPoint(headings.sectionViewportPosition(0) + 4, 4));
  EXPECT_EQ(w.dgLEARowValue, 2);
  w.dgFormsRowValue = 5;
  // Called directly with the VB-style Button, Shift, X and Y arguments. The 5 stored just before
  // shows that the press overwrites the row with -1.
  w.dgForms_MouseDown(1, 0, 40, 2);
  EXPECT_EQ(w.dgFormsRowValue, -1);
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(MainWindowTest, ARecordSelectorClickTakesTheAgencyUpAndEnablesItsEntryScreens) {
  UseFormCatalogue();
  LogOn(As(3, 7, 71002));
  modGlobals::gobjGlobalParam->UserGroup = 4;
  frmMain& w = Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // No agency has been taken up yet, so the entry-screen grid starts disabled. The two menus are
  // disabled by hand so the click can be seen to enable them.
  ASSERT_FALSE(w.dgForms->isEnabled());
  w.Menus().Item("mnuPeriod").Enabled(false);
  w.Menus().Item("mnuNew_Print").Enabled(false);

  ClickRecordSelector(*w.dgLEA, 1);

  const clsGlobalParam& P = *modGlobals::gobjGlobalParam;
  EXPECT_TRUE(w.dgForms->isEnabled());
  EXPECT_TRUE(w.cmdSelection[0]->isEnabled());
  EXPECT_TRUE(w.cmdSelection[1]->isEnabled());
  // The saved row is the 1-based list position, so grid row 1 is kept as 2.
  EXPECT_EQ(modGlobals::gintSavedLEARow, 2);
  EXPECT_EQ(P.SchoolId, 7100202);
  EXPECT_EQ(modGlobals::glngClickedSchoolID, 7100202);
  EXPECT_EQ(P.SchoolName, "Cove Charter");
  EXPECT_EQ(P.LocCountyID, 7);
  EXPECT_TRUE(w.Menus().Item("mnuPeriod").Enabled());
  EXPECT_TRUE(w.Menus().Item("mnuNew_Print").Enabled());
  ASSERT_EQ(ListedForms(), (std::vector<int>{41, 50, 45}));
  // The agency's new entry-screen list comes up on its first row.
  EXPECT_EQ(w.FormList()->AbsolutePosition(), 1);

  // A district's row (school 0) leaves no school name.
  modGlobals::gobjGlobalParam->UserGroup = 3;
  // Relisting under kind 3 puts the district itself at row 0. Its school 0 clears the school name,
  // and the saved row becomes position 1.
  w.RefreshLEAs();
  ClickRecordSelector(*w.dgLEA, 0);
  EXPECT_EQ(modGlobals::glngClickedSchoolID, 0);
  EXPECT_EQ(P.SchoolName, "");
  EXPECT_EQ(modGlobals::gintSavedLEARow, 1);
}

TEST_F(MainWindowTest, SelectAllAndDeselectAllWriteTheListedFormsWhateverTheirFlag) {
  UseFormCatalogue();
  Execute("UPDATE VHO_TORB_FORMS SET SELECTED = NULL WHERE FORM_NO = 29;"
          "UPDATE VHO_TORB_FORMS SET SELECTED = 'YES' WHERE FORM_NO = 27;");
  LogOn({});
  frmMain& w = Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ClickRecordSelector(*w.dgLEA, 0);
  ASSERT_EQ(ListedForms(), (std::vector<int>{29, 27}));
  w.FormList()->MoveLast();
  auto flags = [&] {
    return Scalar("SELECT group_concat(FORM_NO || ':' || IFNULL(SELECTED, 'Null'), ' ') FROM "
                  "(SELECT * FROM VHO_TORB_FORMS WHERE FORM_NO IN (27, 29, 30) ORDER BY FORM_NO)");
  };

  // Only forms 29 and 27 are listed, so form 30 keeps 'No'. Form 29's NULL becomes 'Yes', and 27's
  // 'YES' is left as it reads. MoveLast above shows that the list comes back to position 1
  // afterwards.
  QTest::mouseClick(w.cmdSelection[0], Qt::LeftButton);
  EXPECT_EQ(flags(), "27:YES 29:Yes 30:No") << "a flag already set stays as it reads";
  EXPECT_EQ(w.FormList()->AbsolutePosition(), 1);
  EXPECT_TRUE(w.isEnabled());

  // Form 27 is made NULL and the list is read again, so Deselect All must write 'No' over a NULL
  // as well as over a set flag.
  Execute("UPDATE VHO_TORB_FORMS SET SELECTED = NULL WHERE FORM_NO = 27");
  w.Refresh_Forms_By_Category();
  QTest::mouseClick(w.cmdSelection[1], Qt::LeftButton);
  EXPECT_EQ(flags(), "27:No 29:No 30:No");
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(MainWindowTest, SelectAllOfTheAgenciesKeepsTheCurrentRow) {
  Execute("UPDATE KRN_LEAS SET SELECTED = NULL WHERE SCHOOL_DISTRICT_ID = 71001");
  LogOn({});
  modGlobals::gobjGlobalParam->UserGroup = 5;
  frmMain& w = Open();
  const db::RecordsetPtr list = w.dgLEA->DataSource();
  list->AbsolutePosition(5);
  const clsGlobalParam& P = *modGlobals::gobjGlobalParam;
  ASSERT_EQ(P.DistrictID, 10080);
  int moves = 0;
  // Moves are counted only while mblnLEABathMode is off. Zero counted moves means the walk over
  // every row ran in batch mode, and the current agency, district 10080, was never changed.
  list->AddMoveHandler([&](db::Recordset&, db::MoveReason) {
    if (!w.mblnLEABathMode) ++moves;
  });

  w.cmdSelection_Click(2);
  EXPECT_EQ(list->AbsolutePosition(), 5);
  EXPECT_EQ(w.dgLEA->DataSource(), list) << "bound again";
  // Position 5 on the 1-based list is grid row 4.
  EXPECT_EQ(w.dgLEA->Row(), 4);
  EXPECT_FALSE(w.mblnLEABathMode);
  EXPECT_EQ(moves, 0) << "the walk makes no agency current";
  EXPECT_EQ(P.DistrictID, 10080);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KRN_LEAS WHERE SELECTED = 'Yes'"), "6") << "the listed agencies only";

  w.cmdSelection_Click(3);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KRN_LEAS WHERE SELECTED = 'Yes'"), "0");
  // The CORRECTED column is hidden with a width of 0, which shows that the grid was laid out
  // again.
  EXPECT_DOUBLE_EQ(w.dgLEA->Columns("CORRECTED").Width(), 0) << "laid out again";

  list->MoveFirst();
  w.cmdSelection_Click(2);
  // From the first row the walk returns to position 1, so it goes back to where the list stood,
  // not to a fixed row.
  EXPECT_EQ(list->AbsolutePosition(), 1);
}

TEST_F(MainWindowTest, AFlagThatCannotBeStoredIsReportedOnceAndTheOtherRowsGoOn) {
  UseFormCatalogue();
  struct Case {
    const char* what;
    std::int32_t kind;  // a county office shown county offices (entry screens 29, 27) or SELPAs
    const char* refusal;  // a trigger's table and condition
    std::function<void(frmMain&)> act;  // the refused change, then another
    const char* flags;  // a query of the stored flags afterwards
    const char* stored;
  };
  // The stored flags of the three county-7 districts in district order, read as "district:flag".
  const char* const agencies =
      "SELECT group_concat(SCHOOL_DISTRICT_ID || ':' || SELECTED, ' ') FROM (SELECT * FROM KRN_LEAS"
      " WHERE FISCAL_YEAR = 2019 AND SCHOOL_DISTRICT_ID IN (10070, 71001, 71005) AND COUNTY_ID = 7"
      " ORDER BY SCHOOL_DISTRICT_ID)";
  const char* const forms =
      "SELECT group_concat(FORM_NO || ':' || SELECTED, ' ') FROM (SELECT * FROM VHO_TORB_FORMS"
      " WHERE FORM_NO IN (27, 29) ORDER BY FORM_NO)";
  // The refused row stays 'No' in each case. In the flips, the second click, on row 1 (10070) or
  // on form 27, must still be stored after the refusal is reported.
  const Case cases[] = {
      {"Select All of the agencies", 5, "KRN_LEAS WHEN NEW.SCHOOL_DISTRICT_ID = 71001",
       [](frmMain& w) { w.cmdSelection_Click(2); }, agencies, "10070:Yes 71001:No 71005:Yes"},
      {"Select All of the entry screens", 2, "VHO_TORB_FORMS WHEN NEW.FORM_NO = 29",
       [](frmMain& w) { w.cmdSelection_Click(0); }, forms, "27:Yes 29:No"},
      {"a flip of an agency", 5, "KRN_LEAS WHEN NEW.SCHOOL_DISTRICT_ID = 71001",
       [this](frmMain& w) {
         ClickCell(*w.dgLEA, 2, 0);
         ClickCell(*w.dgLEA, 1, 0);
       },
       agencies, "10070:Yes 71001:No 71005:No"},
      {"a flip of an entry screen", 2, "VHO_TORB_FORMS WHEN NEW.FORM_NO = 29",
       [this](frmMain& w) {
         ClickCell(*w.dgForms, FormRow(29), 0);
         ClickCell(*w.dgForms, FormRow(27), 0);
       },
       forms, "27:Yes 29:No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case's trigger is dropped first, because it would abort this reset of SELECTED.
    Execute("DROP TRIGGER IF EXISTS refuse; UPDATE KRN_LEAS SET SELECTED = 'No'; UPDATE VHO_TORB_FORMS SET SELECTED = 'No'");
    LogOn({});
    modGlobals::gobjGlobalParam->UserGroup = c.kind;
    frmMain& w = Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Taking up the first agency fills the entry-screen list that the form cases click and select.
    ClickRecordSelector(*w.dgLEA, 0);
    // The trigger is created only after the window is open, so the refusal hits the act and
    // nothing earlier.
    Execute(std::string("CREATE TRIGGER refuse BEFORE UPDATE OF SELECTED ON ") + c.refusal +
            " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    dialogs_.ClearPrompts();
    // Answering Ignore to the one report lets the code carry on with the remaining rows.
    dialogs_.AnswerMsgBox(ui::vbIgnore);
    c.act(w);
    EXPECT_EQ(dialogs_.Prompts().size(), 1u) << "one report";
    EXPECT_EQ(Scalar(c.flags), c.stored);
    // The window must be enabled again after the refused write.
    EXPECT_TRUE(w.isEnabled());
    delete window_.data();
  }
}

// --- Gathering -----------------------------------------------------------------------

TEST_F(MainWindowTest, GetSelectedAnswersTheSelectedAgenciesOrTheCurrentAgencysCodes) {
  AddAgencies();
  struct Case {
    const char* what;
    Logon logon;
    std::int32_t kind;
    const char* selected;  // a KRN_LEAS condition, or nullptr
    Names rows;
  };
  const Case cases[] = {
      {"a selected district", As(3, 7, 61234), 3, "SCHOOL_DISTRICT_ID = 61234",
       {"61234/0000000/Birch Unified//7/No/3//"}},
      {"a charter logon without a selection", As(4, 7, 71002, 123), 4, nullptr, {"71002/123///7"}},
      {"another logon: the list's last row, school 0", As(3, 7, 71002), 4, nullptr, {"71002/0///7"}},
      {"the last of six agencies", As(2, 7, 10070), 5, nullptr, {"81001/0///8"}},
      {"selected SELPA rows carry their county", As(2, 7, 10070), 5, "SCHOOL_DISTRICT_ID IN (71001, 10080)",
       {"71001/0000000/Acorn Elementary//7/No/3/R7-02/7", "10080/0000000/Dune County Office of Education//8/No/2/R7-04/7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Execute(std::string("UPDATE KRN_LEAS SET SELECTED = 'No';") +
            (c.selected ? std::string("UPDATE KRN_LEAS SET SELECTED = 'Yes' WHERE ") + c.selected : ""));
    LogOn(c.logon);
    modGlobals::gobjGlobalParam->UserGroup = c.kind;
    frmMain& w = Open();
    // The count starts at 3 and grows by the number of rows answered, so GetSelected adds to
    // mintLEACount rather than resetting it.
    w.mintLEACount = 3;
    const SelectionArray agencies = w.GetSelected();
    // With a selection, each selected row comes back with nine elements. Without one, the answer
    // is a single row of district, school, blanks and county: the charter logon's school 123, or
    // school 0 of the list's last row, such as 81001 of county 8.
    EXPECT_EQ(RowsOf(agencies), c.rows);
    EXPECT_EQ(w.mintLEACount, 3 + static_cast<int>(c.rows.size()));
    EXPECT_TRUE(w.dgLEA->DataSource()->Eof()) << "the walk ends past the last row";
    delete window_.data();
  }
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(MainWindowTest, WithNothingSelectedTheExportAndProgramGatheringAnswerTheEmptyResult) {
  UseFormCatalogue();
  LogOn({});
  frmMain& w = Open();
  w.mintLEACount = 2;
  w.mintProgramCount = 5;
  w.mblnLEABathMode = true;
  // With nothing selected, the export gathering answers the empty result and leaves mintLEACount
  // at 2.
  ExpectEmptyResult(w.GetExportSelected());
  EXPECT_EQ(w.mintLEACount, 2);
  // The program gathering answers the empty result too, but it resets mintProgramCount to 0 and
  // clears batch mode.
  ExpectEmptyResult(w.GetSelectedProgram());
  EXPECT_EQ(w.mintProgramCount, 0);
  EXPECT_FALSE(w.mblnLEABathMode);

  // Form 27 is marked with a lower-case 'yes', and the program gathering still picks it up.
  Execute("UPDATE VHO_TORB_FORMS SET SELECTED = 'yes' WHERE FORM_NO = 27; UPDATE KRN_LEAS SET SELECTED = 'Yes'");
  w.RefreshLEAs();
  EXPECT_EQ(RowsOf(w.GetSelectedProgram()), Names{"Screen EDS_CS/27/EDS_CS/No/1"});
  EXPECT_EQ(w.mintProgramCount, 1);
  EXPECT_TRUE(w.FormList()->Eof());
  // One agency row is added to the 2 already counted, which gives 3. The export row's last element
  // is empty.
  EXPECT_EQ(RowsOf(w.GetExportSelected()), Names{"10070/0000000/Cedar County Office of Education//7/No/2/R7-01/"});
  EXPECT_EQ(w.mintLEACount, 3);
}

TEST_F(MainWindowTest, TheSelectionCheckAnswersByWhatIsSelectedAndTheBlankPrintingMarks) {
  UseFormCatalogue();
  struct Case {
    const char* what;
    bool checkLEA, checkProgram;
    bool agency, program;  // something selected
    const char* marked;    // a blank-printing item ticked, or ""
    bool answer;
    const char* message;   // "" for none
    std::int32_t noLEASelected;
  };
  // These texts are checked word for word against the message the check shows.
  const char* const leas = "Select one or more LEA(s) and try again";
  const char* const programs = "Select one or more program(s) and try again";
  const Case cases[] = {
      {"blank reports without an agency", true, true, false, true, "mnuNew_BlankReports", true, "", 1},
      {"blank certification without an agency", true, true, false, true, "mnunew_BlankCert", true, "", 1},
      {"blank reports without anything", true, true, false, false, "mnuNew_BlankReports", false, programs, 0},
      {"blank certification without anything", true, true, false, false, "mnunew_BlankCert", false, leas, 0},
      {"a command without an agency", true, true, false, true, "", false, leas, 0},
      {"a command without a program", true, true, true, false, "", false, programs, 0},
      {"the ASCII export without a program", true, true, true, false, "mnuNew_ExportASCII", false,
       "Select a program and try again", 0},
      {"the ASCII export without an agency", true, true, false, false, "mnuNew_ExportASCII", false, leas, 0},
      {"programs only, none selected", false, true, false, false, "", false, programs, 0},
      {"programs only, one selected", false, true, false, true, "", true, "", 0},
      {"both selected", true, true, true, true, "", true, "", 0},
  };
  // A district looking at its two charter schools, the second current.
  LogOn(As(3, 7, 71002));
  // The district logon is shown charter schools, and the kind stays set for every case.
  modGlobals::gobjGlobalParam->UserGroup = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Execute(std::string("UPDATE KRN_LEAS SET SELECTED = '") + (c.agency ? "Yes" : "No") +
            "' WHERE SCHOOL_ID = 7100202; UPDATE VHO_TORB_FORMS SET SELECTED = '" + (c.program ? "YES" : "No") +
            "' WHERE FORM_NO = 41");
    frmMain& w = Open();
    // Position 2 is the second charter school, the row whose SELECTED each case sets.
    w.dgLEA->DataSource()->AbsolutePosition(2);
    ASSERT_EQ(ListedForms(), (std::vector<int>{41, 50, 45}));
    // A blank-printing item lets a missing agency pass when a program is selected, and then
    // mlngNoLEASelected is set to 1. Blank reports and blank certification report different
    // messages when nothing at all is selected.
    if (*c.marked) w.Menus().Item(c.marked).Checked(true);
    // An answer is queued only where a message is expected.
    if (*c.message) dialogs_.AnswerMsgBox(1);
    dialogs_.ClearPrompts();
    EXPECT_EQ(w.bSelectionMade(c.checkLEA, c.checkProgram), c.answer);
    EXPECT_EQ(w.mlngNoLEASelected, c.noLEASelected);
    if (*c.message) {
      ASSERT_EQ(dialogs_.Prompts().size(), 1u);
      EXPECT_EQ(dialogs_.LastPrompt().text, c.message);
      // The mask 0x70 keeps the MsgBox icon bits, and 64 is vbInformation.
      EXPECT_EQ(dialogs_.LastPrompt().style & 0x70, 64) << "information icon";
    } else {
      EXPECT_TRUE(dialogs_.Prompts().empty());
    }
    if (c.checkLEA) {
      EXPECT_EQ(w.dgLEA->DataSource()->AbsolutePosition(), 1) << "back where its copy stood";
    }
    delete window_.data();
  }
}

TEST_F(MainWindowTest, SyncRS2SavedValuesPutsBothListsBackOnTheSavedRows) {
  // A SELPA: six agencies, each with two SELPA forms.
  frmMain& w = OpenSelpaWithTwoForms();
  // Each case below starts from the first agency row and must end on the saved one.
  const db::RecordsetPtr agencies = w.dgLEA->DataSource();
  ASSERT_EQ(ListedForms(), (std::vector<int>{88, 90}));

  struct Case {
    std::int16_t agencyRow, formRow;
    long formPosition;
  };
  // A saved form row of -3 comes out as position 1, and a row within range, 2, is kept. The saved
  // form row is rewritten to the position actually taken.
  const Case cases[] = {{4, -3, 1}, {3, 2, 2}, {6, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.agencyRow);
    modGlobals::gintSavedLEARow = c.agencyRow;
    modGlobals::gintSavedFormRow = c.formRow;
    agencies->MoveFirst();
    EXPECT_TRUE(w.SyncRS2SavedValues());
    EXPECT_EQ(modGlobals::gintSavedFormRow, c.formPosition);
    EXPECT_EQ(agencies->AbsolutePosition(), c.agencyRow);
    EXPECT_EQ(w.FormList()->AbsolutePosition(), c.formPosition) << "on the saved row of the agency's new list";
    EXPECT_EQ(w.dgForms->DataSource(), w.FormList());
  }
  agencies->AbsolutePosition(4);

  // Agency row 0: the entry-screen list moves, the agency list cannot.
  modGlobals::gintSavedLEARow = 0;
  // Agency row 0 is no position, so the call answers false without a message, and the agency list
  // stays at 4.
  EXPECT_FALSE(w.SyncRS2SavedValues());
  EXPECT_TRUE(dialogs_.Prompts().empty());
  EXPECT_EQ(agencies->AbsolutePosition(), 4);

  // Both rows negative over an empty entry-screen list: one message.
  Execute("DELETE FROM VHO_TORB_FORMS WHERE FORM_NO IN (88, 90)");
  w.Refresh_Forms_By_Category();
  ASSERT_TRUE(ListedForms().empty());
  modGlobals::gintSavedLEARow = -1;
  modGlobals::gintSavedFormRow = -1;
  dialogs_.AnswerMsgBox(1);
  // With both saved rows -1 over an empty form list, the two texts are joined by "\r" into one
  // message.
  EXPECT_FALSE(w.SyncRS2SavedValues());
  ASSERT_EQ(dialogs_.Prompts().size(), 1u);
  EXPECT_EQ(dialogs_.LastPrompt().text,
            "Select one or more LEA(s) and try again\rSelect one or more program(s) and try again");
  // The value 48 is vbExclamation.
  EXPECT_EQ(dialogs_.LastPrompt().style & 0x70, 48) << "exclamation icon";
  EXPECT_EQ(agencies->AbsolutePosition(), 4) << "nothing moves";
  EXPECT_EQ(modGlobals::gintSavedFormRow, -1);
}

// The one rule of the saved rows: both lists' positions, -1 for a list
// without rows, and an error, with nothing kept, for a position that a
// 16-bit row cannot hold (it was wrapped or clamped to another row).
TEST_F(MainWindowTest, KeepListRowsKeepsBothListsPositionsOrRaisesBeyondSixteenBits) {
  frmMain& w = OpenSelpaWithTwoForms();
  const db::RecordsetPtr agencies = w.dgLEA->DataSource();
  agencies->AbsolutePosition(4);
  w.FormList()->AbsolutePosition(2);
  struct Case {
    std::optional<long> agencyRow;
    std::int16_t savedAgency, savedForm;
  };
  // An explicit agency row is stored as given, -1 included. Without one, the agency list's own
  // position 4 is kept. In every case the form row is the entry-screen list's position, 2.
  for (const Case& c : {Case{std::nullopt, 4, 2}, Case{3, 3, 2}, Case{-1, -1, 2}, Case{32767, 32767, 2}}) {
    w.KeepListRows(c.agencyRow);
    EXPECT_EQ(modGlobals::gintSavedLEARow, c.savedAgency) << c.agencyRow.value_or(0);
    EXPECT_EQ(modGlobals::gintSavedFormRow, c.savedForm);
  }
  // A 16-bit row holds -32768 to 32767, so 32768 and -32769 lie just outside. 40000 would wrap to
  // -25536.
  for (long beyond : {32768L, 40000L, -32769L}) {
    modGlobals::gintSavedLEARow = 5;
    modGlobals::gintSavedFormRow = 1;
    try {
      w.KeepListRows(beyond);
      ADD_FAILURE() << beyond << " was kept as " << modGlobals::gintSavedLEARow;
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.Number(), vb::err::Overflow) << beyond;
    }
    // Both saved rows keep 5 and 1, so the range is checked before either row is written.
    EXPECT_EQ(modGlobals::gintSavedLEARow, 5) << "nothing kept";
    EXPECT_EQ(modGlobals::gintSavedFormRow, 1) << "nothing kept";
  }

  Execute("DELETE FROM VHO_TORB_FORMS WHERE FORM_NO IN (88, 90)");
  w.Refresh_Forms_By_Category();
  ASSERT_TRUE(ListedForms().empty());
  // Without an argument the agency row stays 4, while the empty form list stores -1.
  w.KeepListRows();
  EXPECT_EQ(modGlobals::gintSavedFormRow, -1) << "a list without rows";
  EXPECT_EQ(modGlobals::gintSavedLEARow, 4);
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

// --- The whole scope ------------------------------------------------------------------

TEST_F(MainWindowTest, TheWholeScopeListsEveryOpenAgencyAndEntryScreenOfTheLogonGroup) {
  UseFormCatalogue();
  AddAgencies();
  struct Case {
    const char* who;
    Logon logon;
    Names agencies;  // county-district-school
    std::vector<int> forms;
  };
  const Case cases[] = {
      {"county office: its office, districts, charters and the agencies of its SELPA county",
       As(2, 7, 10070),
       {"7-10070-0", "8-10080-0", "7-61234-0", "7-71001-0", "7-71002-0", "8-81001-0", "7-71002-123",
        "7-71002-7100201", "7-71002-7100202", "7-71002-7100203", "7-71005-0"},
       {27, 29, 30, 31, 32, 89, 21, 23, 60, 48, 88}},
      {"SELPA unit district: its regions 01 and 02", As(3, 3, 31005, 0, "01", true),
       {"3-31001-0", "3-31005-0", "4-41001-0", "3-31005-3100501", "4-31005-0", "5-31005-0"},
       {21, 60, 41, 45, 50, 88}},
      {"district: its SELPA rows and charter schools", As(3, 7, 71002),
       {"7-71002-0", "7-71002-123", "7-71002-7100203"}, {21, 60, 41, 45, 50, 88}},
      {"charter school", As(4, 7, 71002, 123), {"7-71002-123"}, {48}},
      {"county auditor", As(7, 7, 10070), {"7-10070-0"}, {27, 29, 30, 31, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    LogOn(c.logon);
    frmMain& w = Open();
    // Both counts start at 1, so the checks below show that the whole-scope gathering adds its row
    // counts to them.
    w.mintLEACount = 1;
    w.mintProgramCount = 1;
    const SelectionArray agencies = w.GetSelectedALL();
    EXPECT_EQ(AgenciesOf(agencies), c.agencies);
    EXPECT_EQ(w.mintLEACount, 1 + static_cast<int>(c.agencies.size()));
    const SelectionArray forms = w.GetSelectedProgramALL();
    std::vector<int> numbers;
    for (int row = 0; row <= forms.UBound(2); ++row) {
      numbers.push_back(vb::CLng(forms.At(1, row)));
      // Element 3 of every gathered form reads "No", whatever the form's stored flag.
      EXPECT_EQ(forms.At(3, row), "No");
    }
    EXPECT_EQ(numbers, c.forms);
    EXPECT_EQ(w.mintProgramCount, 1 + static_cast<int>(c.forms.size()));
    delete window_.data();
  }
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(MainWindowTest, TheWholeScopeOfASelpaSpansYearsAndCountiesAndFillsEveryColumn) {
  UseFormCatalogue();
  AddAgencies();
  Execute("INSERT INTO KRN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, SCHOOL_DISTRICT_NAME,"
          " LEA_TYPE, STAT_TYPE, SELPA_AU_REGION, SELPA_DISTRICTREGION) VALUES"
          " (2018, 3, 31001, 0, 'Quail Elementary', 3, 'OPEN', '01', '01-01')");
  // The logon county is 4, yet rows of county 3 come back, together with a 2018 row inserted
  // above.
  LogOn(As(5, 4, 31005, 0, "01"));
  frmMain& w = Open();
  Names rows = RowsOf(w.GetSelectedALL());
  // The rows are sorted before the comparison, so the test fixes which rows come back rather than
  // their order.
  std::sort(rows.begin(), rows.end());
  // The 2018 copy of Quail Elementary sits beside the 2019 one and differs only by its empty last
  // element.
  EXPECT_EQ(rows, (Names{"31001/0000000/Quail Elementary//3/No/3/01-01/", "31001/0000000/Quail Elementary//3/No/3/01-01/3",
                         "31005/0000000/Sage SELPA//4/No/5/01-00/3", "31005/0000000/Sage Unified//3/No/3/01-05/3"}));
  EXPECT_EQ(RowsOf(w.GetSelectedProgramALL()), Names{"Screen SELPAADAALLOC/88/SELPAADAALLOC/No/6"});
}

TEST_F(MainWindowTest, AnEmptyWholeScopeAnswersTheEmptyResult) {
  UseFormCatalogue();
  LogOn(As(7, 6, 10060));
  frmMain& w = Open();
  // The auditor's county 6 and district 10060 match no agency, so the scope is the empty result
  // and the count stays 0.
  ExpectEmptyResult(w.GetSelectedALL());
  EXPECT_EQ(w.mintLEACount, 0);
  // Once the category 'T' entry screens are deleted, the form scope is empty as well.
  Execute("DELETE FROM VHO_TORB_FORMS WHERE CATEGORY = 'T'");
  ExpectEmptyResult(w.GetSelectedProgramALL());
  EXPECT_EQ(w.mintProgramCount, 0);
}

}  // namespace
