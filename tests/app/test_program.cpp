// The program's own road (levbook::Run, as its main runs it), offscreen in
// a child process with scripted dialogs: a logon as a county office user, a
// status report, and the way out the user takes. The process must end with
// the status the program gives: every window, the status report kept for
// later among them, is gone before Qt shuts down, so nothing is left for
// the exit handlers to destroy.

#include <gtest/gtest.h>

#include <QTimer>
#include <cstdlib>
#include <string>

#include "Program.h"
#include "StartupFixture.h"
#include "Utilities.h"
#include "clsMyAdoUtils.h"
#include "frmLogon.h"
#include "frmMain.h"
#include "modGlobals.h"
#include "ui/Form.h"

namespace {

// Exit statuses of a child whose script went wrong (a session that never
// ends would hang in the event loop).
constexpr int kNoMainWindow = 90;
constexpr int kNoLogonWindow = 91;
constexpr int kStuck = 92;
constexpr int kRunReturned = 93;  // every way out here ends the program in End

// The user's way out once the main window shows a status report.
struct WayOut {
  const char* name;
  bool modeless;  // the status report shown modeless, still open
  void (*leave)(frmMain&);
};

const WayOut kWaysOut[] = {
    {"FileExit", false, [](frmMain& main) { main.Menus().Click("mnuNew_Exit"); }},
    {"FileExitWithTheReportOpen", true, [](frmMain& main) { main.Menus().Click("mnuNew_Exit"); }},
    {"LogoutThenTheLogonWindowsExit", false,
     [](frmMain& main) {
       main.Menus().Click("mnuNew_Logout");
       auto* logon = qobject_cast<frmLogon*>(ui::FindForm("frmLogon"));
       if (!logon) std::_Exit(kNoLogonWindow);
       logon->cmdExit_Click();
     }},
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class ProgramEndTest : public StartupTest, public ::testing::WithParamInterface<WayOut> {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The start procedure makes the program-wide objects itself.
    modGlobals::gobjAdoUtils.reset();
    modGlobals::gobjGlobalParam.reset();
    AddContact({"Avery Lindqvist", 2, 61, 10610, 0});
  }

  // The child's whole session; it ends only by ending the process.
  void Session(const WayOut& way) {
    QTimer::singleShot(60 * 1000, [] { std::_Exit(kStuck); });
    dialogs_.AnswerModal([&](QWidget& window) {
      auto* logon = qobject_cast<frmLogon*>(&window);
      if (!logon) return 0;
      LogOn(*logon, "Avery Lindqvist");
      // Once the start procedure has handed over to the event loop.
      QTimer::singleShot(0, [&] {
        auto* main = qobject_cast<frmMain*>(ui::FindForm("frmMain"));
        if (!main) std::_Exit(kNoMainWindow);
        modGlobals::gblnStatusModeless = way.modeless;
        if (!way.modeless) dialogs_.AnswerModal([](QWidget&) { return 0; });  // the report, read and closed
        std::string report = "Export Date & Time: Dec-11-2026  22:24:26\r\n\r\nExport Operation Completed.";
        Utilities::TransferStatus(report);
        way.leave(*main);
      });
      return 0;
    });
    levbook::Run();
    std::_Exit(kRunReturned);
  }
};

TEST_P(ProgramEndTest, EndsWithStatusZero) {
  EXPECT_EXIT(Session(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ProgramEndTest, ::testing::ValuesIn(kWaysOut),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
