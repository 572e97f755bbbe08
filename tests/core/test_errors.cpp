// The error report, the guard that trapping procedures run their steps
// under, and the crash trap.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "vb/End.h"
#include "zelCommon.h"
#include "zelErrHandler.h"

namespace {

constexpr int kExceptionBoxStyle = 0x40032;

// ReportText builds six labelled lines in a fixed order, joined by CR LF, with no line end after
// the version. An empty description still keeps its label, and a negative error number prints with
// its sign, as the second case shows.
TEST(ErrorReport, TextHasTheSixLinesJoinedByCrLf) {
  EXPECT_EQ(zelErrHandler::ReportText(6, "Overflow", "Levrona", "clsDataAccess", "GetRecordset"),
            "Error No: 6\r\nDescription: Overflow\r\nProject: Levrona\r\nSource: clsDataAccess\r\n"
            "Procedure: GetRecordset\r\nVersion: 19.00");
  EXPECT_EQ(zelErrHandler::ReportText(-2147217900, "", "Levrona", "m", "p"),
            "Error No: -2147217900\r\nDescription: \r\nProject: Levrona\r\nSource: m\r\nProcedure: p\r\n"
            "Version: 19.00");
}

// ReportError shows the report in a message box and returns the user's answer, here the scripted
// Ignore. The last argument (120) does not appear in the box, whose text equals ReportText of the
// other five values.
TEST(ErrorReport, BoxIsTheTopmostWarningTitledExceptionWithAbortFirstAndDefault) {
  ScriptedDialogs dialogs;
  // Only the answer is scripted; the recorded prompt is then read back to check its title, text
  // and style.
  dialogs.AnswerMsgBox(ui::vbIgnore);
  EXPECT_EQ(zelErrHandler::ReportError(13, "Type mismatch", "Levrona", "modCOE", "SetValuesInRs", 120), ui::vbIgnore);
  const RecordedPrompt& box = dialogs.LastPrompt();
  EXPECT_EQ(box.kind, "MsgBox");
  EXPECT_EQ(box.title, "Exception");
  EXPECT_EQ(box.text, zelErrHandler::ReportText(13, "Type mismatch", "Levrona", "modCOE", "SetValuesInRs"));
  // The whole style word must match; the next three checks split it through the ui helpers into
  // buttons, icon and default answer, so a change shows which part moved.
  EXPECT_EQ(box.style, kExceptionBoxStyle);
  EXPECT_EQ(ui::ButtonsOf(box.style), ui::vbAbortRetryIgnore);
  EXPECT_EQ(ui::IconOf(box.style), ui::vbExclamation);
  EXPECT_EQ(ui::DefaultAnswer(box.style), ui::vbAbort);  // Enter chooses Abort
}

// A procedure of three steps whose second step fails `failures` times.
class ThreeSteps : public ProgramTest {
 protected:
  // Runs the three steps under one Trap with the given mode, then copies the trap's state into
  // fields for the tests to check. The answer to the failure box decides whether later steps run.
  void Run(Trap::Mode mode = Trap::Mode::Report) {
    Trap trap("modTest", "ThreeSteps", mode);
    trap([&] { ran.push_back(1); });
    trap([&] {
      ran.push_back(2);
      // Post-decrement tests the count before lowering it, so with failures = 3 step 2 raises on
      // its first three attempts and succeeds on the fourth.
      if (failures-- > 0) vb::Raise(vb::err::DivisionByZero);
    });
    trap([&] { ran.push_back(3); });
    left = trap.Left();
    failed = trap.Failed();
    number = trap.ErrorNumber();
  }
  // One failure by default: step 2 raises once, then succeeds if it is run again.
  int failures = 1;
  std::vector<int> ran;
  bool left = false;
  bool failed = false;
  long number = 0;
};

// With Ignore, the failed step is not rerun and step 3 still runs. The trap keeps the failure and
// its number (11, with the description "Division by zero" in the report) but does not count as
// left.
TEST_F(ThreeSteps, IgnoreGoesOnWithTheNextStep) {
  dialogs_.AnswerMsgBox(ui::vbIgnore);
  Run();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(failed);
  EXPECT_FALSE(left);
  EXPECT_EQ(number, 11);
  EXPECT_EQ(dialogs_.LastPrompt().text,
            zelErrHandler::ReportText(11, "Division by zero", "Levrona", "modTest", "ThreeSteps"));
}

// Three Retry answers meet three failures: step 2 runs four times, with one box after each
// failure. ExpectAllUsed confirms that no scripted answer is left over.
TEST_F(ThreeSteps, RetryRunsTheFailedStepAgainUntilItSucceeds) {
  failures = 3;
  for (int i = 0; i < 3; ++i) dialogs_.AnswerMsgBox(ui::vbRetry);
  Run();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 2, 2, 2, 3}));
  EXPECT_EQ(dialogs_.Prompts().size(), 3u);  // the same box after each failed attempt
  dialogs_.ExpectAllUsed();
}

