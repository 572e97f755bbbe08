// The correction-reason window in its two modes: required, as the tax form
// asks for the reason after saving prior-year data, and on demand, as the
// main window's correction column opens it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "CorrectionQuestion.h"
#include "KeyInput.h"
#include "NeighbourRows.h"
#include "TestEnvironment.h"
#include "frmCORRECTION_REASON.h"
#include "db/Recordset.h"
#include "modCOECorrection.h"
#include "modGlobals.h"
#include "vb/Conversions.h"

namespace {

using vb::Variant;

// FORM_NO of the tax form in every status row here, and the form number handed to the window.
constexpr int kTaxForm = 29;

using Note = std::optional<std::string>;
// A Null PY_CORRECTION_NOTE in Correction's result, kept apart from an empty note.
const Note kNull = std::nullopt;

// The three keys of a status row: COUNTY_ID, SCHOOL_DISTRICT_ID and SCHOOL_ID.
struct Agency {
  int county;
  int district;
  int school;
};

// Tests of the correction-reason window against status rows of 2018 P-2. The window and modCOE
// share the correction globals, which the helpers set or check around each opening.
class CorrectionReasons : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // These four globals are cleared first, so no test starts from another test's hand-over.
    modGlobals::gintCorrectionFormNo = 0;
    modGlobals::gstrCorrectionNote.clear();
    modGlobals::gintCorrectionReasonCode = 0;
    modGlobals::gblnCorrectionPending = false;
    frmCORRECTION_REASON::Install();
    // The prior-year P-2 of the county office of Alder County.
    SetAgency(2, kCountyOffice);
    // The test's own connection, used to store and read the rows the window works on.
    db_ = OpenDatabase();
  }

  void TearDown() override {
    // Clears the window hook, so the next test does not reuse this test's window.
    modCOE::SetCorrectionReasonWindow(nullptr);
    db_.reset();
    ProgramTest::TearDown();
  }

  // The county office has school 0; the charter shares its county and district and differs only in
  // SCHOOL_ID.
  static constexpr Agency kCountyOffice{61, 10610, 0};
  static constexpr Agency kCharter{61, 10610, 6100103};  // chartered by the county office

  // kind goes into UserGroup. The year and period are fixed at 2018 P-2 to match the rows
  // AddStatusRow stores.
  static void SetAgency(int kind, const Agency& agency) {
    clsGlobalParam& P = *modGlobals::gobjGlobalParam;
    P.UserGroup = kind;
    P.CountyID = agency.county;
    P.DistrictID = agency.district;
    P.SchoolId = agency.school;
    P.ReportYear = 2018;
    P.ReportPeriod = 2;
  }

  // With the defaults this stores an uncorrected row: "No", code 0 and a Null note, with
  // NUM_RECORD 3.
  void AddStatusRow(const Agency& agency, const char* corrected = "No", int code = 0, Variant note = vb::Null) {
    db_->Execute(
        "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO, "
        "NUM_RECORD, PY_FORMS_CORRECTED, PY_REASON_CODE, PY_CORRECTION_NOTE) VALUES (2018, 2, ?, ?, ?, ?, 3, ?, ?, ?)",
        {Variant(agency.county), Variant(agency.district), Variant(agency.school), Variant(kTaxForm),
         Variant(corrected), Variant(code), note});
  }

  // PY_FORMS_CORRECTED, PY_REASON_CODE and PY_CORRECTION_NOTE (none for
  // Null) of a status row.
  std::tuple<std::string, int, Note> Correction(const Agency& agency) {
    auto rs = db::Recordset::Query(
        "SELECT PY_FORMS_CORRECTED, PY_REASON_CODE, PY_CORRECTION_NOTE FROM LEA_FORMS_STATUS WHERE FISCAL_YEAR = 2018 "
        "AND PERIOD_ID = 2 AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ? AND FORM_NO = ?",
        db_, {Variant(agency.county), Variant(agency.district), Variant(agency.school), Variant(kTaxForm)});
    // A Null note maps to kNull, so an empty note and Null compare differently.
    const Variant note = rs->Value(2);
    return {vb::TextOf(rs->Value(0)), vb::CInt(rs->Value(1)), note.IsNull() ? kNull : Note(vb::TextOf(note))};
  }

  bool HasStatusRow(const Agency& agency) {
    // Counts the agency's rows of any year, period or form.
    return vb::CLng(db_->Scalar("SELECT count(*) FROM LEA_FORMS_STATUS WHERE COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? "
                                "AND SCHOOL_ID = ?",
                                {Variant(agency.county), Variant(agency.district), Variant(agency.school)})) > 0;
  }

  // Asks for the reason as the tax form does after saving the county office's data.
  bool AskAsTheTaxForm(const std::function<void(frmCORRECTION_REASON&)>& user) {
    // The answer is queued before the call because the window is shown modally inside it. The
    // callback plays the user, and 0 is the modal result. The function returns
    // AskCorrectionReason's own result.
    dialogs_.AnswerModal([&](QWidget& window) {
      user(dynamic_cast<frmCORRECTION_REASON&>(window));
      return 0;
    });
    return modCOE::AskCorrectionReason(3, 2018, 2, kCountyOffice.county, kCountyOffice.district,
                                       kCountyOffice.school, kTaxForm, true, true);
  }

  // Opens the window as a click in the main window's correction column does.
  void OpenFromTheMainWindow(const Agency& agency, const std::function<void(frmCORRECTION_REASON&)>& user) {
    // The stored reason and note are handed over only for a row marked "Yes"; otherwise the
    // globals keep what they held, which SetUp cleared.
    if (HasStatusRow(agency)) {
      const auto [corrected, code, note] = Correction(agency);
      if (corrected == "Yes") {
        // A Null note is handed over as an empty note.
        modGlobals::gstrCorrectionNote = note.value_or("");
        modGlobals::gintCorrectionReasonCode = static_cast<std::int16_t>(code);
      }
    }
    modGlobals::gintCorrectionFormNo = kTaxForm;
    dialogs_.AnswerModal([&](QWidget& window) {
      user(dynamic_cast<frmCORRECTION_REASON&>(window));
      return 0;
    });
    frmCORRECTION_REASON window;
    // Shown modally, so the queued callback runs while it is open.
    window.ShowModal();
  }

  // position is the list position, not the code. The list is in code order with code 0 left out,
  // so position p stores code p+1; for example, position 2 is stored as code 3.
  static void Choose(frmCORRECTION_REASON& window, int position, const QString& note) {
    window.cboRCode->setCurrentIndex(position);
    window.txtnotes->setPlainText(note);
  }

  // After the window is left, the globals it shares with its callers must be back to empty, 0 and
  // not pending.
  static void ExpectHandOverReset() {
    EXPECT_EQ(modGlobals::gstrCorrectionNote, "");
    EXPECT_EQ(modGlobals::gintCorrectionReasonCode, 0);
    EXPECT_FALSE(modGlobals::gblnCorrectionPending);
  }

  std::string LeaCorrected() {
    // The agency-level mark of the county office in KRN_LEAS, which follows its forms'
    // corrections.
    return vb::TextOf(db_->Scalar(
        "SELECT PY_LEA_CORRECTED FROM KRN_LEAS WHERE FISCAL_YEAR = 2018 AND COUNTY_ID = 61 AND "
        "SCHOOL_DISTRICT_ID = 10610 AND SCHOOL_ID = 0"));
  }

  db::ConnectionPtr db_;
};

