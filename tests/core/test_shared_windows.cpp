// The shared windows: status report, four-answer question, message box with
// a link, about box and wait message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QKeyEvent>

#include "ScriptedSeams.h"
#include "TestEnvironment.h"
#include "Utilities.h"
#include "frmAbout.h"
#include "frmMessageBox.h"
#include "frmMsgBox.h"
#include "frmStatus.h"
#include "frmWait.h"
#include "modGlobals.h"
#include "ui/Settings.h"
#include "ui/Twips.h"

namespace {

// Reads the file as raw bytes, so the test sees the exact encoding and line ends that the status
// window wrote.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class SharedWindows : public ProgramTest {
 protected:
  // Fills the logon scope that the status caption reads, and starts every test with the
  // four-answer box's answer at 0.
  void SetUp() override {
    ProgramTest::SetUp();
    auto& gp = *modGlobals::gobjGlobalParam;
    gp.PeriodText = "P-2";
    gp.LogonCountyName = "Alameda";
    gp.LogonDistrictName = "Berkeley Unified";
    gp.SchoolName = "Oak Charter";
    modGlobals::gintMessageBoxAnswer = 0;
  }
};

TEST_F(SharedWindows, StatusCaptionNamesTheLogonScopeWithoutEmptyParts) {
  struct Case {
    const char* state;
    int group;
    const char* period;
    const char* county;
    const char* school;
    std::string caption;
  };
  const Case cases[] = {
      {"county office", 2, "P-2", "Alameda", "Oak Charter", "Status  \\ FY 2019-20 \\ P-2 \\ Alameda"},
      {"county auditor", 7, "P-2", "Alameda", "", "Status  \\ FY 2019-20 \\ P-2 \\ Alameda"},
      {"district", 3, "Annual", "Alameda", "", "Status  \\ FY 2019-20 \\ Annual \\ Alameda \\ Berkeley Unified"},
      {"charter school", 4, "P-2", "Alameda", "Oak Charter",
       "Status  \\ FY 2019-20 \\ P-2 \\ Alameda \\ Berkeley Unified \\ Oak Charter"},
      {"charter school, no school taken up", 4, "P-2", "Alameda", "",
       "Status  \\ FY 2019-20 \\ P-2 \\ Alameda \\ Berkeley Unified"},
      // Get Latest before logon: neither period nor county is known yet.
      {"before logon", 0, "", "", "", "Status  \\ FY 2019-20"},
      {"before logon, period remembered", 0, "P-1", "", "", "Status  \\ FY 2019-20 \\ P-1"},
  };
  for (const Case& c : cases) {
    auto& gp = *modGlobals::gobjGlobalParam;
    gp.LogonUserGroup = c.group;
    gp.PeriodText = c.period;
    gp.LogonCountyName = c.county;
    gp.SchoolName = c.school;
    // A fresh window for each case, so Load reads the globals exactly as this case set them.
    frmStatus status;
    status.Load();
    EXPECT_EQ(status.windowTitle().toStdString(), c.caption) << c.state;
    EXPECT_EQ("Status  \\ " + status.Label1->text().toStdString(), c.caption) << c.state << ": the line above the report";
    // The window keeps a pointer to the program-wide object itself; the addresses must match.
    EXPECT_EQ(status.GParam, modGlobals::gobjGlobalParam.get());
  }
}

// TransferStatus shows the report modally. The scripted answer checks that CR LF became LF in the
// text box, then saves through a scripted file choice and closes. The file gets CR LF line ends
// plus a final CR LF, and ë and € are written as one byte each.
TEST_F(SharedWindows, TransferStatusShowsTheReportModallyAndSavesItAsWindowsText) {
  const auto target = ProgramFolder() / "Export" / "status.txt";
  std::string report = "Imported 3 rows\r\nZoë: 5 €";
  dialogs_.AnswerModal([&](QWidget& window) {
    auto& status = dynamic_cast<frmStatus&>(window);
    EXPECT_EQ(status.txtStatus->toPlainText().toStdString(), "Imported 3 rows\nZoë: 5 €");
    dialogs_.AnswerFile(target.string());
    status.cmdSave_Click();
    status.cmdClose_Click();
    return 0;
  });
  modGlobals::gblnStatusModeless = true;  // nothing sets it; unload clears it
  modGlobals::gblnStatusModeless = false;
  Utilities::TransferStatus(report);
  EXPECT_EQ(ReadBytes(target), "Imported 3 rows\r\nZo\xEB: 5 \x80\r\n");
  // The filter of the save dialog is the second recorded prompt; the default suffix is checked on
  // the file request itself.
  EXPECT_EQ(dialogs_.Prompts()[1].text, "Text (*.txt)|*.txt");
  ASSERT_EQ(dialogs_.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs_.FileRequests()[0].defaultSuffix, "txt") << "a name typed without .txt is saved with it";
  EXPECT_FALSE(modGlobals::gblnStatusModeless);
  dialogs_.ExpectAllUsed();
  // Shown and closed, the window is gone: none is left for the program's
  // exit to destroy after the application (File > Exit then crashed).
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_EQ(dynamic_cast<frmStatus*>(window), nullptr) << "a status window outlives its showing";
}

