/*
 * Moves values between the entry screens' bound controls and the current row of a record set, in
 * both directions, with one rule per tag. ForEachBound selects the bound controls and takes the
 * column name from each control's name after its first three characters. It runs one guarded step
 * per control, so a failing control does not stop the rest. SetValuesInRs writes the controls into
 * the row, and SetValuesFromRs fills or clears them from it. SetPriorYearMode copies the period
 * mode's correction test into the prior-year flag.
 */
#include "modCOE.h"

#include "modGlobals.h"
#include "vb/Conversions.h"
#include "zelErrHandler.h"

using vb::Variant;

namespace modCOE {
namespace {

constexpr const char* kModule = "modCOE";

// --- Binding ---------------------------------------------------------------

bool IsBound(const std::string& name) { return name.rfind("txt", 0) == 0 && name.rfind("txtDUMMY", 0) != 0; }

// Visits the bound controls with their column and tag, each as one step of
// the procedure's guard: a failure is reported and the next control follows.
template <class Visit>
void ForEachBound(const BoundControls& controls, const char* procedure, Visit visit) {
  // One guard covers the whole walk and is named for the calling procedure, so reports name
  // SetValuesInRs or SetValuesFromRs rather than this helper.
  Trap trap(kModule, procedure);
  for (BoundControl* control : controls) {
    trap([&] {
      BoundControl& bound = vb::Deref(control);
      // The column is the name after "txt": txtTotalDue binds to TotalDue.
      const std::string name = bound.Name();
      if (IsBound(name)) visit(&bound, name.substr(3), bound.Tag());
    });
  }
}

// The test matches DATE anywhere and in any case, so DueDate counts, and so does a column such as
// Candidates.
bool IsDateColumn(const std::string& column) { return vb::UCase(column).find("DATE") != std::string::npos; }

}  // namespace

// --- Binding ---------------------------------------------------------------

void SetValuesInRs(db::Recordset& rs, const BoundControls& controls) {
  ForEachBound(
      controls, "SetValuesInRs", [&](BoundControl* control, const std::string& column, const std::string& tag) {
        if (tag == "I") return;
        if (tag == "chk") {
          // The box writes 1 only when its value equals 1; any other value, such as 2, writes 0.
          // Both are stored as 16-bit integers.
          rs.SetValue(column, Variant(static_cast<std::int16_t>(vb::Equal(control->Value(), Variant(1)) ? 1 : 0)));
        } else if (tag == "EXPLAIN") {
          // An explanation is stored without its leading blanks, and an empty
          // one as one blank, whether the box answers Null, an empty text or
          // only blanks: the blank an empty explanation was stored as comes
          // back into the box, and saving it again must not change the row.
          const Variant text = control->Text();
          // For example, "  late filing" is stored as "late filing", and "   " is stored as " ".
          const std::string trimmed = text.IsNull() ? std::string() : vb::LTrim(vb::TextOf(text));
          rs.SetValue(column, Variant(trimmed.empty() ? std::string(" ") : trimmed));
        } else {
          const Variant text = control->Text();
          // A Null text is stored as 0, so an amount box left Null saves zero.
          rs.SetValue(column, text.IsNull() ? Variant(0) : text);
        }
      });
}

void SetValuesFromRs(db::Recordset& rs, const BoundControls& controls, bool clearing, Amounts amounts) {
  ForEachBound(controls, "SetValuesFromRs",
               [&](BoundControl* control, const std::string& column, const std::string& tag) {
                 const bool isDate = IsDateColumn(column);

                 // Clearing never reads rs, so the record set may have no current row. Date
                 // columns tagged Z get the empty mask, and other Z controls get an empty text.
                 if (clearing) {
                   if (tag == "Z")
                     control->Text(Variant(isDate ? kEmptyDateMask : ""));
                   else if (tag == "cbo")
                     control->ListIndex(-1);
                   else if (tag == "chk")
                     control->Value(Variant(0));
                   else if (tag == "EXPLAIN")
                     control->Text(Variant(""));
                   else
                     control->Text(Variant(0));
                   return;
                 }

                 const Variant v = rs.Value(column);
                 if (isDate) {
                   // A Z control with a Null or blank stored date shows the mask. An empty stored
                   // text shows the mask for any tag. A Null for other tags shows an empty text.
                   // Anything else is shown trimmed.
                   if (tag == "Z" && (v.IsNull() || vb::Equal(v, Variant(kBlankDate))))
                     control->Text(Variant(kEmptyDateMask));
                   else if (vb::Equal(v, Variant("")))
                     control->Text(Variant(kEmptyDateMask));
                   else if (v.IsNull())
                     control->Text(Variant(""));
                   else
                     control->Text(Variant(vb::Trim(vb::TextOf(v))));
                   return;
                 }
                 if (tag == "I") return;
                 if (tag == "EXPLAIN") {
                   // The text is not trimmed, so the single blank stored for an empty explanation
                   // comes back as the box's text.
                   control->Text(v.IsNull() ? Variant("") : Variant(vb::TextOf(v)));
                 } else if (v.IsNull()) {
                   // A Null sets the text to 0 for the Z, cbo and chk tags as well, since this
                   // branch comes before theirs.
                   control->Text(Variant(0));
                 } else if (tag == "Z" || tag == "cbo") {
                   control->Text(Variant(vb::Trim(vb::TextOf(v))));
                 } else if (tag == "chk") {
                   control->Value(Variant(vb::Equal(v, Variant(1)) ? 1 : 0));
                 } else {
                   // CDbl makes the control receive a Double, whatever kind the column stores.
                   const Variant amount(vb::CDbl(v));
                   if (amounts == Amounts::Changed) {
                     const Variant shown = control->Text();
                     // Texts, not numbers, are compared. A box showing the same amount in a
                     // different format is rewritten and counts as changed.
                     if (!shown.IsNull() && vb::TextOf(shown) == vb::TextOf(amount)) return;
                   }
                   control->Text(amount);
                 }
               });
}

// The flag is derived from gstrPeriodMode at the moment of the call, so the period mode must be
// set first. PY_P2 turns it on; "3" turns it off.
void SetPriorYearMode() { modGlobals::gblnPriorYearMode = modGlobals::CorrectionPeriodMode(); }

}  // namespace modCOE
