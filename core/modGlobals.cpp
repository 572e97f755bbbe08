/*
 * Defines the program-wide state declared in modGlobals.h and the small helpers over it. These are
 * the accessors that raise on a missing object, the period-mode test, a search from a start index,
 * a decimal half-away-from-zero rounding and the fiscal-year and version captions.
 */
#include "modGlobals.h"

#include "clsMyAdoUtils.h"
#include "vb/Conversions.h"
#include "vb/VbError.h"

namespace modGlobals {

std::string gstrVersion = "19.00";
std::string gstrConnectionString;
std::unique_ptr<clsGlobalParam> gobjGlobalParam;
std::unique_ptr<clsMyAdoUtils> gobjAdoUtils;

std::int32_t glngProcessID = 0;
std::string gstrCurrentForm;
std::string gstrPeriodMode;
bool gblnPriorYearMode = false;
std::int16_t gintCorrectionFormNo = 0;
std::string gstrCorrectionNote;
std::int16_t gintCorrectionReasonCode = 0;
bool gblnCorrectionPending = false;
std::string gstrUserFormMode;
std::string gstrNewContactName;
std::string gstrLogOut;
std::int16_t gintTaxType = 0;
std::int32_t glngResCountyID = 0;
std::int32_t glngResSchoolDistrictID = 0;
std::int32_t glngNewResCountyID = 0;
std::int32_t glngNewResDistrictID = 0;
std::string gstrNewRecSource;
std::int16_t gintNewRecType = 0;
std::int32_t glngNewSchoolID = 0;
bool gblnTaxCopied = false;
std::int16_t gintSmallSchoolType = 0;
std::int32_t glngChosenSchoolID = 0;
bool gblnAddSchoolClosed = false;
std::int16_t gintSavedLEARow = 0;
std::int16_t gintSavedFormRow = 0;
std::int32_t glngClickedSchoolID = 0;
bool gblnEntryScreenPrint = false;
std::string gstrPrintSource;
std::string gstrModeTitle;
bool gblnExportRunning = false;
std::int16_t gintMessageBoxAnswer = 0;
bool gblnStatusModeless = false;

// A case-sensitive prefix test: PY_P2 and PY_ANNUAL match; "py_p2" and "1" do not.
bool CorrectionPeriodMode() { return gstrPeriodMode.rfind("PY", 0) == 0; }

std::string PeriodCaption(const std::string& periodText, bool correction) {
  return correction ? periodText + " Correction" : periodText;
}

clsGlobalParam& GlobalParam() { return vb::Deref(gobjGlobalParam); }
clsMyAdoUtils& AdoUtils() { return vb::Deref(gobjAdoUtils); }

// Deref is called only for its check, so a null connection raises the error here rather than at
// the caller's first use.
db::ConnectionPtr SharedConnection() {
  db::ConnectionPtr conn = AdoUtils().Conn();
  vb::Deref(conn);
  return conn;
}

// A start index at or past the end answers false rather than raising; start 5 on three items, for
// example, answers false.
bool IsInArray(const std::vector<std::string>& list, const std::string& text, std::int16_t startIndex) {
  if (startIndex < 0) vb::Raise(vb::err::SubscriptOutOfRange);
  for (std::size_t i = static_cast<std::size_t>(startIndex); i < list.size(); ++i)
    if (list[i] == text) return true;
  return false;
}

vb::Variant RoundHalfUp(const vb::Variant& value, std::int16_t digits) {
  // Null is returned before digits is checked, so Null with -1 digits is not an error.
  if (value.IsNull()) return value;
  if (digits < 0) vb::Raise(vb::err::InvalidProcedureCall);
  vb::Decimal exact;
  try {
    exact = vb::CDec(value);
  } catch (const vb::VbError& e) {
    // Only overflow falls back to a Double; any other conversion error is rethrown.
    if (e.Number() != vb::err::Overflow) throw;
    // Beyond the exact decimal's range (about 7.9E+28) a double holds no
    // decimal places, so the value is already rounded.
    return vb::CDbl(value);
  }
  // For example, 2.345 with 2 digits gives 2.35, and -2.345 gives -2.35.
  const vb::Decimal rounded = exact.RoundHalfAwayFromZero(digits);
  switch (value.Type()) {
    case vb::VarType::Decimal:
      return rounded;
    case vb::VarType::Currency:
      return vb::CCur(vb::Variant(rounded));
    case vb::VarType::Integer:
    case vb::VarType::Long:
    case vb::VarType::Boolean:
      // Whole numbers and Booleans come back unchanged, since rounding to zero or more decimal
      // places cannot change them.
      return value;
    default:
      // Every other kind, a Single or a numeric string among them, comes back as a Double.
      return rounded.ToDouble();
  }
}

std::string NextYearDigits(std::int32_t year) {
  // The year after, as text, cut to its last two characters: 2019 gives "20", and 2099 gives "00".
  const std::string next = std::to_string(year + 1);
  return next.substr(next.size() - 2);
}

std::string GetFiscalYearRange() { return std::to_string(kFiscalYear) + " - " + NextYearDigits(kFiscalYear); }

std::string SplashNameText() { return "\n" + GetFiscalYearRange() + "\nQuillmark\nLevrona"; }

std::string VersionText() { return "Version " + std::to_string(kFiscalYear) + "-" + gstrVersion; }

}  // namespace modGlobals
