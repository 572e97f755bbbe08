// The ASCII import window and File > Import > ASCII File: one run per
// "&Select File", the refusal of a bad file with the database unchanged,
// the status text of an accepted file, and the main window after closing.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <filesystem>
#include <fstream>
#include <memory>

#include "AsciiFixture.h"
#include "AsciiImportCommand.h"
#include "AsciiImportFixture.h"
#include "ScriptedSeams.h"
#include "frmImportAscii.h"
#include "frmMessageBox.h"
#include "modGlobals.h"
#include "ui/Dialogs.h"
#include "vb/Win1252.h"

namespace {

// Each test starts from AsciiImportTest's SetUp and then sets the logon globals to county 19,
// district 10199, year 2019, period 2 and user group 2. It then builds and loads a frmImportAscii,
// which TearDown destroys before the base tears down.
class AsciiImportWindow : public AsciiImportTest {
 protected:
  void SetUp() override {
    AsciiImportTest::SetUp();
    // The globals are set before the window is built and loaded, so whatever Load reads from them
    // already holds these values.
    clsGlobalParam& P = modGlobals::GlobalParam();
    P.CountyID = 19;
    P.DistrictID = 10199;
    P.ReportYear = 2019;
    P.ReportPeriod = 2;
    P.LogonUserGroup = 2;
    window_ = std::make_unique<frmImportAscii>();
    window_->Load();
  }
  void TearDown() override {
    // The window goes first, so it no longer exists when the base tears down what it set up.
    window_.reset();
    AsciiImportTest::TearDown();
  }
  // Writes lines (CR LF) into Import/<name> and answers its path.
  std::string Place(const std::vector<std::string>& lines, const std::string& name = "in.txt") {
    // The file always lands in the Import folder under the program folder, which is the folder the
    // Open dialog is expected to start in.
    const std::string path = (ProgramFolder() / "Import" / name).string();
    // Binary mode keeps each "\r\n" as exactly two bytes, with no newline translation.
    std::ofstream out(path, std::ios::binary);
    // Each line is converted with vb::ToWindows1252 and ended with CR LF. An empty vector gives an
    // empty file, which the "an empty file" case relies on.
    for (const std::string& line : lines) out << vb::ToWindows1252(line) << "\r\n";
    return path;
  }
  // Presses "&Select File", answering the Open dialog; answers the status
  // window's text when `status`.
  std::string Press(const std::optional<std::string>& path, bool status) {
    // The Open dialog's answer is queued before the click; std::nullopt stands for cancelling the
    // dialog.
    dialogs_.AnswerFile(path);
    // The shared_ptr lets the queued lambda write into the same string that Press returns. When
    // status is false nothing writes to it, and Press answers "".
    auto text = std::make_shared<std::string>();
    if (status)
      dialogs_.AnswerModal([text](QWidget& window) {
        *text = window.findChild<QPlainTextEdit*>("txtStatus")->toPlainText().toStdString();
        return 0;
      });
    // The tests read the answers right after this call, so the click is expected to run the whole
    // import, its dialogs included, before it returns.
    window_->cmdAction->click();
    return *text;
  }

  // The fixed time of 15:04:05 on 9 Dec 2019 appears in the status text as "Dec-09-2019
  // 15:04:05". Advance(60) later moves it to 15:05:05.
  ScriptedClock clock_{vb::Date{vb::DateSerial(2019, 12, 9).serial + vb::TimeSerial(15, 4, 5).serial}};
  std::unique_ptr<frmImportAscii> window_;
};

TEST_F(AsciiImportWindow, CancelShowsNothingAndAMissingPathSaysSo) {
  EXPECT_EQ(window_->windowTitle().toStdString(), "Importing ASCII Data");
  // Cancelling records one file request but shows no message and leaves the window enabled.
  Press(std::nullopt, false);
  EXPECT_TRUE(window_->isEnabled());
  ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs_.FileRequests()[0].filter, "Text (*.txt)|*.txt");
  EXPECT_EQ(dialogs_.FileRequests()[0].initialDir, (ProgramFolder() / "Import").string());
  EXPECT_TRUE(dialogs_.TakeMessages().empty());

  const std::string missing = (ProgramFolder() / "Import" / "gone.txt").string();
  // Exactly one message box is acknowledged in advance. The missing path must produce that one
  // message while still showing the path in txtFile.
  dialogs_.AcknowledgeMessages(1);
  Press(missing, false);
  EXPECT_EQ(dialogs_.TakeMessages(), std::vector<std::string>{"Import file is not available"});
  EXPECT_EQ(window_->txtFile->text().toStdString(), missing);
  EXPECT_TRUE(window_->isEnabled());
}