TEST_F(CorrectionReasons, RequiredModeStaysOpenUntilAReasonAndNoteAreStored) {
  AddStatusRow(kCountyOffice);
  AddStatusRow(kCharter);
  // The charter's row checks that only the county office's row is marked.
  const bool asked = AskAsTheTaxForm([&](frmCORRECTION_REASON& window) {
    EXPECT_EQ(window.windowTitle(), "Correction Reason");
    EXPECT_FALSE(window.cmdSave->isEnabled());
    EXPECT_FALSE(window.cmdDelete->isEnabled());
    ASSERT_EQ(window.cboRCode->count(), 4);  // in code order, code 0 left out
    EXPECT_EQ(window.cboRCode->itemText(0), "Data entry error");
    EXPECT_EQ(window.cboRCode->itemText(3), "Other");
    // Required mode opens with no reason chosen, and with Save and Delete disabled.
    EXPECT_EQ(window.cboRCode->currentIndex(), -1);

    // Close, the close box and Escape all refuse a blank reason and stay.
    const std::vector<std::function<void()>> leave = {
        [&] { window.cmdClose_Click(); },
        [&] { window.close(); },
        [&] {
          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QApplication::sendEvent(&window, &escape);
        },
    };
    for (const auto& attempt : leave) {
      // Each attempt needs its own queued OK, because the refusal message is modal.
      dialogs_.AnswerMsgBox(ui::vbOK);
      attempt();
      EXPECT_EQ(dialogs_.LastPrompt().text, "Reason Code / Notes cannot be blank");
      EXPECT_EQ(dialogs_.LastPrompt().style, ui::vbInformation);
      EXPECT_TRUE(window.Loaded());
    }
    // A reason with a note of blanks is blank too.
    Choose(window, 0, "   ");
    // A blank note is refused like a missing reason, so another OK is needed.
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdClose_Click();
    EXPECT_TRUE(window.Loaded());

    Choose(window, 0, "abc");
    // Position 0 is stored as code 1, with no message to answer.
    window.cmdClose_Click();  // stored without a message
    EXPECT_FALSE(window.Loaded());
  });
  EXPECT_TRUE(asked);
  EXPECT_EQ(Correction(kCountyOffice), std::make_tuple(std::string("Yes"), 1, Note("abc")));
  EXPECT_EQ(Correction(kCharter), std::make_tuple(std::string("No"), 0, kNull));
  ExpectHandOverReset();
  // Marking one form corrected also marks the agency in KRN_LEAS.
  EXPECT_EQ(LeaCorrected(), "Yes");
  dialogs_.ExpectAllUsed();
}

