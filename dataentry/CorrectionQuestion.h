#pragma once
// The prior-year correction question of an entry screen's save: the
// correction-reason window (core/modCOECorrection.h) shown for a form that
// has data, and the agency's corrected mark that follows the answers. The
// status row it starts from and the mark are the form operations'
// (forms/modCOEStatus.h).

#include <cstdint>

namespace modCOE {

// Asks for the prior-year correction reason of a form that has data, then
// marks the agency corrected when any of its forms in the period is.
// Answers false when it did nothing. Failures pass to the caller.
bool AskCorrectionReason(std::int16_t recordCount, std::int32_t year, std::int32_t period, std::int32_t county,
                         std::int32_t district, std::int32_t school, std::int16_t formNo, bool ask, bool pointer,
                         bool unused = false);

}  // namespace modCOE