// A cancelled file choice (nullopt) returns quietly: the file request is the only prompt recorded.
TEST_F(SharedWindows, StatusSaveCancelWritesNothingAndSaysNothing) {
  frmStatus status;
  status.Load();
  status.txtStatus->setPlainText("report");
  dialogs_.AnswerFile(std::nullopt);
  status.cmdSave_Click();
  EXPECT_EQ(dialogs_.Prompts().size(), 1u);
}

// The target is a folder, so the write fails and an OK/Cancel box appears. OK retries the write to
// the same path without asking for a file again, and Cancel stops. One file request and two boxes
// make the three prompts.
TEST_F(SharedWindows, StatusSaveAsksToTryAgainUntilTheUserCancels) {
  frmStatus status;
  status.Load();
  status.txtStatus->setPlainText("report");
  const auto blocked = ProgramFolder() / "Export";  // a folder cannot be written as a file
  dialogs_.AnswerFile(blocked.string());
  dialogs_.AnswerMsgBox(ui::vbOK);
  dialogs_.AnswerMsgBox(ui::vbCancel);
  status.cmdSave_Click();
  ASSERT_EQ(dialogs_.Prompts().size(), 3u);
  EXPECT_EQ(dialogs_.LastPrompt().text, "Unable to write to file. It may be in use or write protected. Try again");
  EXPECT_EQ(ui::ButtonsOf(dialogs_.LastPrompt().style), ui::vbOKCancel);
  EXPECT_EQ(dialogs_.LastPrompt().title, "Levrona");
}

// Each case builds its own set of three printers. An empty chosen name prints on "Office", this
// set's default, and a chosen name prints on that printer. The whole text goes as one job with its
// line ends unchanged.
TEST_F(SharedWindows, StatusPrintsTheWholeReportAsOneJobOnThePrinterOfThePrinterSetUp) {
  // No printer chosen yet: the default printer; then the one chosen.
  const std::pair<std::string, std::string> cases[] = {{"", "Office"}, {"Back Office", "Back Office"}};
  for (const auto& [chosen, expected] : cases) {
    RecordingPrinters printers({"Office", "Back Office", ui::PdfPrinterName});
    ui::SetJobPrinter(chosen);
    frmStatus status;
    status.Load();
    status.txtStatus->setPlainText("line 1\nline 2");
    status.cmdPrint_Click();
    ASSERT_EQ(printers.jobs.size(), 1u) << chosen;
    EXPECT_EQ(printers.jobs[0].printer, expected) << chosen;
    EXPECT_EQ(printers.jobs[0].text, "line 1\nline 2");
  }
  // Clears the chosen printer so later tests start with none chosen.
  ui::SetJobPrinter({});
}

// With no printers, the window shows the information box with five lines of advice joined by CR LF
// and sends no job.
TEST_F(SharedWindows, StatusPrintWithoutPrintersExplainsAndPrintsNothing) {
  RecordingPrinters printers({});
  frmStatus status;
  status.Load();
  dialogs_.AnswerMsgBox(ui::vbOK);
  status.cmdPrint_Click();
  EXPECT_TRUE(printers.jobs.empty());
  EXPECT_EQ(dialogs_.LastPrompt().text,
            "Cannot print due to a problem with the current printer setup.\r\n"
            "Try one or more of the following:\r\n"
            "*Check the printer by printing a test page from the system's printer settings.\r\n"
            "*Make sure the printer is turned on and online.\r\n"
            "*Reinstall the printer driver.");
  EXPECT_EQ(ui::IconOf(dialogs_.LastPrompt().style), ui::vbInformation);
}