TEST_F(CorrectionReasons, RequiredModeShowsTheStoredReasonWithDeleteStillDisabled) {
  AddStatusRow(kCountyOffice, "Yes", 3, Variant("  audit of 2018 "));
  AskAsTheTaxForm([&](frmCORRECTION_REASON& window) {
    // Stored code 3 shows at position 2. In required mode Delete stays disabled even though a
    // reason is stored.
    EXPECT_EQ(window.cboRCode->currentIndex(), 2);
    EXPECT_EQ(window.txtnotes->toPlainText(), "  audit of 2018 ");
    EXPECT_FALSE(window.cmdDelete->isEnabled());
    EXPECT_FALSE(window.cmdSave->isEnabled());
    window.cmdClose_Click();
  });
  // Leading blanks stay in the stored note.
  EXPECT_EQ(Correction(kCountyOffice), std::make_tuple(std::string("Yes"), 3, Note("  audit of 2018 ")));
}

TEST_F(CorrectionReasons, OpeningShowsTheStoredReasonOnlyWithANote) {
  struct Case {
    const char* note;
    int code;
    int shownPosition;
    const char* shownNote;
    bool deleteEnabled;
  };
  // The reason is chosen only when the note has more than blanks and the code is not 0. A
  // blank-only note hides the code and disables Delete.
  const Case cases[] = {
      {"late tax roll", 2, 1, "late tax roll", true},
      {"late tax roll", 0, -1, "late tax roll", true},  // a note without a reason
      {"   ", 2, -1, "", false},                        // a note of blanks shows nothing
      {"", 4, -1, "", false},
  };
  // A fresh window for each case, with the globals set before Load reads them. Since nothing is
  // pending, Save stays enabled.
  for (const Case& c : cases) {
    modGlobals::gstrCorrectionNote = c.note;
    modGlobals::gintCorrectionReasonCode = static_cast<std::int16_t>(c.code);
    frmCORRECTION_REASON window;
    window.Load();
    EXPECT_EQ(window.cboRCode->currentIndex(), c.shownPosition) << c.note << " " << c.code;
    EXPECT_EQ(window.txtnotes->toPlainText().toStdString(), c.shownNote) << c.note << " " << c.code;
    EXPECT_EQ(window.cmdDelete->isEnabled(), c.deleteEnabled) << c.note << " " << c.code;
    EXPECT_TRUE(window.cmdSave->isEnabled());
  }
}

