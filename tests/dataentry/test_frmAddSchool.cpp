// The small-school window as an opener uses it: the refusals that it shows
// when it becomes active (no school with data, an entry screen that has not
// passed its edit check), the choice of a school with its duplicate check,
// and what it hands back.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <memory>

#include "RecordDialogFixture.h"
#include "SchoolList.h"
#include "frmAddSchool.h"

using vb::Variant;

namespace {

// The school ID this file's rows use. SchoolRow and the duplicate-record rows use it.
constexpr int kSchool = 6300201;  // Tansy Flat School of Tansy Flat Elementary

// The parameters here (county 63, district 63002, period 2) match the literals in SchoolRow and
// StatusRow. SmallSchoolRecord's Type column holds the kind, which the duplicate check compares.
class SmallSchool : public RecordDialogTest {
 protected:
  void SetUp() override {
    RecordDialogTest::SetUp();
    gp().UserGroup = 3;
    gp().CountyID = 63;
    gp().DistrictID = 63002;
    gp().CountyName = "Cindermoor County";
    gp().DistrictName = "Tansy Flat Elementary";
    gp().ReportPeriod = 2;
    // The table in which records of a kind of small school are kept.
    Execute(
        "CREATE TABLE SmallSchoolRecord (COUNTY_ID INTEGER, SCHOOL_DISTRICT_ID INTEGER, FISCAL_YEAR INTEGER,"
        " PERIOD_ID INTEGER, SCHOOL_ID INTEGER, Type INTEGER)");
  }
  void TearDown() override {
    // Clears the kind so that a value set by Open does not carry into the next test.
    modGlobals::gintSmallSchoolType = 0;
    RecordDialogTest::TearDown();
  }

  void SchoolRow(const char* table) {
    // Adds one data row for kSchool in the kind's table, which lets the window list that school.
    Execute(std::string("INSERT INTO ") + table +
                " (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) VALUES (2019, 2, 63, 63002, ?)",
            {Variant(kSchool)});
  }
  void StatusRow(int formNo, Variant records, Variant errors, Variant warnings, Variant modified, Variant checked) {
    // Keeps a single status row, for school 0 and the given form number. Nullable values pass
    // through as Variants.
    Execute("DELETE FROM LEA_FORMS_STATUS");
    Execute(
        "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO,"
        " CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR, NUM_WARNING, LAST_MODIFIED_DATE, LAST_EDIT_CHECK_DATE)"
        " VALUES (2019, 2, 63, 63002, 0, ?, 5, ?, ?, ?, ?, ?)",
        {Variant(formNo), records, errors, warnings, modified, checked});
  }
  // Opens the window as an opener would: the kind, the table of records and
  // the parameters set, shown modally; the window becomes active first.
  void Open(int type, const std::function<void(frmAddSchool&)>& user) {
    // The globals are set before the window is built. gblnAddSchoolClosed is reset so the test can
    // see the window set it again.
    modGlobals::gintSmallSchoolType = static_cast<std::int16_t>(type);
    modGlobals::gstrNewRecSource = "SmallSchoolRecord";
    modGlobals::gblnAddSchoolClosed = false;
    auto window = std::make_unique<frmAddSchool>();
    window->GParam = OpenersParameters();
    dialogs_.AnswerModal([&](QWidget& shown) {
      // The activation event is sent before the user callback because the refusals come at
      // activation. A refused window is already unloaded when the callback runs.
      QEvent activate(QEvent::WindowActivate);
      QCoreApplication::sendEvent(&shown, &activate);
      user(dynamic_cast<frmAddSchool&>(shown));
      return 0;
    });
    window->ShowModal();
  }
};

// One kind of small school: its type number, data table, status form number, and the exact refusal
// texts. These texts differ between kinds in spacing and are compared character for character.
struct Kind {
  int type;
  const char* table;
  int formNo;
  const char* noData;
  const char* notPassed;
};
const Kind kKinds[] = {
    {1, "BRL_SD_NSES_ADA", 111, "You must have data in Necessary Small Elementary School - ADA\r\n",
     "Necessary Small Elementary School - ADA has not passed the edit check process.\r\nRecord cannot be added.\r\n"},
    {2, "BRL_SD_NSHS_ADA", 112, "You must have data in Necessary Small High School - ADA\r\n",
     "Necessary Small High School - ADA has not passed the edit check process.\r\n Record cannot be added.\r\n"},
    {3, "BRL_SD_NSCHS_ADA", 110, "You must have data in New Necessary Small Continuation High School - ADA\r\n",
     "New Necessary Small Continuation High School - ADA has not passed the edit check process.\r\n"
     " Record cannot be added.\r\n"},
};

TEST_F(SmallSchool, AWindowThatMayNotBeUsedSaysWhyWhenItBecomesActiveAndCloses) {
  const Variant checkedDay("2019-11-05 10:00:00");
  const Variant dayBefore("2019-11-04 10:00:00");
  struct Status {
    const char* name;
    Variant records, errors, warnings, modified, checked;
    bool passes;
  };
  // A status passes with rows, no errors, and a check made no earlier than the last change.
  // Warnings do not block, equal timestamps pass, and a null modified date fails.
  const Status statuses[] = {
      {"checked, with warnings", 3, 0, 4, dayBefore, checkedDay, true},
      {"checked at the moment of the change", 3, 0, 0, checkedDay, checkedDay, true},
      {"no rows", 0, 0, 0, dayBefore, checkedDay, false},
      {"an error", 3, 1, 0, dayBefore, checkedDay, false},
      {"changed after the check", 3, 0, 0, checkedDay, dayBefore, false},
      {"no modified date", 3, 0, 0, vb::Null, checkedDay, false},
  };
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.table);
    // The status row passes here, so the only refusal left is the lack of a school row in the
    // kind's table.
    StatusRow(kind.formNo, 3, 0, 0, dayBefore, checkedDay);
    AcknowledgeMessages(1);
    Open(kind.type, [](frmAddSchool& window) { EXPECT_FALSE(window.Loaded()); });
    EXPECT_EQ(TakeMessages(), Texts{kind.noData});
    EXPECT_TRUE(modGlobals::gblnAddSchoolClosed);

