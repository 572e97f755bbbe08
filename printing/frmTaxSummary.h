#pragma once
// The tax-type choice before a tax report or tax summary prints: "School
// District" or "COE", then Print; or Cancel. The answer is the tax type: 1
// for the school district's, 0 for the county office's, or none for a
// cancel. Closing the window any other way (the close box, Escape) is a
// cancel too.
//
// Callers ask with Ask(), which shows a new one modally (through the
// Dialogs seam) and answers the choice once it has closed. Neither option
// is chosen when it opens; Print without a choice asks for one and keeps
// the window open.

#include <cstdint>
#include <optional>

#include "ui/Form.h"
#include "ui_frmTaxSummary.h"

class frmTaxSummary : public ui::Form, public Ui::frmTaxSummary {
  Q_OBJECT

 public:
  explicit frmTaxSummary(QWidget* parent = nullptr);

  // Shows a new dialog modally and answers its choice.
  static std::optional<std::int16_t> Ask();
  // The tax type chosen with Print; none before, and after any other way
  // out.
  std::optional<std::int16_t> Choice() const { return choice_; }

  void cmdView_Click();
  void cmdClose_Click();

 protected:
  void Form_Load() override;

 private:
  std::optional<std::int16_t> choice_;
};