TEST_F(CorrectionReasons, AStoredCodePastTheListIsReportedAndTheNoteStillShown) {
  modGlobals::gstrCorrectionNote = "note";
  // Code 9 lies past the four list items.
  modGlobals::gintCorrectionReasonCode = 9;
  // The exception report is answered Ignore, and Load goes on to show the note.
  dialogs_.AnswerMsgBox(ui::vbIgnore);
  frmCORRECTION_REASON window;
  window.Load();
  EXPECT_EQ(dialogs_.LastPrompt().title, "Exception");
  EXPECT_NE(dialogs_.LastPrompt().text.find("Procedure: Form_Load"), std::string::npos);
  EXPECT_NE(dialogs_.LastPrompt().text.find("Source: frmCORRECTION_REASON"), std::string::npos);
  EXPECT_EQ(window.cboRCode->currentIndex(), -1);
  EXPECT_EQ(window.txtnotes->toPlainText(), "note");
}

TEST_F(CorrectionReasons, OnDemandEditingTheNoteAloneClosesWithoutAsking) {
  AddStatusRow(kCountyOffice, "Yes", 2, Variant("first reason"));
  OpenFromTheMainWindow(kCountyOffice, [&](frmCORRECTION_REASON& window) {
    // Stored code 2 is handed over and shown at position 1.
    EXPECT_EQ(window.cboRCode->currentIndex(), 1);
    EXPECT_EQ(window.txtnotes->toPlainText(), "first reason");
    EXPECT_TRUE(window.cmdDelete->isEnabled());
    // Only the note changes, so Close neither asks nor saves, and the stored note stays "first
    // reason".
    window.txtnotes->setPlainText("edited only");
    window.cmdClose_Click();
    EXPECT_FALSE(window.Loaded());
  });
  EXPECT_EQ(Correction(kCountyOffice), std::make_tuple(std::string("Yes"), 2, Note("first reason")));
  ExpectHandOverReset();
  dialogs_.ExpectAllUsed();
}

TEST_F(CorrectionReasons, AltWithALetterTypesNothingIntoTheNote) {
  AddStatusRow(kCountyOffice, "Yes", 2, Variant("first reason"));
  OpenFromTheMainWindow(kCountyOffice, [&](frmCORRECTION_REASON& window) {
    // The cursor moves to the end, so the typed text is appended.
    window.txtnotes->moveCursor(QTextCursor::End);
    // Alt with a letter is a shortcut key; neither "s" nor "d" may reach the note.
    fixtures::Key(*window.txtnotes, Qt::Key_S, "s", Qt::AltModifier);
    fixtures::Type(*window.txtnotes, " released");
    fixtures::Key(*window.txtnotes, Qt::Key_D, "d", Qt::AltModifier);
    EXPECT_EQ(window.txtnotes->toPlainText(), "first reason released");
    window.cmdClose_Click();
  });
  dialogs_.ExpectAllUsed();
}

TEST_F(CorrectionReasons, OnDemandChoosingAReasonAsksOnClose) {
  struct Case {
    int answer;
    bool saved;
  };
  // For each answer the table is emptied and a fresh uncorrected row stored.
  for (const Case c : {Case{ui::vbNo, false}, Case{ui::vbYes, true}}) {
    db_->Execute("DELETE FROM LEA_FORMS_STATUS");
    AddStatusRow(kCountyOffice);
    OpenFromTheMainWindow(kCountyOffice, [&](frmCORRECTION_REASON& window) {
      // Position 3 is stored as code 4.
      Choose(window, 3, "reason text");
      dialogs_.AnswerMsgBox(c.answer);
      // After Yes, the save confirmation is a second message that needs its own OK.
      if (c.saved) dialogs_.AnswerMsgBox(ui::vbOK);
      window.cmdClose_Click();
      EXPECT_FALSE(window.Loaded());
    });
    // When saved, the confirmation follows the question, so the question is second to last.
    const RecordedPrompt& question = dialogs_.Prompts()[dialogs_.Prompts().size() - (c.saved ? 2 : 1)];
    EXPECT_EQ(question.text, "Do you want to save the data?");
    EXPECT_EQ(question.title, "Save Data?");
    EXPECT_EQ(question.style, ui::vbYesNo + ui::vbQuestion);
    if (c.saved)
      EXPECT_EQ(Correction(kCountyOffice), std::make_tuple(std::string("Yes"), 4, Note("reason text")));
    else
      EXPECT_EQ(Correction(kCountyOffice), std::make_tuple(std::string("No"), 0, kNull));
    ExpectHandOverReset();
  }
  dialogs_.ExpectAllUsed();
}

