#include "frmMainSummaryPrint.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "FormData.h"
#include "ReportQuery.h"
#include "SummaryQuery.h"
#include "Utilities.h"
#include "db/Shape.h"
#include "frmMain.h"
#include "frmMainPrintReports.h"
#include "frmTaxSummary.h"
#include "modGlobals.h"
#include "modMainReports.h"
#include "modMainStart.h"
#include "rptTaxSUMMARY.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Printers.h"
#include "ui/Pump.h"
#include "vb/Conversions.h"
#include "vb/InList.h"
#include "zelErrHandler.h"

using vb::Variant;

namespace printing {
namespace {

constexpr const char* kModule = "frmMain";
constexpr const char* kCommand = "mnuNew_SummaryPrint_Click";
constexpr const char* kPrinter = "mnuFile_Summary_Print_Click";
constexpr const char* kWait = "Generating the Report and Printing...";
using vb::kCrLf;
constexpr std::int16_t kCountyType = 0;

// The programs with a summary; the summary printer prints only the tax
// form's.
constexpr std::array<std::int32_t, 11> kSummarySet = {21, 22, 23, 25, 29, 30, 43, 47, 50, 95, 519};

// The run log's line of the programs without a summary: the tabs after the
// display name, and whether the text keeps its trailing blank.
struct NotApplicableRow {
  std::int32_t formNo;
  int tabs;
  bool trailingBlank;
};
constexpr NotApplicableRow kNotApplicable[] = {
    {24, 4, true}, {89, 4, true}, {88, 4, true}, {110, 1, false}, {212, 1, false}, {111, 2, false},
    {112, 3, false}, {28, 3, false}, {49, 3, false}, {55, 3, false}, {7, 4, false}, {27, 4, false},
    {48, 4, false}, {45, 4, false}, {26, 6, false}, {90, 3, false}, {80, 2, false}, {96, 5, false},
    {94, 6, false}, {92, 3, false}, {102, 5, false}, {100, 4, false}, {101, 6, false}, {41, 3, false},
};
constexpr NotApplicableRow kAnyOtherForm = {0, 5, false};

// The three parts of a summary, one job each.
std::shared_ptr<report::Report> MakePart(int part) {
  switch (part) {
    case 1: return report::Create<rptTaxSUMMARY_11>();
    case 2: return report::Create<rptTaxSUMMARY_22>();
    default: return report::Create<rptTaxSUMMARY_33>();
  }
}

// A program's line in the run log: a tab, the display name, the tabs, the
// result and two line breaks.
std::string LogLine(const std::string& displayName, int tabs, const std::string& result) {
  return "\t" + displayName + std::string(static_cast<std::size_t>(tabs), '\t') + result + kCrLf + kCrLf;
}

void SetCaption(report::Report& rpt, const char* section, const char* control, std::string caption) {
  rpt.Sections(section).Controls(control).Caption(std::move(caption));
}

// Fills a part bound to `rows`: the heading's agency, county and fiscal
// year from the program-wide parameters, the period and the version line
// from the window's own copy; the county tax type prints no groups.
void FillPart(report::Report& rpt, db::RecordsetPtr rows, const std::string& formTitle, std::int16_t choice,
              const clsGlobalParam& own) {
  const clsGlobalParam& P = modGlobals::GlobalParam();
  rpt.DataSource(std::move(rows));
  rpt.Orientation(ui::OrientationLandscape);
  SetCaption(rpt, "Section1", "lblDistrictName", "District: " + P.DistrictName);
  SetCaption(rpt, "Section1", "lblDistrictID", std::to_string(P.DistrictID));
  SetCaption(rpt, "Section1", "lblCountyID", vb::Format(Variant(P.CountyID), "00"));
  SetCaption(rpt, "Section1", "lblCountyName", "County: " + P.CountyName);
  SetCaption(rpt, "Section1", "lblFormName", formTitle + (choice == kCountyType ? " - County" : " - District"));
  SetCaption(rpt, "Section1", "LBLFISCALYEAR", modMain::FiscalYearLine(P));
  SetCaption(rpt, "Section1", "LBLPERIOD", own.PeriodText);
  SetCaption(rpt, "Sec45", "lblVersion", std::to_string(own.ReportYear) + "-" + modGlobals::gstrVersion);
  if (choice == kCountyType) {
    rpt.Sections("Section4").Visible(false);
    rpt.Sections("Section5").Visible(false);
  }
  SetCaption(rpt, "Sec45", "label13", modMain::ReportProductLine());
}

}  // namespace

bool HasSummary(std::int32_t formNo) {
  return vb::InList(kSummarySet, formNo);
}

std::string NotApplicableLine(std::int32_t formNo, const std::string& displayName) {
  const auto* row = std::find_if(std::begin(kNotApplicable), std::end(kNotApplicable),
                                 [&](const NotApplicableRow& r) { return r.formNo == formNo; });
  const NotApplicableRow& found = row != std::end(kNotApplicable) ? *row : kAnyOtherForm;
  return LogLine(displayName, found.tabs, found.trailingBlank ? " - Not Applicable " : " - Not Applicable");
}

SummaryOutcome PrintTaxSummary(frmMain& window, const std::string& formName, const std::string& formTitle,
                               const std::string& displayName, RunLog& log) {
  Trap trap(kModule, kPrinter);
  modMain::ShowWaitMsg(kWait);
  if (vb::UCase(vb::Trim(formName)) != "TAX") {
    modMain::ShowWaitMsg("");
    return SummaryOutcome::NotTaxForm;
  }

  modMain::ShowWaitMsg("");
  ui::DoEvents();
  ui::DoEvents();
  // A dialog that failed chose nothing.
  std::optional<std::int16_t> chosen;
  trap([&] { chosen = frmTaxSummary::Ask(); });
  if (!chosen) return SummaryOutcome::Cancelled;
  const std::int16_t choice = *chosen;
  ui::DoEvents();
  modMain::ShowWaitMsg(kWait);

  // How the parts ended: the summary is logged as printed only when every
  // part printed.
  ui::JobOutcome ended = ui::JobOutcome::Printed;
  for (int part = 1; part <= 3; ++part) {
    bool noRows = false;
    ui::JobOutcome outcome = ui::JobOutcome::Failed;
    trap([&] {
      outcome = ui::JobOutcome::Failed;
      // The year and period are the window's; the county is the current
      // agency's, which the program-wide parameters follow.
      const clsGlobalParam& own = vb::Deref(window.GParam.get());
      db::RecordsetPtr rows = db::ComputeBy(
          forms::Snapshot(modGlobals::SharedConnection(),
                          taxsummary::CountyRows(modGlobals::GlobalParam().CountyID, own.ReportYear,
                                                 own.ReportPeriod, choice)),
          {"ResDistrictType"}, "Command1");
      if (rows->RecordCount() <= 0) {
        noRows = true;
        return;
      }
      std::shared_ptr<report::Report> rpt = MakePart(part);
      FillPart(*rpt, rows, formTitle, choice, own);
      ui::PdfRun::NameNextJob(displayName + " Summary Section " + std::to_string(part));
      rpt->PrintReport(false);
      while (rpt->AsyncCount() > 0) ui::DoEvents();
      outcome = rpt->LastJobOutcome();
    });
    if (noRows) {
      modMain::ShowWaitMsg("");
      log += LogLine(displayName, 7, std::string(" ") + kNoRecordsToPrintNote);
      return SummaryOutcome::NoRecords;
    }
    if (outcome == ui::JobOutcome::Cancelled && ended == ui::JobOutcome::Printed) ended = outcome;
    if (outcome == ui::JobOutcome::Failed) ended = outcome;
  }
  modMain::ShowWaitMsg("");
  switch (ended) {
    case ui::JobOutcome::Printed:
      log += LogLine(displayName, 4, " - Report Printed");
      return SummaryOutcome::Printed;
    case ui::JobOutcome::Cancelled:
      log += LogLine(displayName, 4, std::string(" ") + kCancelledNote);
      return SummaryOutcome::JobCancelled;
    default:
      log += LogLine(displayName, 4, std::string(" ") + kNotPrintedNote);
      return SummaryOutcome::NotPrinted;
  }
}

void PrintSummaryCommand(frmMain& window) {
  Trap trap(kModule, kCommand);
  trap([&] { window.KeepListRows(); });
  const int row = window.dgLEA->Row();
  auto giveRowBack = [&] {
    if (row >= 0) trap([&] { window.dgLEA->Row(row); });
  };
  if (!CheckPrinter(window)) return;
  bool checkAgencies = false, checkPrograms = true;
  if (!window.bSelectionMade(checkAgencies, checkPrograms)) return;
  if (!window.AgencyList() || window.AgencyList()->AbsolutePosition() < 1) {
    ui::MsgBox(frmMain::kOperationNotValid, ui::vbCritical);
    window.activateWindow();
    return;
  }

  const std::string stamp = RunLogStamp(ui::Now(), ui::Now());
  window.mintLEACount = 0;
  window.mintProgramCount = 0;
  SelectionArray programs;
  trap([&] { programs = window.GetSelectedProgram(); });
  if (window.mintProgramCount == 0) {
    ui::MsgBox(frmMain::kSelectPrograms, ui::vbInformation);
    window.setEnabled(true);
    modMain::ShowWaitMsg("");
    giveRowBack();
    window.activateWindow();
    return;
  }

  window.setEnabled(false);
  // On the PDF printer the run asks for its folder once; the run ends with
  // the summaries, before the status window, whose print is a job of its own.
  std::optional<ui::PdfRun> pdfRun(std::in_place);
  // Only this run's own cancel hides the run log: a cancel left over from
  // an earlier run must not swallow this run's lines.
  bool cancelled = false;
  RunLog log;
  for (int p = 0; p < window.mintProgramCount; ++p) {
    const std::size_t before = log.Mark();
    trap([&] {
      log.BackTo(before);
      const std::int32_t formNo = vb::CLng(Variant(programs.At(1, p)));
      db::RecordsetPtr catalogue = CatalogueRow(formNo);
      const std::string displayName = vb::TextOf(catalogue->Value("form_display_name"));
      if (HasSummary(formNo)) {
        const SummaryOutcome outcome =
            PrintTaxSummary(window, vb::TextOf(catalogue->Value("form_name")),
                            vb::TextOf(catalogue->Value("form_title1")), displayName, log);
        if (outcome == SummaryOutcome::Cancelled) cancelled = true;
      } else {
        log += NotApplicableLine(formNo, displayName);
      }
    });
  }
  pdfRun.reset();

  std::string text = ReportsRunText("Summary ", stamp, log.Take() + kCrLf);
  if (!cancelled) Utilities::TransferStatus(text);
  modMain::ShowWaitMsg("");
  window.setEnabled(true);
  giveRowBack();
  window.activateWindow();
}

void InstallSummaryCommand() { frmMain::SetSummaryCommand(&PrintSummaryCommand); }

}  // namespace printing
