/*
 * Asks the prior-year correction reason of one form. It reads the form's status row, shows the
 * reason window with that row's corrected flag, note and reason code, and then marks the agency
 * corrected for the period.
 */
#include "CorrectionQuestion.h"

#include "FormData.h"
#include "Utilities.h"
#include "modCOECorrection.h"
#include "modCOEStatus.h"
#include "modGlobals.h"

using vb::Variant;

namespace modCOE {

bool AskCorrectionReason(std::int16_t recordCount, std::int32_t year, std::int32_t period, std::int32_t county,
                         std::int32_t district, std::int32_t school, std::int16_t formNo, bool ask, bool pointer,
                         bool /*unused*/) {
  // A caller that does not ask, or a form with no records, gets false, and nothing is read, shown
  // or marked.
  if (!ask || recordCount == 0) return false;
  const forms::FormScope form{
      .year = year, .period = period, .county = county, .district = district, .school = school, .formNo = formNo};
  const db::RecordsetPtr status = forms::Snapshot(modGlobals::SharedConnection(), StatusRowQuery(form));
  const Variant corrected = status->Value("PY_FORMS_CORRECTED");
  const Variant note = status->Value("PY_CORRECTION_NOTE");
  const Variant reasonCode = status->Value("PY_REASON_CODE");
  if (pointer) Utilities::ScreenMouseEnabled(true);
  ShowCorrectionReasonWindow(formNo, corrected, note, reasonCode, true);
  // The pointer is set back to ScreenMouseEnabled(false) after the window, whether or not
  // `pointer` enabled it before.
  Utilities::ScreenMouseEnabled(false);
  MarkAgencyCorrected(modGlobals::SharedConnection(), year, period, county, district, school);
  return true;
}

}  // namespace modCOE