TEST_F(CorrectionReasons, OnDemandSaveThenDeleteResetsTheRow) {
  AddStatusRow(kCountyOffice);
  OpenFromTheMainWindow(kCountyOffice, [&](frmCORRECTION_REASON& window) {
    EXPECT_FALSE(window.cmdDelete->isEnabled());
    // Position 1 is stored as code 2; Save writes the row at once and enables Delete.
    Choose(window, 1, "revised figures");
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdSave_Click();
    EXPECT_EQ(dialogs_.LastPrompt().text, "Correction details saved");
    EXPECT_EQ(dialogs_.LastPrompt().style, ui::vbInformation);
    EXPECT_EQ(Correction(kCountyOffice), std::make_tuple(std::string("Yes"), 2, Note("revised figures")));
    EXPECT_TRUE(window.cmdDelete->isEnabled());

    // No keeps the stored reason.
    dialogs_.AnswerMsgBox(ui::vbNo);
    window.cmdDelete_Click();
    EXPECT_EQ(Correction(kCountyOffice), std::make_tuple(std::string("Yes"), 2, Note("revised figures")));

    // Yes resets the row to "No", 0 and Null, and the window to no reason, an empty note and
    // Delete disabled.
    dialogs_.AnswerMsgBox(ui::vbYes);
    window.cmdDelete_Click();
    EXPECT_EQ(dialogs_.LastPrompt().text,
              "This would delete the Correction Reason and Correction Notes and resets the Corrected Status to "
              "\"No\" \r\nDo you really want to delete?");
    EXPECT_EQ(dialogs_.LastPrompt().title, "Delete?");
    EXPECT_EQ(dialogs_.LastPrompt().style, ui::vbYesNo + ui::vbQuestion);
    EXPECT_EQ(Correction(kCountyOffice), std::make_tuple(std::string("No"), 0, kNull));
    EXPECT_FALSE(window.cmdDelete->isEnabled());
    EXPECT_TRUE(window.cmdSave->isEnabled());
    EXPECT_EQ(window.cboRCode->currentIndex(), -1);
    EXPECT_EQ(window.txtnotes->toPlainText(), "");
    window.cmdClose_Click();  // nothing chosen since the delete: no question
    EXPECT_FALSE(window.Loaded());
  });
  ExpectHandOverReset();
  dialogs_.ExpectAllUsed();
}