    SchoolRow(kind.table);
    for (const Status& status : statuses) {
      SCOPED_TRACE(status.name);
      StatusRow(kind.formNo, status.records, status.errors, status.warnings, status.modified, status.checked);
      if (!status.passes) AcknowledgeMessages(1);
      Open(kind.type, [&](frmAddSchool& window) {
        EXPECT_EQ(window.Loaded(), status.passes);
        if (status.passes) {
          EXPECT_EQ(ItemsOf(*window.dcoSchool_name), Texts{"Tansy Flat School"});
        }
        window.cmdCancel->click();
      });
      EXPECT_EQ(TakeMessages(), status.passes ? Texts{} : Texts{kind.notPassed});
      EXPECT_TRUE(modGlobals::gblnAddSchoolClosed);
    }
  }
  dialogs_.ExpectAllUsed();
}

TEST_F(SmallSchool, TheChosenSchoolIsHandedBackUnlessItHasARecordOfTheKind) {
  // A kind 2 table row and a passing status row with form 112, so the window opens.
  SchoolRow("BRL_SD_NSHS_ADA");
  StatusRow(112, 1, 0, 0, Variant("2019-11-04 10:00:00"), Variant("2019-11-05 10:00:00"));
  // A record of the school of another kind does not count.
  Execute("INSERT INTO SmallSchoolRecord VALUES (63, 63002, 2019, 2, ?, 1)", {Variant(kSchool)});
  modGlobals::glngChosenSchoolID = 99;
  Open(2, [&](frmAddSchool& window) {
    AcknowledgeMessages(1);
    // Add with no school chosen shows "Select a school" and leaves the window open.
    window.cmdAddNew->click();
    EXPECT_EQ(TakeMessages(), Texts{"Select a school"});
    EXPECT_TRUE(window.Loaded());
    window.dcoSchool_name->Text("Tansy Flat School");
    window.cmdAddNew->click();
    // A successful Add closes the window and hands back kSchool through glngChosenSchoolID.
    EXPECT_FALSE(window.Loaded());
  });
  EXPECT_EQ(modGlobals::glngChosenSchoolID, kSchool);

  // A record of kind 2 for the school makes the same choice a duplicate.
  Execute("INSERT INTO SmallSchoolRecord VALUES (63, 63002, 2019, 2, ?, 2)", {Variant(kSchool)});
  modGlobals::glngChosenSchoolID = 99;
  modGlobals::glngNewResCountyID = 63;
  modGlobals::glngNewResDistrictID = 63002;
  Open(2, [&](frmAddSchool& window) {
    window.dcoSchool_name->Text("Tansy Flat School");
    AcknowledgeMessages(1);
    window.cmdAddNew->click();
    EXPECT_EQ(TakeMessages(), Texts{"Record already exists for this selection"});
    // After the duplicate message the window stays open and enabled, so another school can be
    // chosen.
    EXPECT_TRUE(window.Loaded());
    EXPECT_TRUE(window.isEnabled());
    window.cmdCancel->click();
  });
  // Cancel leaves the chosen school at 99 but sets the residence county and district back to 0.
  EXPECT_EQ(modGlobals::glngChosenSchoolID, 99) << "Cancel keeps the previous choice";
  EXPECT_EQ(modGlobals::glngNewResCountyID, 0);
  EXPECT_EQ(modGlobals::glngNewResDistrictID, 0);
  EXPECT_TRUE(modGlobals::gblnAddSchoolClosed);
}