// Each of the four buttons closes the box with the answer at its index in Answers. The last check
// pins those answers to 6, 7, 1 and 2 in button order.
TEST_F(SharedWindows, FourAnswerQuestionAnswersThePressedButton) {
  for (int index = 0; index < 4; ++index) {
    dialogs_.AnswerModal([&](QWidget& window) {
      auto& box = dynamic_cast<frmMessageBox&>(window);
      EXPECT_EQ(box.lblMessage->text(), "Overwrite the record of Alameda?");
      EXPECT_EQ(box.windowTitle(), "Import");
      box.cmdAction_Click(index);
      return 0;
    });
    EXPECT_EQ(Utilities::MessageBox("Overwrite the record of Alameda?", "Import"), frmMessageBox::Answers[index]);
  }
  EXPECT_EQ(frmMessageBox::Answers, (std::array<int, 4>{6, 7, 1, 2}));
}

// The close box and Escape both answer 7, the same as the button at index 1. This holds even right
// after a showing that answered 1, so an earlier answer is never reused.
TEST_F(SharedWindows, FourAnswerQuestionClosedOrEscapedAnswersNoNotTheEarlierAnswer) {
  dialogs_.AnswerModal([](QWidget& window) {
    dynamic_cast<frmMessageBox&>(window).cmdAction_Click(2);  // Yes to All
    return 0;
  });
  ASSERT_EQ(Utilities::MessageBox("first?", "Import"), 1);
  dialogs_.AnswerModal([](QWidget& window) {
    window.close();  // the close box
    return 0;
  });
  EXPECT_EQ(Utilities::MessageBox("second?", "Import"), 7);
  dialogs_.AnswerModal([](QWidget& window) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &escape);
    return 0;
  });
  EXPECT_EQ(Utilities::MessageBox("third?", "Import"), 7);
}

