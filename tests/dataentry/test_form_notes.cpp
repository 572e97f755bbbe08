// The notes window as the tax form's "Add Note" command opens it: one note
// per agency, year, period and entry screen, saved only while the screen has
// data, with the closing prompt and the shared instance.

#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KeyInput.h"
#include "NeighbourRows.h"
#include "TestEnvironment.h"
#include "frmFormNote.h"
#include "modGlobals.h"
#include "modMainStart.h"
#include "vb/Conversions.h"

namespace {

using vb::Variant;

// Each test starts from a fresh database. taxForm_ stands for the tax form's own parameters
// object, which ShowFormNote receives by reference and may change, as the period test shows.
class FormNotes : public ProgramTest {
 protected:
  // The agency keys set here are county 61, district 10610, school 0, year 2019 and period 2.
  // AddTaxRow, StoreNote and StoredNotes repeat them as SQL literals, so changing one here means
  // changing those literals too.
  void SetUp() override {
    ProgramTest::SetUp();
    // The tax form's own parameters object: the county office of Alder County.
    taxForm_.CountyID = 61;
    taxForm_.DistrictID = 10610;
    taxForm_.SchoolId = 0;
    taxForm_.ReportYear = 2019;
    taxForm_.ReportPeriod = 2;
    taxForm_.formname = "Tax";
    taxForm_.FormDisplayName = "Tax";
    taxForm_.FiscalYearText = "FY 2019-20";
    taxForm_.PeriodText = "P-2";
    taxForm_.CountyName = "Alder County";
    taxForm_.DistrictName = "Alder County Office of Education";
    db_ = OpenDatabase();
    frmFormNote::Install();
  }

  // The main module's pointer to the window is cleared before the shared instance is released.
  // Posted deferred deletes are then flushed, so a released window is destroyed while the database
  // still exists. CloseReleasesTheSharedWindow shows that the window goes away by deferred delete.
  void TearDown() override {
    modMain::SetFormNoteWindow(nullptr);
    frmFormNote::ReleaseShared();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    db_.reset();
    ProgramTest::TearDown();
  }

  // Opens the notes window as the tax form's "Add Note" does, and lets
  // `user` play the user while it is shown.
  void OpenNotes(const std::function<void(frmFormNote&)>& user) {
    // The callback is queued before ShowFormNote because the modal showing runs it while the
    // window is up. The dynamic_cast to a reference throws std::bad_cast if the shown window is
    // not a frmFormNote.
    dialogs_.AnswerModal([&](QWidget& window) {
      user(dynamic_cast<frmFormNote&>(window));
      return 0;
    });
    modMain::ShowFormNote(taxForm_);
  }

  // Adds a Tax row under the agency's own keys. The tests show that a save succeeds only while
  // such a row exists for the year and period.
  void AddTaxRow() {
    db_->Execute(
        "INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
        "RES_SCHOOL_DISTRICT_ID) VALUES (2019, 2, 61, 10610, 0, 61, 61001)");
  }

  // Adds the agency's stored note under form name 'Tax'. The text is bound as a parameter, so
  // quotes in it need no escaping.
  void StoreNote(const std::string& note) {
    db_->Execute(
        "INSERT INTO TORB_FORM_NOTES (COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FISCAL_YEAR, PERIOD_ID, FORM_NAME, "
        "FORM_NOTE) VALUES (61, 10610, 0, 2019, 2, 'Tax', ?)",
        {Variant(note)});
  }

  // The stored notes of the agency: form name and note per row.
  std::vector<std::pair<std::string, std::string>> StoredNotes() {
    // The filter covers the agency, year and period but not the form name, so notes of other forms
    // such as TaxMisc come back too. TaxNote filters those out.
    auto rs = db::Recordset::Query(
        "SELECT FORM_NAME, FORM_NOTE FROM TORB_FORM_NOTES WHERE COUNTY_ID = 61 AND SCHOOL_DISTRICT_ID = 10610 "
        "AND SCHOOL_ID = 0 AND FISCAL_YEAR = 2019 AND PERIOD_ID = 2",
        db_);
    std::vector<std::pair<std::string, std::string>> notes;
    for (; !rs->Eof(); rs->MoveNext())
      notes.emplace_back(vb::TextOf(rs->Value("FORM_NAME")), vb::TextOf(rs->Value("FORM_NOTE")));
    return notes;
  }