TEST_F(AsciiImportWindow, ARefusedFileShowsTheCriteriaMessageOnceAndChangesNothing) {
  const std::vector<std::string> good = TaxFile();
  // Replaces field f of the line after good[0] with WithField, leaving the rest of the good file
  // as it was.
  const auto field = [&](int f, const std::string& value) {
    std::vector<std::string> file = good;
    file[1] = WithField(file[1], f, value);
    return file;
  };
  const struct {
    const char* name;
    std::vector<std::string> file;
    const char* rule;
  } cases[] = {
      {"TaxType 2", field(8, "2"), "8 tax type"},
      {"a blank line", {good[0], "", good[1]}, "5.3 blank line"},
      {"a field too many", field(3, "Late roll, see note"), "5.4 field count"},
      {"an empty file", {}, "empty file"},
      {"a secondary table first", {"InfantFundingTransfer,x", good[1]}, "2 secondary table"},
      {"SCHOOL_DISTRICT_ID abc", field(4, "abc"), "error 13"},
      {"COUNTY_ID 20", field(3, "20"), "10 county"},
      {"a NUL in the explanation", field(28, std::string("Caf\0e", 5)), "5.3 NUL"},
      {"a line longer than any row", {good[0], good[1] + std::string(asciifile::kMaxLineBytes, ' ')}, "line length"},
  };
  // Every case is written under the default name in.txt, overwriting the previous case's file.
  for (const auto& c : cases) {
    const std::string path = Place(c.file);
    // The dump is taken before the press, so any row a refused file wrote would show as a
    // difference afterwards.
    const std::string before = Dump();
    dialogs_.AcknowledgeMessages(1);
    Press(path, false);
    const std::vector<std::string> messages = dialogs_.TakeMessages();
    ASSERT_EQ(messages.size(), 1u) << c.name;
    EXPECT_EQ(messages[0], asciiimport::ImportFailureMessage()) << c.name;
    // A prefix match lets the verdict's rule carry more text after the rule named in the case; the
    // full rule is printed on failure.
    EXPECT_TRUE(window_->LastVerdict().rule.starts_with(c.rule)) << c.name << ": " << window_->LastVerdict().rule;
    EXPECT_TRUE(window_->isEnabled()) << c.name;
    EXPECT_EQ(Dump(), before) << c.name;
  }
}

TEST_F(AsciiImportWindow, AnAcceptedFileIsCopiedAndEndsWithTheStatusTextTwiceInARow) {
  const std::string path = Place(TaxFile());
  // Only the time and the two counts vary between runs; Skipped is 0 in both.
  const auto expected = [&](const std::string& time, int copied, int overwritten) {
    return "Import Date & Time: Dec-09-2019  " + time + "\n\nASCII Data FileName: " + path +
           "\n\n\n\n\nImport Group: Property Tax\n\tNumber of Records Skipped     = 0\n"
           "\tNumber of Records Copied      = " + std::to_string(copied) +
           "\n\tNumber of Records Overwritten = " + std::to_string(overwritten) + "\n\n\nImport Operation Completed.";
  };
  // First run at 15:04:05: both rows copied, none overwritten.
  EXPECT_EQ(Press(path, true), expected("15:04:05", 2, 0));
  // Reads the table itself to show the rows arrived: Secured is 1500 for residence district 10199,
  // and two rows have a non-zero CERT_KEY.
  EXPECT_EQ(vb::CDbl(OpenDatabase()->Scalar("SELECT Secured FROM Tax WHERE RES_SCHOOL_DISTRICT_ID = 10199")), 1500);
  EXPECT_EQ(vb::CLng(OpenDatabase()->Scalar("SELECT COUNT(*) FROM Tax WHERE CERT_KEY <> 0")), 2);
  // The same file again: one question, answered Yes to All in the
  // four-button box.
  clock_.Advance(60);
  std::string question;
  dialogs_.AnswerModal([&](QWidget& window) {
    auto* box = qobject_cast<frmMessageBox*>(&window);
    // If the modal is not a frmMessageBox, the test fails and the modal is still answered with 0.
    if (!box) {
      ADD_FAILURE() << "no question";
      return 0;
    }
    question = box->windowTitle().toStdString() + " | " + box->lblMessage->text().toStdString();
    // Clicks every button whose Answers entry is 1.
    for (std::size_t i = 0; i < box->Answers.size(); ++i)
      if (box->Answers[i] == 1) box->cmdAction[i]->click();
    return 0;
  });
  // Second run: nothing copied and both rows overwritten, with the window left enabled and the
  // path still shown.
  EXPECT_EQ(Press(path, true), expected("15:05:05", 0, 2));
  EXPECT_TRUE(question.starts_with("Importing ASCII File - Property Tax | Record for  FISCAL_YEAR=2019")) << question;
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_EQ(window_->txtFile->text().toStdString(), path);
}