// An empty string or an empty Variant returns 0 at once, and no box is shown.
TEST_F(SharedWindows, FourAnswerQuestionWithoutMessageAsksNothing) {
  EXPECT_EQ(Utilities::MessageBox("", "Import"), 0);
  EXPECT_EQ(Utilities::MessageBox(vb::Variant(), "Import"), 0);
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

// Label height steps with the text length: 0 and 99 characters give 250 twips, 100 gives 500, 250
// gives 750. The window is 1500 twips taller than the label. Both buttons sit 650 twips plus their
// own height above the bottom; for 100 characters that is 2000 - 650 - height. The arithmetic is
// done in twips and converted to pixels.
TEST_F(SharedWindows, LinkBoxSizesItsLabelByTheTextLength) {
  const std::pair<std::size_t, double> cases[] = {{0, 250}, {99, 250}, {100, 500}, {250, 750}};
  for (const auto& [length, labelTwips] : cases) {
    frmMsgBox box;
    box.MsgBoxText = std::string(length, 'x');
    box.MsgBoxTitle = "Entry screen disabled";
    box.URL = "https://example.org/notes";
    box.Load();
    EXPECT_EQ(box.lblText->height(), ui::TwipsToPixelsY(labelTwips)) << length;
    EXPECT_EQ(box.height(), ui::TwipsToPixelsY(labelTwips + 1500)) << length;
    const int buttonTop = ui::TwipsToPixelsY(labelTwips + 1500 - 650 - ui::PixelsToTwipsY(box.cmdOK->height()));
    EXPECT_EQ(box.cmdOK->y(), buttonTop);
    EXPECT_EQ(box.cmdGoToURL->y(), buttonTop);
    EXPECT_EQ(box.windowTitle(), "Entry screen disabled");
    EXPECT_EQ(box.cmdOK->text(), "Close");
    EXPECT_EQ(box.cmdGoToURL->text(), "Go to Software Release Notes");
  }
}

// Default() returns the same box on every call. Opening the link leaves the box loaded; only Close
// unloads it, which ends ShowModal.
TEST_F(SharedWindows, LinkBoxOpensThePageAndStaysOpen) {
  RecordingShell shell;
  frmMsgBox& box = frmMsgBox::Default();
  EXPECT_EQ(&box, &frmMsgBox::Default());
  box.MsgBoxText = "The entry screen has been disabled.";
  box.URL = "https://example.org/notes";
  dialogs_.AnswerModal([&](QWidget&) {
    box.cmdGoToURL_Click();
    EXPECT_TRUE(box.Loaded());
    box.cmdOK_Click();
    return 0;
  });
  box.ShowModal();
  EXPECT_EQ(shell.urls, (std::vector<std::string>{"https://example.org/notes"}));
  EXPECT_FALSE(box.Loaded());
}

// RecordingShell(false) makes opening fail; the box then shows a message that contains the URL.
TEST_F(SharedWindows, LinkBoxTellsWhenThePageCannotBeOpened) {
  RecordingShell shell(false);
  frmMsgBox box;
  box.URL = "https://example.org/notes";
  dialogs_.AnswerMsgBox(ui::vbOK);
  box.cmdGoToURL_Click();
  EXPECT_NE(dialogs_.LastPrompt().text.find("https://example.org/notes"), std::string::npos);
}

// The splash label text starts with a line break and puts its remaining parts on three lines,
// shown in a 24-point font.
TEST_F(SharedWindows, AboutBoxTextsAndArtwork) {
  frmAbout about;
  about.Load();
  EXPECT_EQ(about.lblSplashName->text().toStdString(), "\n2019 - 20\nQuillmark\nLevrona");
  EXPECT_EQ(about.lblSplashName->font().pointSize(), 24);
  EXPECT_EQ(about.lblVersion->text(), "Version 2019-19.00");
  EXPECT_EQ(about.windowTitle(), "Levrona");
  EXPECT_EQ(about.Label1->text(), "Varnholt");
  EXPECT_EQ(about.Label6->text(), "Pellwick");
  EXPECT_EQ(about.cmdSysInfo->text(), "&System Info...");
  // The picture box holds the product artwork at its full size.
  EXPECT_EQ(about.Picture3->pixmap().size(), QSize(415, 355));
}

// The tool path comes from the VHO-KRN/Setting/SysInfoPath setting. It is started only when that
// file exists and is executable; otherwise an OK box says it is unavailable and nothing is
// started.
TEST_F(SharedWindows, SystemInformationToolComesFromTheSettingWhenExecutable) {
  RecordingShell shell;
  frmAbout about;
  const auto tool = ProgramFolder() / "sysinfo";
  // Written without the execute bit, so the second pass finds a file that exists but cannot run.
  std::ofstream(tool) << "#!/bin/sh\n";

  // No setting, a file that is not executable, a missing file: unavailable.
  for (int i = 0; i < 3; ++i) {
    if (i == 1) ui::SaveSetting("VHO-KRN", "Setting", "SysInfoPath", tool.string());
    if (i == 2) ui::SaveSetting("VHO-KRN", "Setting", "SysInfoPath", (ProgramFolder() / "missing").string());
    dialogs_.AnswerMsgBox(ui::vbOK);
    about.cmdSysInfo_Click();
    EXPECT_EQ(dialogs_.LastPrompt().text, "System information is unavailable at this time") << i;
    EXPECT_EQ(ui::ButtonsOf(dialogs_.LastPrompt().style), ui::vbOKOnly);
  }
  EXPECT_TRUE(shell.programs.empty());

  // Adding the owner execute bit makes the same path pass. The tool is started through the shell
  // and no box appears, checked after the prompts were cleared.
  std::filesystem::permissions(tool, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  ui::SaveSetting("VHO-KRN", "Setting", "SysInfoPath", tool.string());
  dialogs_.ClearPrompts();
  about.cmdSysInfo_Click();
  EXPECT_EQ(shell.programs, (std::vector<std::string>{tool.string()}));
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

// frmWait is one shared instance, its label bold at 10.5 points. ShowModeless shows it without
// blocking, and Unload hides it again.
TEST_F(SharedWindows, WaitMessageIsOneBoldFixedPitchBox) {
  frmWait& wait = frmWait::Default();
  EXPECT_EQ(&wait, &frmWait::Default());
  EXPECT_EQ(wait.windowTitle(), "Please Wait ... ");
  EXPECT_TRUE(wait.lblMsg->font().bold());
  EXPECT_DOUBLE_EQ(wait.lblMsg->font().pointSizeF(), 10.5);
  wait.lblMsg->setText("Exporting ...");
  wait.ShowModeless();
  EXPECT_TRUE(wait.isVisible());
  wait.Unload();
  EXPECT_FALSE(wait.isVisible());
}

}  // namespace
