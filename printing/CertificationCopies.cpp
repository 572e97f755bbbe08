/*
 * Holds the steps the certification print commands share. RunEnd saves the agency grid's row when
 * a run starts. When destroyed, it closes the wait message, enables the window, sets the row back
 * through the trap and activates the window. Refused sets only the row back and skips the rest.
 * The agency helpers read columns of a SelectionArray row: 0 district, 1 school, 4 county.
 */
#include "CertificationCopies.h"

#include "Utilities.h"
#include "frmMain.h"
#include "modMainReports.h"
#include "modMainStart.h"
#include "ui/Printers.h"
#include "ui/Pump.h"
#include "vb/Conversions.h"

namespace printing::certcopies {

RunEnd::RunEnd(frmMain& window, Trap& trap) : window_(window), trap_(trap), row_(window.dgLEA->Row()) {}

RunEnd::~RunEnd() {
  if (refused_) return;
  Finish();
  GiveRowBack();
  window_.activateWindow();
}

void RunEnd::Refused() {
  GiveRowBack();
  refused_ = true;
}

void RunEnd::GiveRowBack() {
  // A row of -1 marks it as given back, so later calls do nothing.
  if (row_ >= 0) trap_([&] { window_.dgLEA->Row(row_); });
  row_ = -1;
}

void RunEnd::Finish() {
  if (done_) return;
  done_ = true;
  modMain::ShowWaitMsg("");
  window_.setEnabled(true);
}

SelectionArray SelectedAgencies(frmMain& window) {
  window.mblnLEABathMode = true;
  SelectionArray leas = window.GetSelected();
  window.mblnLEABathMode = false;
  return leas;
}

std::int32_t SchoolOf(const SelectionArray& leas, int lea) { return vb::CLng(vb::Variant(leas.At(1, lea))); }

forms::FormScope AgencyScope(const clsGlobalParam& P, const SelectionArray& leas, int lea) {
  return {.year = P.ReportYear,
          .period = P.ReportPeriod,
          .county = vb::CLng(vb::Variant(leas.At(4, lea))),
          .district = vb::CLng(vb::Variant(leas.At(0, lea))),
          .school = SchoolOf(leas, lea)};
}

std::string AgencyCode(const SelectionArray& leas, int lea) {
  const std::int32_t school = SchoolOf(leas, lea);
  // District "10017" with school 123 gives "10017-0000123"; with school 0 it gives just "10017".
  return leas.At(0, lea) + (school != 0 ? "-" + vb::Format(vb::Variant(school), "0000000") : std::string());
}

bool PrintCopy(report::Report& rpt, const int& failedJobs) {
  const int before = failedJobs;
  ui::DoEvents();
  Utilities::Time_Process();
  rpt.Orientation(ui::OrientationPortrait);
  rpt.PrintReport(false);
  while (rpt.AsyncCount() > 0) ui::DoEvents();
  // failedJobs is read by reference, so a job error raised while printing shows up as a changed
  // count.
  return failedJobs == before;
}

void SetFormFiscalYearAndFooter(report::Report& rpt, const clsGlobalParam& heading) {
  rpt.Sections("Section1").Controls("lblFiscalYear").Caption(modMain::FiscalYearLine(heading));
  modMain::SetReportFooter(rpt, heading);
}

}  // namespace printing::certcopies
