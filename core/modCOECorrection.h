#pragma once
// The correction-reason window of the prior-year correction: shown by the
// tax form's save for a form that has data (dataentry/CorrectionQuestion.h)
// and by the main window, which both reach the window through the maker
// its module installs.

#include <cstdint>
#include <functional>
#include <memory>

#include "vb/Variant.h"

class QWidget;

namespace modCOE {

// Shows the correction-reason window for the form, modally. It starts from
// the status row's note and reason code when the row is marked corrected
// ('Yes'), else from an empty note and code 0. While `required`, the window
// is left only once a reason is stored. Error 429 when no window can be
// made. The window writes the status row itself.
void ShowCorrectionReasonWindow(std::int16_t formNo, const vb::Variant& corrected, const vb::Variant& note,
                                const vb::Variant& reasonCode, bool required);
// The correction-reason window that ShowCorrectionReasonWindow shows; the window's
// module installs its maker at start.
using WindowMaker = std::function<std::unique_ptr<QWidget>()>;
void SetCorrectionReasonWindow(WindowMaker maker);

}  // namespace modCOE