TEST_F(AsciiImportWindow, AFailedCopyChangesNothingAndSaysSo) {
  // A third row whose write the database refuses, after two written rows.
  Execute("INSERT INTO KRN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME,"
          " SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE) VALUES (2019, 19, 64745, 0, 'Elm County', 'Birch Valley', 3,"
          " 'OPEN');"
          "INSERT INTO LEA_FORMS_STATUS (FISCAL_YEAR, PERIOD_ID, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, FORM_NO,"
          " CERTIFICATE_NUMBER, NUM_RECORD, NUM_ERROR) VALUES (2019, 2, 19, 64733, 0, 29, 5, 1, 3);"
          "CREATE TRIGGER refuse BEFORE INSERT ON Tax WHEN NEW.RES_SCHOOL_DISTRICT_ID = 64745"
          " BEGIN SELECT RAISE(ABORT, 'the third row is refused'); END");
  // The appended row is the file's third line with field 7 set to 64745 and field 10 set to "Birch
  // Valley", matching the KRN_LEAS row inserted above. The trigger refuses only this row.
  std::vector<std::string> file = TaxFile();
  file.push_back(WithField(WithField(file[2], 7, "64745"), 10, "Birch Valley"));
  const std::string path = Place(file);
  const std::string before = Dump();
  dialogs_.AcknowledgeMessages(1);
  Press(path, false);
  const std::vector<std::string> messages = dialogs_.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  // The message starts with the fixed text and its CR LF, and it carries the database error raised
  // by the trigger.
  EXPECT_TRUE(messages[0].starts_with("The file could not be imported; nothing has been changed.\r\n")) << messages[0];
  EXPECT_NE(messages[0].find("the third row is refused"), std::string::npos) << messages[0];
  // An accepted verdict means the file passed its checks and the failure came during the write.
  // The unchanged dump then shows that the two rows written before it were not kept either.
  EXPECT_TRUE(window_->LastVerdict().accepted);
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_EQ(Dump(), before);
}

TEST_F(AsciiImportWindow, ALargeFileIsImportedInLittleMoreMemoryThanItsSize) {
  // 100,000 Tax lines of about 90 bytes: 1,000 open districts, each paying
  // tax to the first 100 of them.
  constexpr int kDistricts = 1000, kResidences = 100;
  // One multi-row INSERT adds districts 20000 to 20999 as open agencies, so every district and
  // residence the file names is listed.
  std::string directory = "INSERT INTO KRN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME,"
                          " SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE) VALUES ";
  // The comma goes only before tuples after the first, giving "(…),(…)".
  for (int d = 0; d < kDistricts; ++d)
    directory += std::string(d ? "," : "") + "(2019, 19, " + std::to_string(20000 + d) + ", 0, 'Elm County', 'D" +
                 std::to_string(d) + "', 3, 'OPEN')";
  Execute(directory);
  const std::string path = (ProgramFolder() / "Import" / "large.txt").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << TaxFile()[0] << "\r\n";
    // 1,000 districts times 100 residences gives 100,000 rows. Residence numbers run from 20000 to
    // 20099, and the numeric fields vary with d and r.
    for (int d = 0; d < kDistricts; ++d)
      for (int r = 0; r < kResidences; ++r)
        out << "Tax,2019,2,19," << 20000 + d << ",0,19," << 20000 + r << ",1,Elm County,D" << r << ",," << 1000 + r
            << ".25," << d << ",0,0,0,0,0,0,0,0," << 1000 + r + d << ",0,0,0,0,0,Apportioned as reported,0\r\n";
  }
  // The file's size on disk is the denominator of the memory ratio checked below.
  const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
  // The reading is taken just before the press, so the later reading minus this one is the growth
  // during the import.
  const long before = fixtures::PeakResidentBytes(true);
  const std::string status = Press(path, true);
  const double peak = static_cast<double>(fixtures::PeakResidentBytes() - before);
  // The exact status spacing, followed by 100000, confirms that every row was copied.
  EXPECT_NE(status.find("Number of Records Copied      = 100000"), std::string::npos) << status;
  // Holding every row as a row set took fourteen times the file.
  EXPECT_LT(peak / fileBytes, 4.0) << peak / (1 << 20) << " MB for a file of " << fileBytes / (1 << 20) << " MB";
}