TEST_F(CorrectionReasons, SaveAndDeleteTouchOnlyTheAgencysOwnStatusRow) {
  struct Case {
    int kind;
    Agency agency;
    Agency neighbour;  // same county, district and form
  };
  // The agency and its neighbour share county and district and differ in SCHOOL_ID, checked for
  // each user kind.
  const Case cases[] = {
      {2, kCountyOffice, kCharter},
      {7, kCountyOffice, kCharter},
      {4, kCharter, kCountyOffice},
      {3, {61, 61003, 0}, {61, 61003, 6100101}},
      {5, {61, 61901, 6190101}, {61, 61901, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("agency kind " + std::to_string(c.kind));
    db_->Execute("DELETE FROM LEA_FORMS_STATUS");
    AddStatusRow(c.agency);
    // The neighbour carries its own reason, so any write to it would show.
    AddStatusRow(c.neighbour, "Yes", 1, Variant("the neighbour's own reason"));
    // The agency's rows of the year before and after, the periods before and
    // after and another form, marked corrected.
    const fixtures::Cells own = {{"COUNTY_ID", Variant(c.agency.county)},
                                 {"SCHOOL_DISTRICT_ID", Variant(c.agency.district)},
                                 {"SCHOOL_ID", Variant(c.agency.school)},
                                 {"FISCAL_YEAR", Variant(2018)},
                                 {"PERIOD_ID", Variant(2)},
                                 {"FORM_NO", Variant(kTaxForm)}};
    const fixtures::Cells kept = {{"PY_FORMS_CORRECTED", Variant("Yes")}, {"PY_REASON_CODE", Variant(4)},
                                  {"PY_CORRECTION_NOTE", Variant("kept")}};
    // The three "kept" correction columns plus one key column with another value, so each
    // neighbour row differs from the agency's row in a single key.
    auto with = [&](const char* column, int value) {
      fixtures::Cells changes = kept;
      changes.push_back({column, Variant(value)});
      return changes;
    };
    fixtures::AddNeighbours(*db_, {{"LEA_FORMS_STATUS", own, with("FISCAL_YEAR", 2017)},
                                   {"LEA_FORMS_STATUS", own, with("FISCAL_YEAR", 2019)},
                                   {"LEA_FORMS_STATUS", own, with("PERIOD_ID", 1)},
                                   {"LEA_FORMS_STATUS", own, with("PERIOD_ID", 3)},
                                   {"LEA_FORMS_STATUS", own, with("FORM_NO", 28)}});
    auto keptRows = [&] {
      return vb::CLng(db_->Scalar(
          "SELECT count(*) FROM LEA_FORMS_STATUS WHERE PY_FORMS_CORRECTED = 'Yes' AND PY_REASON_CODE = 4 AND"
          " PY_CORRECTION_NOTE = 'kept'"));
    };
    // Set after the rows are stored, so the window works for this case's kind and agency.
    SetAgency(c.kind, c.agency);
    OpenFromTheMainWindow(c.agency, [&](frmCORRECTION_REASON& window) {
      // Position 2 is stored as code 3.
      Choose(window, 2, "ours");
      dialogs_.AnswerMsgBox(ui::vbOK);
      window.cmdSave_Click();
      EXPECT_EQ(Correction(c.agency), std::make_tuple(std::string("Yes"), 3, Note("ours")));
      EXPECT_EQ(Correction(c.neighbour),
                std::make_tuple(std::string("Yes"), 1, Note("the neighbour's own reason")));
      dialogs_.AnswerMsgBox(ui::vbYes);
      window.cmdDelete_Click();
      EXPECT_EQ(Correction(c.agency), std::make_tuple(std::string("No"), 0, kNull));
      EXPECT_EQ(Correction(c.neighbour),
                std::make_tuple(std::string("Yes"), 1, Note("the neighbour's own reason")));
      window.cmdClose_Click();
    });
    // All five rows of another year, period or form still carry code 4 and the note "kept".
    EXPECT_EQ(keptRows(), 5) << "the agency's rows of another year, period or form";
  }
  dialogs_.ExpectAllUsed();
}

TEST_F(CorrectionReasons, ASaveWithoutAStatusRowSaysSo) {
  // On demand: Close answered Yes stays open after the refused save.
  OpenFromTheMainWindow(kCountyOffice, [&](frmCORRECTION_REASON& window) {
    // With no status row at all, the save answered Yes on Close is refused; the window stays open
    // and Delete disabled.
    Choose(window, 0, "note");
    dialogs_.AnswerMsgBox(ui::vbYes);
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdClose_Click();
    EXPECT_EQ(dialogs_.LastPrompt().text,
              "The correction details were not saved: this form has no status row for the agency, year and period.");
    EXPECT_TRUE(window.Loaded());
    EXPECT_FALSE(window.cmdDelete->isEnabled());
    // No closes the window without saving.
    dialogs_.AnswerMsgBox(ui::vbNo);
    window.cmdClose_Click();
  });
  dialogs_.ExpectAllUsed();
}

// Asked for, the window is left once the reason is stored; when it cannot
// be stored, every way of leaving says that nothing was saved and closes it
// with nothing written, instead of keeping a modal window open for ever.
TEST_F(CorrectionReasons, RequiredModeClosesWritingNothingWhenTheReasonCannotBeStored) {
  const std::string noRow =
      "The correction details were not saved: this form has no status row for the agency, year and period.";
  struct Case {
    const char* what;
    bool statusRow;
    // With refuseWrite, two messages come: an exception report answered Ignore, then "not saved"
    // answered OK.
    bool refuseWrite;  // the status row refuses the write; the report is answered Ignore
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"no status row of the agency", false, false, {noRow}},
      {"a write that fails", true, true, {"Exception", "The correction details were not saved."}},
  };
  const std::vector<std::pair<const char*, std::function<void(frmCORRECTION_REASON&)>>> leave = {
      {"Close", [](frmCORRECTION_REASON& window) { window.cmdClose_Click(); }},
      {"close box", [](frmCORRECTION_REASON& window) { window.close(); }},
      {"Escape",
       [](frmCORRECTION_REASON& window) {
         QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&window, &escape);
       }},
  };
  for (const Case& c : cases) {
    for (const auto& [way, leaveWindow] : leave) {
      SCOPED_TRACE(std::string(c.what) + ", " + way);
      // Each pass starts from an empty table and no trigger, so passes do not affect each other.
      db_->Execute("DELETE FROM LEA_FORMS_STATUS");
      db_->Execute("DROP TRIGGER IF EXISTS refuse_status");
      // The charter's own row: not the agency's.
      AddStatusRow(kCharter);
      if (c.statusRow) AddStatusRow(kCountyOffice);
      if (c.refuseWrite)
        db_->Execute(
            "CREATE TRIGGER refuse_status BEFORE UPDATE ON LEA_FORMS_STATUS BEGIN SELECT RAISE(ABORT, 'locked'); END");
      // A pending correction and the form number, set before Load, put the window in required
      // mode.
      modGlobals::gblnCorrectionPending = true;
      modGlobals::gintCorrectionFormNo = kTaxForm;
      frmCORRECTION_REASON window;
      window.Load();
      window.show();
      Choose(window, 0, "note");
      // Only the prompts shown while leaving are compared.
      dialogs_.ClearPrompts();
      for (std::size_t i = 0; i < c.messages.size(); ++i)
        dialogs_.AnswerMsgBox(i + 1 < c.messages.size() ? ui::vbIgnore : ui::vbOK);
      leaveWindow(window);
      std::vector<std::string> shown;
      for (const RecordedPrompt& prompt : dialogs_.Prompts())
        shown.push_back(prompt.title == "Exception" ? prompt.title : prompt.text);
      EXPECT_EQ(shown, c.messages);
      EXPECT_FALSE(window.Loaded());
      EXPECT_FALSE(modGlobals::gblnCorrectionPending);
      EXPECT_EQ(HasStatusRow(kCountyOffice), c.statusRow);
      if (c.statusRow) {
        // Where the agency's row exists, it is still uncorrected: nothing was written.
        EXPECT_EQ(Correction(kCountyOffice), std::make_tuple(std::string("No"), 0, kNull));
      }
      EXPECT_EQ(Correction(kCharter), std::make_tuple(std::string("No"), 0, kNull));
    }
  }
  dialogs_.ExpectAllUsed();
}

