/*
 * Opens the correction-reason window through a maker installed at start. It hands the window the
 * form's correction context through program-wide globals and clears the pending flag when the
 * window closes or cannot be made.
 */
#include "modCOECorrection.h"

#include <QWidget>

#include "modGlobals.h"
#include "ui/Dialogs.h"
#include "vb/Conversions.h"

using vb::Variant;

namespace modCOE {
namespace {

// A function-local static, so the maker exists before its first use whatever the
// static-initialisation order. It stays empty until SetCorrectionReasonWindow runs.
WindowMaker& CorrectionWindowMaker() {
  static WindowMaker maker;
  return maker;
}

}  // namespace

void ShowCorrectionReasonWindow(std::int16_t formNo, const Variant& corrected, const Variant& note,
                                const Variant& reasonCode, bool required) {
  // A form not marked corrected starts from an empty note, whatever an
  // earlier question left behind.
  const bool marked = vb::TextOf(corrected) == "Yes";
  // Only the exact text "Yes" counts as marked; "yes" or "No" give an empty note and code 0.
  modGlobals::gstrCorrectionNote = marked ? vb::TextOf(note) : std::string();
  modGlobals::gintCorrectionReasonCode = marked && !reasonCode.IsNull() ? vb::CInt(reasonCode) : std::int16_t{0};
  modGlobals::gintCorrectionFormNo = formNo;
  // Set before the window is made so that the window can read it. It is cleared on both exits so a
  // later window does not inherit it.
  modGlobals::gblnCorrectionPending = required;
  const WindowMaker& maker = CorrectionWindowMaker();
  std::unique_ptr<QWidget> window = maker ? maker() : nullptr;
  if (!window) {
    modGlobals::gblnCorrectionPending = false;
    throw vb::VbError(vb::err::CannotCreateObject, "The correction-reason window is not available.");
  }
  ui::dialogs().ShowModal(*window);
  modGlobals::gblnCorrectionPending = false;
}

void SetCorrectionReasonWindow(WindowMaker maker) { CorrectionWindowMaker() = std::move(maker); }

}  // namespace modCOE
