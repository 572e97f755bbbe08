/*
 * Writes the batch's run-log note for form 94 and for the three infant-funding reports, none of
 * which has a report designer, so nothing is ever printed. The three infant-funding printers pass
 * their agency keys and period to one shared routine. That routine uses an enum to pick the
 * report's procedure name and query, fetches the rows, and chooses between the no-report and
 * no-records notes. Form 94's printer reads nothing at all. The note is written after the trapped
 * block, so the agency's line is ended even when the query fails.
 */
#include "modMainBatchPrinters.h"

#include "FormData.h"
#include "InfantFundingQuery.h"
#include "modGlobals.h"
#include "vb/Conversions.h"
#include "zelErrHandler.h"

namespace modMain {
namespace {

constexpr const char* kModule = "modMain";

enum class InfantReport { Allocation, Transfer, Justification };

// The printer's name in an error report.
const char* ProcedureOf(InfantReport which) {
  // Indexed by the enum's value, so this order must match InfantReport's declaration order:
  // Allocation 0, Transfer 1, Justification 2.
  static const char* const procedures[] = {"PrintInfantFundingAllocationData", "PrintInfantFundingTransfer",
                                           "PrintInfantFundingJustification"};
  return procedures[static_cast<int>(which)];
}

db::SqlText QueryOf(InfantReport which, const forms::FormScope& scope) {
  switch (which) {
    case InfantReport::Allocation: return infantfunding::AllocationRows(scope);
    case InfantReport::Transfer: return infantfunding::TransferRows(scope);
    // Justification breaks out of the switch so that the return below covers it and any other
    // value, and no path ends without a result.
    case InfantReport::Justification: break;
  }
  return infantfunding::JustificationRows(scope);
}

// The steps the three printers share: the agency's rows of the report, the
// note for none, and the note for rows that no designer can print.
void PrintInfantReport(InfantReport which, std::int32_t DistrictID, std::int32_t CountyID, std::int32_t ReportYear,
                       std::int32_t ReportPeriod, std::int32_t SchoolID, printing::RunLog& log) {
  // Errors inside the block are reported under this report's own printer name rather than a shared
  // one.
  Trap trap(kModule, ProcedureOf(which), Trap::Mode::Leave);
  // Rows or not, no designer prints these reports: the report factory
  // has none for their keys.
  std::string note = std::string(" - ") + printing::kNoReportAvailable;
  trap([&] {
    const forms::FormScope scope{
        .year = ReportYear, .period = ReportPeriod, .county = CountyID, .district = DistrictID, .school = SchoolID};
    // A failed query has been reported by the form operations.
    const db::RecordsetPtr rows = forms::Fetch(modGlobals::SharedConnection(), QueryOf(which, scope));
    // A null record set keeps the default note, "No report available".
    if (!rows) return;
    // A zero or negative count both count as no rows.
    if (rows->RecordCount() <= 0) {
      note = std::string(" ") + printing::kNoRecordsToPrintNote;
    } else if (which == InfantReport::Justification) {
      // Only the first row's justification is inspected, so a blank first row hides any rows after
      // it.
      rows->MoveFirst();
      const vb::Variant text = rows->Value("Justification");
      // A first row of "   " trims to empty and gets the no-records note; a Null text is not blank
      // and keeps "No report available".
      if (!text.IsNull() && vb::Trim(vb::TextOf(text)).empty()) note = std::string(" ") + printing::kNoRecordsToPrintNote;
    }
  });
  // Outside the trap, so the line is ended whatever the block did.
  log.Note(note);
}

}  // namespace

// Every argument except the log is ignored; the note starts with "- " and has no leading space,
// unlike the infant-funding notes.
void PrintEntryScreenReport(std::int32_t, const std::string&, std::int32_t, const std::string&, std::int32_t,
                            const std::string&, std::int32_t, const std::string&, std::int32_t, const std::string&,
                            std::int16_t, const std::string& /*FormName*/, const std::string&,
                            const std::string&, const std::string&, bool, bool, std::int16_t,
                            printing::RunLog& log) {
  // The report factory has no designer for the form.
  log.Note(std::string("- ") + printing::kNoReportAvailable);
}

// The report name, captions, names, form number and flags go unread; only the agency keys, year,
// period and log pass on.
void PrintInfantFundingAllocationData(const std::string&, std::int32_t DistrictID, std::int32_t CountyID,
                                      std::int32_t ReportYear, std::int32_t ReportPeriod, const std::string&,
                                      const std::string&, const std::string&, const std::string&,
                                      std::int32_t SchoolID, std::int16_t, bool, bool, std::int16_t,
                                      printing::RunLog& log) {
  PrintInfantReport(InfantReport::Allocation, DistrictID, CountyID, ReportYear, ReportPeriod, SchoolID, log);
}

void PrintInfantFundingTransfer(const std::string&, std::int32_t DistrictID, std::int32_t CountyID,
                                std::int32_t ReportYear, std::int32_t ReportPeriod, const std::string&,
                                const std::string&, const std::string&, const std::string&, std::int32_t SchoolID,
                                std::int16_t, bool, bool, std::int16_t, printing::RunLog& log) {
  PrintInfantReport(InfantReport::Transfer, DistrictID, CountyID, ReportYear, ReportPeriod, SchoolID, log);
}

void PrintInfantFundingJustification(const std::string&, std::int32_t DistrictID, std::int32_t CountyID,
                                     std::int32_t ReportYear, std::int32_t ReportPeriod, const std::string&,
                                     const std::string&, const std::string&, const std::string&,
                                     std::int32_t SchoolID, std::int16_t, bool, bool, std::int16_t,
                                     printing::RunLog& log) {
  PrintInfantReport(InfantReport::Justification, DistrictID, CountyID, ReportYear, ReportPeriod, SchoolID, log);
}

}  // namespace modMain
