/*
 * A modal dialog that asks for the tax type. Ask builds the dialog, shows it and returns choice_,
 * which only cmdView_Click sets: 1 for the district option, 0 for the county one. Form_Load clears
 * it, so any other way of closing returns no value.
 */
#include "frmTaxSummary.h"

#include "ui/Dialogs.h"

namespace {

constexpr std::int16_t kCountyType = 0;
constexpr std::int16_t kDistrictType = 1;

}  // namespace

frmTaxSummary::frmTaxSummary(QWidget* parent) : ui::Form(parent) {
  setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(size());
  connect(cmdView, &QPushButton::clicked, this, [this] { cmdView_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

std::optional<std::int16_t> frmTaxSummary::Ask() {
  frmTaxSummary dialog;
  dialog.ShowModal();
  return dialog.Choice();
}

void frmTaxSummary::Form_Load() {
  // Every way out but Print is a cancel, so that no tax type prints that
  // the user did not choose.
  choice_.reset();
  setWindowTitle(QStringLiteral("Taxes"));
}

void frmTaxSummary::cmdView_Click() {
  // With neither option checked, Print only shows a message and the dialog stays open.
  if (!optDistrict->isChecked() && !optCOE->isChecked()) {
    ui::MsgBox("Please make a selection", ui::vbInformation);
    return;
  }
  choice_ = optDistrict->isChecked() ? kDistrictType : kCountyType;
  Unload(QDialog::Accepted);
}

void frmTaxSummary::cmdClose_Click() { Unload(); }
