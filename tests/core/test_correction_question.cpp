// The prior-year mode of the entry screens, from the period mode. (The
// correction question of the tax form's save: tests/dataentry.)

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "modCOE.h"
#include "modGlobals.h"

namespace {

using CorrectionQuestionTest = ProgramTest;

TEST_F(CorrectionQuestionTest, PriorYearMode) {
  struct Mode {
    const char* text;
    bool prior;
  };
  for (const Mode& m : std::vector<Mode>{{"PY_P2", true}, {"PY_ANNUAL", true}, {"py_p2", false}, {"2", false}, {"", false}}) {
    modGlobals::gstrPeriodMode = m.text;
    modCOE::SetPriorYearMode();
    EXPECT_EQ(modGlobals::gblnPriorYearMode, m.prior) << m.text;
  }
}

}  // namespace