  // Replaces the whole box text at once with setPlainText. fixtures::Type instead sends keys one
  // by one.
  static void Type(frmFormNote& window, const char* text) { window.txtformnote->setPlainText(text); }
  static std::string Box(frmFormNote& window) { return window.txtformnote->toPlainText().toStdString(); }

  // Checks only the most recent prompt, so call it right after the action that should raise the
  // message.
  void ExpectInformation(const std::string& text) {
    EXPECT_EQ(dialogs_.LastPrompt().text, text);
    EXPECT_EQ(dialogs_.LastPrompt().style, ui::vbInformation);
    EXPECT_EQ(dialogs_.LastPrompt().title, "Levrona");
  }

  clsGlobalParam taxForm_;
  db::ConnectionPtr db_;
};

TEST_F(FormNotes, WithoutTaxRowsSaveIsRefusedAndClosingDoesNotAskAgain) {
  OpenNotes([&](frmFormNote& window) {
    // The blanks at both ends test trimming. The box keeps them after a refusal, while the Cancel
    // below brings the text back trimmed.
    Type(window, "  waiting for the auditor ");
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdSave_Click();
    ExpectInformation("Cannot save now!");
    EXPECT_EQ(Box(window), "  waiting for the auditor ");
    // The refusal moved the baseline: Cancel puts back the refused text.
    Type(window, "something else");
    window.cmdCancel_Click();
    // Cancel brings back the refused text without its surrounding blanks.
    EXPECT_EQ(Box(window), "waiting for the auditor");
    window.close();  // the close box: nothing to ask
  });
  // The refused save wrote no row, and the close box raised no question.
  EXPECT_TRUE(StoredNotes().empty());
  dialogs_.ExpectAllUsed();
}

TEST_F(FormNotes, FirstSaveAddsTheNoteLaterSavesUpdateIt) {
  AddTaxRow();
  OpenNotes([&](frmFormNote& window) {
    EXPECT_EQ(window.windowTitle().toStdString(),
              "Notes for Tax \\ FY 2019-20 \\ P-2 \\ Alder County \\ Alder County Office of Education");
    Type(window, "  first draft  ");
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdSave_Click();
    ExpectInformation("Notes saved");
    // The first save inserts one row and stores the text trimmed: "  first draft  " becomes "first
    // draft".
    EXPECT_EQ(StoredNotes(), (std::vector<std::pair<std::string, std::string>>{{"Tax", "first draft"}}));
    Type(window, "The auditor's figures arrived\non Monday");
    dialogs_.AnswerMsgBox(ui::vbOK);
    // The second save replaces the note in place, so there is still a single row. The line break
    // survives the save.
    window.cmdSave_Click();
    window.cmdClose_Click();  // saved: nothing to ask
  });
  EXPECT_EQ(StoredNotes(),
            (std::vector<std::pair<std::string, std::string>>{{"Tax", "The auditor's figures arrived\non Monday"}}));
  dialogs_.ExpectAllUsed();
}

// Alt with a letter is no typing, whether or not a button owns it; Enter
// still breaks the line.
TEST_F(FormNotes, KeysWithAltTypeNothingIntoTheNote) {
  AddTaxRow();
  OpenNotes([&](frmFormNote& window) {
    QPlainTextEdit& box = *window.txtformnote;
    // Types key by key so the box's own key handling runs.
    fixtures::Type(box, "abc");
    // Alt+K, Alt+X and Alt+Q are each sent with their lowercase letter as text. None of them may
    // add a character to the box.
    for (int key : {Qt::Key_K, Qt::Key_X, Qt::Key_Q})
      fixtures::Key(box, key, QString(QChar(key).toLower()), Qt::AltModifier);
    // Return is sent with "\r" as its text, and it is stored as "\n" between "abc" and "d".
    fixtures::Key(box, Qt::Key_Return, "\r");
    fixtures::Type(box, "d");
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdSave_Click();
    window.cmdClose_Click();
  });
  EXPECT_EQ(StoredNotes(), (std::vector<std::pair<std::string, std::string>>{{"Tax", "abc\nd"}}));
  dialogs_.ExpectAllUsed();
}

TEST_F(FormNotes, CloseReleasesTheSharedWindowOtherClosingKeepsIt) {
  StoreNote("kept");
  QPointer<frmFormNote> first;
  OpenNotes([&](frmFormNote& window) {
    // A QPointer becomes null once the window is destroyed, which the check after the deferred
    // delete relies on.
    first = &window;
    EXPECT_EQ(Box(window), "kept");
    // The close box keeps the shared instance alive, so the next opening reuses the same window.
    window.close();
  });
  EXPECT_EQ(frmFormNote::SharedIfAny(), first.data());
  OpenNotes([&](frmFormNote& window) {
    EXPECT_EQ(&window, first.data());
    EXPECT_EQ(Box(window), "kept");
    // Close releases the shared instance. The window is then destroyed only when the deferred
    // delete runs.
    window.cmdClose_Click();
  });
  EXPECT_EQ(frmFormNote::SharedIfAny(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  // A third opening builds a new window, which still loads "kept" from the database.
  OpenNotes([&](frmFormNote& window) {
    EXPECT_EQ(Box(window), "kept");
    window.cmdClose_Click();
  });
}

TEST_F(FormNotes, CloseWithAnEmptiedBoxKeepsTheNoteTheCloseBoxOffersToSaveIt) {
  AddTaxRow();
  StoreNote("stored note");
  OpenNotes([&](frmFormNote& window) {
    // A box holding only blanks counts as emptied. Close puts the stored note back without asking,
    // and the row keeps its text.
    Type(window, "   ");
    window.cmdClose_Click();  // puts the note back; nothing to ask
  });
  EXPECT_EQ(StoredNotes()[0].second, "stored note");

  OpenNotes([&](frmFormNote& window) {
    // The close box, unlike Close, asks about the emptied box. Answering Yes stores an empty note
    // rather than deleting the row.
    Type(window, "");
    dialogs_.AnswerMsgBox(ui::vbYes);
    window.close();
  });
  EXPECT_EQ(dialogs_.LastPrompt().text, "Do you want to save the data?");
  EXPECT_EQ(dialogs_.LastPrompt().title, "Save Data?");
  // The exact message box style value is pinned here.
  EXPECT_EQ(dialogs_.LastPrompt().style, 292);
  EXPECT_EQ(StoredNotes(), (std::vector<std::pair<std::string, std::string>>{{"Tax", ""}}));
  dialogs_.ExpectAllUsed();
}

TEST_F(FormNotes, ClosingPromptAsksOnlyForARealChange) {
  AddTaxRow();
  StoreNote("stored note");
  struct Case {
    const char* box;
    std::optional<int> answer;  // none: no question
    const char* stored;
  };
  // Comparison is made after trimming and is case-sensitive. "  stored note " therefore raises no
  // question, "Stored note" asks, and Yes on "new note  " stores "new note".
  const Case cases[] = {
      {"  stored note ", std::nullopt, "stored note"},  // blanks around it are no change
      {"Stored note", ui::vbNo, "stored note"},         // case counts
      {"new note  ", ui::vbYes, "new note"},
  };
  for (const Case& c : cases) {
    // Prompts are cleared on each pass so the count below covers only this case.
    dialogs_.ClearPrompts();
    if (c.answer) dialogs_.AnswerMsgBox(*c.answer);
    OpenNotes([&](frmFormNote& window) {
      Type(window, c.box);
      window.close();
    });
    EXPECT_EQ(dialogs_.Prompts().size(), c.answer ? 2u : 1u) << c.box;  // the window, then the question
    // StoredNotes()[0] assumes the single stored row. Answering No keeps it unchanged.
    EXPECT_EQ(StoredNotes()[0].second, c.stored) << c.box;
  }
  dialogs_.ExpectAllUsed();
}

TEST_F(FormNotes, ClosingPromptYesWithoutTaxRowsRefusesAndStillCloses) {
  OpenNotes([&](frmFormNote& window) {
    Type(window, "note");
    // Two answers are queued: Yes to the closing question, then OK to the refusal that follows.
    dialogs_.AnswerMsgBox(ui::vbYes);
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.close();
    // The window is already unloaded inside the callback, so a refused save does not keep it open.
    EXPECT_FALSE(window.Loaded());
  });
  ExpectInformation("Cannot save now!");
  EXPECT_TRUE(StoredNotes().empty());
  dialogs_.ExpectAllUsed();
}

TEST_F(FormNotes, DeleteAsksUnlessTheBoxIsEmpty) {
  AddTaxRow();
  // An empty stored note, so the first Delete finds an empty box.
  StoreNote("");
  OpenNotes([&](frmFormNote& window) {
    dialogs_.AnswerMsgBox(ui::vbOK);
    // With an empty box, Delete reports "Nothing to delete" without asking, and the row stays.
    window.cmdDelete_Click();
    ExpectInformation("Nothing to delete");
    EXPECT_EQ(StoredNotes().size(), 1u);

    // A box of blanks is not empty for Delete, so it asks. No leaves both the row and the blanks
    // as they were.
    Type(window, "   ");
    dialogs_.AnswerMsgBox(ui::vbNo);
    window.cmdDelete_Click();
    EXPECT_EQ(StoredNotes().size(), 1u);
    EXPECT_EQ(Box(window), "   ");

    // Yes removes the row and empties the box.
    dialogs_.AnswerMsgBox(ui::vbYes);
    window.cmdDelete_Click();
    EXPECT_EQ(dialogs_.LastPrompt().text,
              "If you click yes you won't be able to undo this Delete Operation. Are you sure you want to delete "
              "these Notes ?");
    // The exact message box style value of the delete question is pinned here.
    EXPECT_EQ(dialogs_.LastPrompt().style, 324);
    EXPECT_EQ(dialogs_.LastPrompt().title, "Levrona");
    EXPECT_TRUE(StoredNotes().empty());
    EXPECT_EQ(Box(window), "");

    // A save after the delete adds the note again.
    Type(window, "again");
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdSave_Click();
    window.cmdClose_Click();
  });
  EXPECT_EQ(StoredNotes(), (std::vector<std::pair<std::string, std::string>>{{"Tax", "again"}}));
  dialogs_.ExpectAllUsed();
}

// Notes and tax rows of another year or period (earlier and later), agency or
// form stand ahead of the agency's own: the window neither shows nor
// changes them, and their rows do not let a note be saved.
TEST_F(FormNotes, NotesAndRowsOfOtherYearsPeriodsAndAgenciesAreLeftAlone) {
  StoreNote("ours");
  AddTaxRow();
  // own holds the agency's key cells for this test. Each entry names a table, these cells and the
  // cells that differ in the neighbour row.
  const fixtures::Cells own = {{"FISCAL_YEAR", Variant(2019)}, {"PERIOD_ID", Variant(2)},
                               {"SCHOOL_DISTRICT_ID", Variant(10610)}, {"FORM_NAME", Variant("Tax")}};
  // Builds a neighbour note whose text names the column that differs, e.g. "the note of another
  // FISCAL_YEAR", so the texts can be told apart and sorted.
  auto other = [](const char* column, const Variant& value) {
    return fixtures::Cells{{column, value}, {"FORM_NOTE", Variant(std::string("the note of another ") + column)}};
  };
  fixtures::AddNeighbours(*db_, {{"TORB_FORM_NOTES", own, other("FISCAL_YEAR", Variant(2018))},
                                 {"TORB_FORM_NOTES", own, other("FISCAL_YEAR", Variant(2020))},
                                 {"TORB_FORM_NOTES", own, other("PERIOD_ID", Variant(1))},
                                 {"TORB_FORM_NOTES", own, other("PERIOD_ID", Variant(3))},
                                 {"TORB_FORM_NOTES", own, other("SCHOOL_DISTRICT_ID", Variant(61001))},
                                 {"TORB_FORM_NOTES", own, other("FORM_NAME", Variant("TaxMisc"))},
                                 {"Tax", {{"FISCAL_YEAR", Variant(2019)}}, {{"FISCAL_YEAR", Variant(2018)}}},
                                 {"Tax", {{"FISCAL_YEAR", Variant(2019)}}, {{"FISCAL_YEAR", Variant(2020)}}},
                                 {"Tax", {{"FISCAL_YEAR", Variant(2019)}}, {{"PERIOD_ID", Variant(1)}}},
                                 {"Tax", {{"FISCAL_YEAR", Variant(2019)}, {"PERIOD_ID", Variant(2)}}, {{"PERIOD_ID", Variant(3)}}}});
  // The agency's tax note, the only one of its year and period on the tax form.
  auto TaxNote = [&]() -> std::optional<std::string> {
    std::optional<std::string> note;
    for (const auto& [form, text] : StoredNotes()) {
      if (form != "Tax") continue;
      // Fails if more than one row with form name "Tax" comes back for the agency's year and
      // period.
      EXPECT_FALSE(note) << "a second tax note";
      note = text;
    }
    return note;
  };
  auto neighbours = [&] {
    // Joins the neighbour notes in sorted order, so any change to one of them shows up as a
    // different string.
    return vb::TextOf(db_->Scalar(
        "SELECT group_concat(FORM_NOTE, '; ') FROM (SELECT FORM_NOTE FROM TORB_FORM_NOTES WHERE FORM_NOTE LIKE"
        " 'the note of another %' ORDER BY FORM_NOTE)"));
  };
  const std::string before = neighbours();
  // Six neighbour notes joined with "; " give five separators.
  ASSERT_EQ(std::count(before.begin(), before.end(), ';'), 5);

  // Without the agency's own tax row of the year and period, no note is saved.
  db_->Execute("DELETE FROM Tax WHERE FISCAL_YEAR = 2019 AND PERIOD_ID = 2");
  OpenNotes([&](frmFormNote& window) {
    EXPECT_EQ(Box(window), "ours");
    Type(window, "edited");
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdSave_Click();
    ExpectInformation("Cannot save now!");
    window.close();
  });
  AddTaxRow();
  OpenNotes([&](frmFormNote& window) {
    EXPECT_EQ(Box(window), "ours");
    Type(window, "edited");
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdSave_Click();
    EXPECT_EQ(TaxNote(), "edited");
    dialogs_.AnswerMsgBox(ui::vbYes);
    // Delete removes only the agency's own note. The comparison with before confirms that the
    // neighbours are untouched.
    window.cmdDelete_Click();
    window.cmdClose_Click();
  });
  EXPECT_EQ(TaxNote(), std::nullopt);
  EXPECT_EQ(neighbours(), before);

  // Without a note of its own the window shows none of the others, and a
  // save adds the agency's own.
  OpenNotes([&](frmFormNote& window) {
    EXPECT_EQ(Box(window), "");
    Type(window, "anew");
    dialogs_.AnswerMsgBox(ui::vbOK);
    window.cmdSave_Click();
    window.cmdClose_Click();
  });
  EXPECT_EQ(TaxNote(), "anew");
  EXPECT_EQ(neighbours(), before);
  dialogs_.ExpectAllUsed();
}

// No note is stored and there are no Tax rows.
TEST_F(FormNotes, DeleteBeforeAnyNoteClearsTheBoxWithoutAWord) {
  OpenNotes([&](frmFormNote& window) {
    Type(window, "draft");
    dialogs_.AnswerMsgBox(ui::vbYes);
    window.cmdDelete_Click();
    EXPECT_EQ(Box(window), "");
    // After Yes, the delete clears the box and shows no further message.
    EXPECT_EQ(dialogs_.Prompts().size(), 2u);  // the window and the question only
    window.close();                            // the baseline is "": nothing to ask
  });
  dialogs_.ExpectAllUsed();
}

TEST_F(FormNotes, PeriodOutsideOneToThreeIsBroughtInInTheOpenersObject) {
  // Each pair gives the period handed in and the period expected afterwards: 5 becomes 3, 0 and -2
  // become 1, and 2 stays 2.
  const std::pair<int, int> cases[] = {{5, 3}, {0, 1}, {-2, 1}, {2, 2}};
  for (const auto& [given, kept] : cases) {
    taxForm_.ReportPeriod = given;
    OpenNotes([](frmFormNote& window) { window.close(); });
    // The correction is written into the opener's own taxForm_, not into a copy.
    EXPECT_EQ(taxForm_.ReportPeriod, kept) << given;
  }
}

TEST_F(FormNotes, EachEntryScreenNeedsItsOwnDataBeforeANoteIsSaved) {
  // A data row of the agency's county and district, but of another school.
  const char* kOtherSchool = "6100103";
  struct Case {
    const char* formName;
    std::string dataRow;
    bool saved;
  };
  // The cases show that "tax", "TaxMisc" and "ATT_SD" accept a row of another school. "att_sd" and
  // "GATE" need school 0. The block-grant names look in ATTCSBGCOE, where school 0 counts and
  // another school does not.
  const Case cases[] = {
      {"tax", "INSERT INTO Tax (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
              "RES_SCHOOL_DISTRICT_ID) VALUES (2019, 2, 61, 10610, " + std::string(kOtherSchool) + ", 0, 0)", true},
      {"TaxMisc", "INSERT INTO TAXMISC (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, RES_COUNTY_ID, "
                  "RES_SCHOOL_DISTRICT_ID) VALUES (2019, 2, 61, 10610, " + std::string(kOtherSchool) + ", 0, 0)", true},
      {"ATT_SD", "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                 "VALUES (2019, 2, 61, 10610, " + std::string(kOtherSchool) + ")", true},
      // Spelled otherwise, the name falls under the school rule.
      {"att_sd", "INSERT INTO ATT_SD (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
                 "VALUES (2019, 2, 61, 10610, " + std::string(kOtherSchool) + ")", false},
      {"GATE", "INSERT INTO GATE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
               "VALUES (2019, 2, 61, 10610, " + std::string(kOtherSchool) + ")", false},
      {"GATE", "INSERT INTO GATE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID) "
               "VALUES (2019, 2, 61, 10610, 0)", true},
      // The block-grant screens look in their shared table, by school.
      {"AttCsEhs", "INSERT INTO ATTCSBGCOE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO) "
                   "VALUES (2019, 2, 61, 10610, 0, 43)", true},
      {"ATTCSSBC", "INSERT INTO ATTCSBGCOE (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO) "
                   "VALUES (2019, 2, 61, 10610, " + std::string(kOtherSchool) + ", 43)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.formName) + ": " + c.dataRow);
    // All notes and every checked data table are emptied so that each case sees only its own data
    // row.
    db_->Execute("DELETE FROM TORB_FORM_NOTES");
    for (const char* table : {"Tax", "TAXMISC", "ATT_SD", "GATE", "ATTCSBGCOE"}) db_->Execute(std::string("DELETE FROM ") + table);
    db_->Execute(c.dataRow);
    taxForm_.formname = c.formName;
    OpenNotes([&](frmFormNote& window) {
      Type(window, "note");
      dialogs_.AnswerMsgBox(ui::vbOK);
      window.cmdSave_Click();
      window.cmdClose_Click();
    });
    // Only the last prompt is checked, which is the save's message.
    EXPECT_EQ(dialogs_.LastPrompt().text, c.saved ? "Notes saved" : "Cannot save now!");
    EXPECT_EQ(StoredNotes().size(), c.saved ? 1u : 0u);
  }
  dialogs_.ExpectAllUsed();
}

}  // namespace
