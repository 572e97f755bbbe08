// The tax-type dialog: its caption, its answers, and the choice it asks for.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <optional>

#include "PrintingFixture.h"
#include "frmTaxSummary.h"

namespace {

using Texts = std::vector<std::string>;

TEST_F(PrintingTest, TheTaxDialogAnswersThroughTheChoice) {
  // kCancel is an empty optional, the answer Ask gives whenever the dialog ends without Print,
  // even when an option was chosen before cancelling.
  constexpr std::optional<std::int16_t> kCancel;
  struct Case {
    const char* name;
    const char* option;  // chosen first: "District", "COE" or none
    const char* press;   // "Print", "Cancel" or "Close" (the close box)
    std::optional<std::int16_t> choice;
  };
  // Each case names the option to pick and the button to press; Print with "District" answers 1
  // and with "COE" answers 0, and every other ending answers kCancel.
  for (const Case& c : {Case{"district", "District", "Print", 1}, Case{"county office", "COE", "Print", 0},
                        Case{"cancel", "", "Cancel", kCancel}, Case{"cancel after a choice", "COE", "Cancel", kCancel},
                        Case{"close box", "District", "Close", kCancel}}) {
    std::string caption;
    bool chosenAtStart = true;
    // The callback runs while the dialog is modal, so it reads the caption and whether either
    // radio is already checked before the case sets one, which is how chosenAtStart shows that no
    // option starts selected.
    dialogs_.AnswerModal([&](QWidget& window) {
      auto& dialog = dynamic_cast<frmTaxSummary&>(window);
      caption = dialog.windowTitle().toStdString();
      chosenAtStart = dialog.optDistrict->isChecked() || dialog.optCOE->isChecked();
      if (std::string(c.option) == "District") dialog.optDistrict->setChecked(true);
      if (std::string(c.option) == "COE") dialog.optCOE->setChecked(true);
      if (std::string(c.press) == "Print") dialog.cmdView->click();
      if (std::string(c.press) == "Cancel") dialog.cmdClose->click();
      if (std::string(c.press) == "Close") dialog.close();
      // Every ending, whether Print, Cancel or the close box, must have hidden the dialog before
      // the callback returns its result.
      EXPECT_FALSE(dialog.isVisible()) << c.name;
      return dialog.result();
    });
    // Ask shows the dialog modally, so the queued callback above runs inside this call.
    const std::optional<std::int16_t> choice = frmTaxSummary::Ask();
    EXPECT_EQ(caption, "Taxes") << c.name;
    EXPECT_FALSE(chosenAtStart) << c.name;
    EXPECT_EQ(choice, c.choice) << c.name;
  }
}

// Print with neither radio checked shows one message, leaves the dialog loaded with no Choice, and
// only the second Print, after COE is checked, ends it.
TEST_F(PrintingTest, PrintWithoutAChoiceAsksForOneAndStays) {
  // One message box is expected, so one acknowledgement is queued before the dialog opens.
  dialogs_.AcknowledgeMessages(1);
  dialogs_.AnswerModal([&](QWidget& window) {
    auto& dialog = dynamic_cast<frmTaxSummary&>(window);
    dialog.cmdView->click();
    EXPECT_EQ(dialogs_.TakeMessages(), Texts{"Please make a selection"});
    EXPECT_TRUE(dialog.Loaded()) << "the dialog stays";
    EXPECT_EQ(dialog.Choice(), std::nullopt) << "nothing is chosen";
    dialog.optCOE->setChecked(true);
    dialog.cmdView->click();
    return dialog.result();
  });
  frmTaxSummary dialog;
  dialog.ShowModal();
  EXPECT_EQ(dialog.Choice(), std::optional<std::int16_t>(0));
  EXPECT_FALSE(dialog.Loaded());
}

}  // namespace