TEST_F(SmallSchool, AMissingStatusRowOrKindIsReportedAsAnError) {
  SchoolRow("BRL_SD_NSES_ADA");
  // Without a status row the edit-check test fails as an error; going on
  // offers the schools.
  dialogs_.AnswerMsgBox(ui::vbIgnore);
  Open(1, [&](frmAddSchool& window) {
    EXPECT_TRUE(window.Loaded());
    EXPECT_EQ(ItemsOf(*window.dcoSchool_name), Texts{"Tansy Flat School"});
    window.cmdCancel->click();
  });
  Texts reports = TakeMessages();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Procedure: Form_Load"), std::string::npos) << reports[0];

  // A kind that names no table is reported once; the window then closes.
  dialogs_.AnswerMsgBox(ui::vbIgnore);
  // Kind 4 has no table, and the window closes after the one report.
  Open(4, [](frmAddSchool& window) { EXPECT_FALSE(window.Loaded()); });
  reports = TakeMessages();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Source: frmAddSchool"), std::string::npos) << reports[0];
  EXPECT_TRUE(modGlobals::gblnAddSchoolClosed);
}

// The school list without the program's parameters or its database object:
// error 91 reported under getSchoolList, and no record set.
TEST_F(SmallSchool, TheSchoolListWithoutItsObjectsReportsError91AndAnswersNone) {
  // Both objects are moved out and restored at the end. Each pass restores one of them so that
  // exactly the other is missing.
  auto globals = std::move(modGlobals::gobjGlobalParam);
  auto utils = std::move(modGlobals::gobjAdoUtils);
  for (const bool withoutParameters : {false, true}) {
    SCOPED_TRACE(withoutParameters ? "without gobjGlobalParam" : "without gobjAdoUtils");
    if (withoutParameters) {
      // Second pass: the database object comes back, while the parameters object was reset at the
      // end of the first pass.
      modGlobals::gobjAdoUtils = std::move(utils);
    } else {
      modGlobals::gobjGlobalParam = std::make_unique<clsGlobalParam>();
    }
    dialogs_.AnswerMsgBox(ui::vbIgnore);
    // Either missing object gives error 91 under getSchoolList and a null record set.
    EXPECT_EQ(modCOE::getSchoolList("BRL_SD_NSES_ADA"), nullptr);
    const Texts reports = TakeMessages();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Error No: 91\r\n"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("Procedure: getSchoolList\r\n"), std::string::npos) << reports[0];
    if (withoutParameters) {
      utils = std::move(modGlobals::gobjAdoUtils);
    } else {
      modGlobals::gobjGlobalParam.reset();
    }
  }
  modGlobals::gobjGlobalParam = std::move(globals);
  modGlobals::gobjAdoUtils = std::move(utils);
}

}  // namespace