// Abort throws vb::ProgramEnded out of the trap, so step 3 never runs and Run never reaches the
// lines that copy the trap's state.
TEST_F(ThreeSteps, AbortEndsTheProgramAtOnce) {
  dialogs_.AnswerMsgBox(ui::vbAbort);
  EXPECT_THROW(Run(), vb::ProgramEnded);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// An answer that is neither Ignore, Retry nor Abort (here Cancel) skips the remaining steps and
// marks the trap as left.
TEST_F(ThreeSteps, AnyOtherAnswerLeavesTheProcedure) {
  dialogs_.AnswerMsgBox(ui::vbCancel);
  Run();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(left);
}

// Silent mode records the failure and goes on with the next step as Ignore would, but shows no
// box.
TEST_F(ThreeSteps, SilentModePassesOverTheFailureWithoutABox) {
  Run(Trap::Mode::Silent);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(failed);
  EXPECT_TRUE(dialogs_.Prompts().empty());
}

// Each failing step shows its own box, hence the two Ignore answers. A std::runtime_error becomes
// vb::err::Exception with its what() text as the description; std::bad_alloc becomes
// vb::err::OutOfMemory.
TEST_F(ThreeSteps, FailuresOtherThanRunTimeErrorsAreReportedToo) {
  dialogs_.AnswerMsgBox(ui::vbIgnore);
  dialogs_.AnswerMsgBox(ui::vbIgnore);
  Trap trap("modTest", "Other");
  trap([] { throw std::runtime_error("disk gone"); });
  EXPECT_EQ(trap.ErrorNumber(), vb::err::Exception);
  EXPECT_EQ(trap.ErrorDescription(), "disk gone");
  trap([] { throw std::bad_alloc(); });
  EXPECT_EQ(trap.ErrorNumber(), vb::err::OutOfMemory);
}

// ExceptionDescription maps each code of its table to its text; any other code, zero included,
// gives "Unknown Exception".
TEST(CrashTrap, ExceptionDescriptions) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0x80000001u, "Exception: Guard Page"},
      {0xC0000005u, "Exception: Access Violation"},
      {0xC000001Du, "Exception: Illegal Instruction"},
      {0xC0000094u, "Exception: Integer Divide By Zero"},
      {0xC00000FDu, "Exception: Stack Overflow"},
      {0xC000013Au, "Exception: Control C Exit"},
      {0xC0000007u, "Unknown Exception"},
      {0u, "Unknown Exception"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(zelCommon::ExceptionDescription(code), text) << std::hex << code;
}