TEST_F(AsciiImportWindow, AFileTooLargeForMemoryIsRefusedWithItsOwnMessageBeforeItIsRead) {
  // A file a gigabyte larger than the memory there is, of no disk space.
  const std::string path = (ProgramFolder() / "Import" / "large.txt").string();
  // The file holds only the first line of TaxFile before it is resized.
  std::ofstream(path, std::ios::binary) << TaxFile()[0] << "\r\n";
  // resize_file pads the file to AvailableMemory() plus 2^30 bytes (1,073,741,824), so only its
  // size, and not its contents, can trigger the refusal.
  std::filesystem::resize_file(path, asciifile::AvailableMemory() + (std::uintmax_t{1} << 30));
  const std::string before = Dump();
  dialogs_.AcknowledgeMessages(1);
  Press(path, false);
  const std::vector<std::string> messages = dialogs_.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  // The message opens with fixed text and names the file's size in MB before the fixed ending
  // checked next.
  EXPECT_TRUE(messages[0].starts_with("The file selected for import (")) << messages[0];
  EXPECT_NE(messages[0].find("MB) is too large to be read into the memory of this computer; nothing has been imported."),
            std::string::npos)
      << messages[0];
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_EQ(Dump(), before);
}

// --- The command ----------------------------------------------------------------------------

class AsciiImportCommandTest : public AsciiExportTest {
 protected:
  // The import command is installed after the base SetUp. TearDown removes it with nullptr before
  // the base tears down.
  void SetUp() override {
    AsciiExportTest::SetUp();
    AsciiImportCommand::Install();
  }
  void TearDown() override {
    frmMain::SetImportAsciiCommand(nullptr);
    AsciiExportTest::TearDown();
  }
};

TEST_F(AsciiImportCommandTest, AnotherCountyIsRefusedWithoutAWindow) {
  frmMain& w = OpenSelected({}, {});
  // The global CountyID is changed after the main window is open. The menu click must then show
  // only the county message and never open the import window.
  modGlobals::GlobalParam().CountyID = 20;
  dialogs_.AcknowledgeMessages(1);
  w.Menus().Click("mnuNew_ImportASCII");
  EXPECT_EQ(dialogs_.TakeMessages(),
            std::vector<std::string>{"Keep your Highlighted County to Logon County and try again."});
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

TEST_F(AsciiImportCommandTest, AfterTheWindowClosesTheListsAreRefreshedAndTheAgencyHighlighted) {
  frmMain& w = OpenSelected({}, {});
  // The agency list is placed at position 2 before the command, so the test can check that it is
  // restored after the refresh.
  w.dgLEA->DataSource()->AbsolutePosition(2);
  const std::size_t listed = ListedAgencies().size();
  // The handler runs while the import window is the modal, with the main window disabled. It
  // inserts a new open agency, so the refresh after closing must list one more agency.
  dialogs_.AnswerModal([&](QWidget& window) {
    EXPECT_NE(dynamic_cast<frmImportAscii*>(&window), nullptr);
    EXPECT_FALSE(w.isEnabled());
    Execute("INSERT INTO KRN_LEAS (FISCAL_YEAR, COUNTY_ID, SCHOOL_DISTRICT_ID, SCHOOL_ID, COUNTY_NAME,"
            " SCHOOL_DISTRICT_NAME, LEA_TYPE, STAT_TYPE) VALUES (2019, 19, 64799, 0, 'Elm County', 'Yew', 2, 'OPEN')");
    return 0;
  });
  w.Menus().Click("mnuNew_ImportASCII");
  EXPECT_EQ(ListedAgencies().size(), listed + 1);
  EXPECT_TRUE(w.isEnabled());
  // After the refresh the list is back at position 2, with view row 1 selected. The forms grid and
  // the first selection button are left disabled.
  EXPECT_EQ(w.dgLEA->DataSource()->AbsolutePosition(), 2);
  EXPECT_TRUE(w.dgLEA->selectionModel()->isRowSelected(1, {}));
  EXPECT_FALSE(w.dgForms->isEnabled());
  EXPECT_FALSE(w.cmdSelection[0]->isEnabled());
}

}  // namespace