TEST_F(CorrectionReasons, TheNoteBoxHoldsAtMostAThousandCharacters) {
  AddStatusRow(kCountyOffice);
  OpenFromTheMainWindow(kCountyOffice, [&](frmCORRECTION_REASON& window) {
    // Only two characters are in the box before the paste, so 998 of the 1500 pasted fit in the
    // limit of 1000.
    window.txtnotes->setPlainText("[]");
    QTextCursor cursor = window.txtnotes->textCursor();
    cursor.setPosition(1);
    window.txtnotes->setTextCursor(cursor);
    window.txtnotes->insertPlainText(QString(1500, QChar('x')));  // a paste between the brackets
    EXPECT_EQ(window.txtnotes->toPlainText(), "[" + QString(998, QChar('x')) + "]");
    // Text set all at once is cut to the first 1000 characters too.
    window.txtnotes->setPlainText(QString(1200, QChar('y')));
    EXPECT_EQ(window.txtnotes->toPlainText(), QString(1000, QChar('y')));
    // Position 0, code 1, so Save has a reason to store with the note.
    window.cboRCode->setCurrentIndex(0);
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdSave_Click();
    window.cmdClose_Click();
  });
  // The saved note is exactly the 1000 characters the box held.
  EXPECT_EQ(std::get<2>(Correction(kCountyOffice)), Note(std::string(1000, 'y')));
  dialogs_.ExpectAllUsed();
}

}  // namespace