// ExceptionCodeOfSignal turns a signal, its si_code and an overflow flag into a code that
// ExceptionDescription knows. SIGSEGV reads as an access violation unless the flag makes it a
// stack overflow, and SIGABRT maps to no entry, so it reads as unknown.
TEST(CrashTrap, SignalsStandForTheExceptionsOfTheTable) {
  struct Case {
    int signal;
    int code;
    bool overflow;
    const char* text;
  } cases[] = {
      {SIGSEGV, SEGV_MAPERR, false, "Exception: Access Violation"},
      {SIGSEGV, SEGV_MAPERR, true, "Exception: Stack Overflow"},
      {SIGFPE, FPE_INTDIV, false, "Exception: Integer Divide By Zero"},
      {SIGFPE, FPE_FLTDIV, false, "Exception: Float Divide By Zero"},
      {SIGFPE, FPE_FLTINV, false, "Exception: Float Invalid Operation"},
      {SIGILL, ILL_ILLOPC, false, "Exception: Illegal Instruction"},
      {SIGILL, ILL_PRVOPC, false, "Exception: Priv Instruction"},
      {SIGBUS, BUS_ADRALN, false, "Exception: Datatype Misalignment"},
      {SIGBUS, BUS_ADRERR, false, "Exception: In Page Error"},
      {SIGABRT, 0, false, "Unknown Exception"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zelCommon::ExceptionDescription(zelCommon::ExceptionCodeOfSignal(c.signal, c.code, c.overflow)), c.text)
        << c.signal << "/" << c.code;
}

// Builds the report that the crash trap writes to standard error, as a regular expression. Lines
// end with a bare LF, the dot of the version is escaped, and number, source and procedure stay the
// same for every fault.
std::string StandardErrorPattern(const std::string& description) {
  return "Error No: 65535\nDescription: " + description +
         "\nProject: Levrona\nSource: zelCommon\nProcedure: zelExceptionFilter\nVersion: 19\\.00\n";
}

// volatile makes each read happen at run time, so the division and the store through nowhere
// really fault when the test runs.
volatile int zero = 0;
volatile int* volatile nowhere = nullptr;

// Read at every level, so the recursion has no visible end and keeps going until the stack runs
// out.
volatile bool deeper = true;

// Each level keeps a 1 KiB volatile array and adds to the result after the inner call returns. The
// call is therefore not a tail call, and every level keeps its own frame until the stack
// overflows.
int Recurse(int depth) {
  volatile char filler[1024];
  filler[0] = static_cast<char>(depth);
  return deeper ? Recurse(depth + 1) + filler[0] : 0;
}

// Faults when it is destroyed, once armed. Made before every other static
// object of the test program (and of the program's libraries linked into
// it), so destroyed after all of them, as the exit handlers end the process.
struct FaultAtTheVeryEnd {
  bool armed = false;
  ~FaultAtTheVeryEnd() {
    if (armed) *nowhere = 1;
  }
};
// 101 is the lowest priority that GCC allows user code to give init_priority, which places this
// object ahead of objects without a priority.
FaultAtTheVeryEnd faultAtTheVeryEnd __attribute__((init_priority(101)));

class CrashTrapDeathTest : public ::testing::Test {
 protected:
  // The threadsafe style re-runs the test binary for each death test's child, so zelInitialize
  // installs the trap in a process that runs only that test.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The trap prints the report and ends the process with exit status 128 plus the signal number,
// rather than dying from the signal, as ExitedWithCode requires.
TEST_F(CrashTrapDeathTest, AccessViolationPrintsTheReportAndEnds) {
  EXPECT_EXIT(
      {
        zelCommon::zelInitialize();
        *nowhere = 1;
      },
      ::testing::ExitedWithCode(128 + SIGSEGV), StandardErrorPattern("Exception: Access Violation"));
}

// std::exit runs the exit handlers and static destructors, and the armed object faults in the last
// of them. The trap must still print the same report when no other static object is alive.
TEST_F(CrashTrapDeathTest, AFaultAfterTheStaticObjectsWereDestroyedIsReportedInTheSameWords) {
  EXPECT_EXIT(
      {
        zelCommon::zelInitialize();
        faultAtTheVeryEnd.armed = true;
        std::exit(0);
      },
      ::testing::ExitedWithCode(128 + SIGSEGV), StandardErrorPattern("Exception: Access Violation"));
}

// Integer division by zero raises SIGFPE with FPE_INTDIV, which maps to the integer divide text.
TEST_F(CrashTrapDeathTest, IntegerDivisionByZeroPrintsTheReportAndEnds) {
  EXPECT_EXIT(
      {
        zelCommon::zelInitialize();
        volatile int quotient = 10 / zero;
        (void)quotient;
      },
      ::testing::ExitedWithCode(128 + SIGFPE), StandardErrorPattern("Exception: Integer Divide By Zero"));
}

// The faulting stack has no room left for the handler, so the trap must run on a stack of its own.
// The report then names a stack overflow rather than an access violation.
TEST_F(CrashTrapDeathTest, StackOverflowIsReportedOnItsOwnStack) {
  EXPECT_EXIT(
      {
        zelCommon::zelInitialize();
        Recurse(0);
      },
      ::testing::ExitedWithCode(128 + SIGSEGV), StandardErrorPattern("Exception: Stack Overflow"));
}

// std::abort raises SIGABRT, which has no entry in the table, so the report reads "Unknown
// Exception".
TEST_F(CrashTrapDeathTest, AbortIsReportedAsAnUnknownException) {
  EXPECT_EXIT(
      {
        zelCommon::zelInitialize();
        std::abort();
      },
      ::testing::ExitedWithCode(128 + SIGABRT), StandardErrorPattern("Unknown Exception"));
}

// After SIGSEGV is put back to the default action, a second zelInitialize must leave it there, and
// sigaction reads it back. _exit gives 0 only when that holds and no expectation failed inside the
// child.
TEST_F(CrashTrapDeathTest, InitializeInstallsTheTrapOnlyOnce) {
  EXPECT_EXIT(
      {
        zelCommon::zelInitialize();
        EXPECT_TRUE(zelCommon::CurrentOptions().trapUnhandledExceptions);
        EXPECT_FALSE(zelCommon::CurrentOptions().debuggerLink);
        ::signal(SIGSEGV, SIG_DFL);
        zelCommon::zelInitialize();  // does nothing: the default action stays
        struct sigaction now {};
        ::sigaction(SIGSEGV, nullptr, &now);
        ::_exit(now.sa_handler == SIG_DFL && !::testing::Test::HasFailure() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
