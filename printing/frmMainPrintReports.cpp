/*
 * Prints the entry-screen report of each selected program for each selected agency in one batch,
 * and builds the run log that the status window shows at the end. PrintReportsCommand checks the
 * printer and the selection, disables the window and calls PrintSelectedReports. That function
 * reads each program's catalogue row into a private copy of the window's parameters, then calls
 * PrintOne once per agency. PrintOne adds the agency's directory row to that copy, mirrors it into
 * a shared copy, and picks one of three printers by form number.
 */
#include "frmMainPrintReports.h"

#include "frmMainBlankReports.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "FormData.h"
#include "ReportQuery.h"
#include "Utilities.h"
#include "frmMain.h"
#include "modGlobals.h"
#include "modMainBatchPrinters.h"
#include "modMainPrintForm.h"
#include "modMainReports.h"
#include "modMainStart.h"
#include "RunLog.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Printers.h"
#include "vb/App.h"
#include "vb/Conversions.h"
#include "vb/InList.h"
#include "zelErrHandler.h"

using vb::Variant;

namespace printing {
namespace {

constexpr const char* kModule = "frmMain";
constexpr const char* kProcedure = "mnuNew_Reports_Click";
constexpr const char* kWait = "Printing Reports";
using vb::kCrLf;

// The forms whose reports are keyed by school, and the SELPA forms.
constexpr std::array<std::int32_t, 12> kSchoolForms = {41, 45, 47, 49, 50, 51, 55, 507, 511, 512, 513, 514};
constexpr std::array<std::int32_t, 3> kSelpaForms = {100, 102, 502};
// Forms with a printer of their own.
constexpr std::int32_t kBatchOnlyForm = 94;
constexpr std::int32_t kInfantFundingForm = 102;

// Throws an application-defined VbError carrying the message, so the failure reaches the
// surrounding trap as this step's error; since it never returns, callers can use it right after an
// Eof check.
[[noreturn]] void Missing(const std::string& what) {
  throw vb::VbError(vb::err::ApplicationDefined, what);
}

// Prints one program for one agency on the batch's own parameters; the
// agency's line goes into the program's log.
void PrintOne(clsGlobalParam& param, std::shared_ptr<clsGlobalParam>& copy, const SelectionArray& leas, int lea,
              RunLog& log) {
  // Column 0 holds the district code, column 1 the school and column 4 a number the directory
  // query needs; columns 2, 3 and 6 only pass through to the printers and the log.
  const std::string district = leas.At(0, lea);
  const std::int32_t school = vb::CLng(Variant(leas.At(1, lea)));
  db::RecordsetPtr directory = forms::Snapshot(
      modGlobals::SharedConnection(),
      forms::OpenDirectoryRowQuery(param.ReportYear, vb::CLng(Variant(leas.At(4, lea))),
                                   vb::CLng(Variant(district)), school));
  // An agency without a directory row for the year fails its own trapped step: nothing of it
  // prints, and the other agencies still run.
  if (directory->Eof())
    Missing("The agency " + district + " has no open directory row for " + std::to_string(param.ReportYear) + ".");
  param.DistrictID = vb::CLng(directory->Value("school_district_id"));
  param.CountyID = vb::CLng(directory->Value("county_id"));
  // ReportYear is overwritten from the row, and param lives across agencies and programs, so the
  // next agency's directory query uses this value.
  param.ReportYear = vb::CLng(directory->Value("fiscal_year"));
  param.CountyName = vb::TextOf(directory->Value("county_name"));
  param.DistrictName = vb::TextOf(directory->Value("school_district_name"));
  // School forms take the school's id and name; SELPA forms take only the id and keep whatever
  // SchoolName the copy already held; any other form sets the id to 0.
  if (vb::InList(kSchoolForms, param.FormNo)) {
    param.SchoolId = vb::CLng(directory->Value("SCHOOL_ID"));
    param.SchoolName = vb::TextOf(directory->Value("school_name"));
  } else if (vb::InList(kSelpaForms, param.FormNo)) {
    param.SchoolId = vb::CLng(directory->Value("SCHOOL_ID"));
  } else {
    param.SchoolId = 0;
  }
  // The agency's values must be in param before this copy, because the shared copy is what
  // PrintEntryScreenForm prints from.
  param.CopyTo(*copy);

  // For example, district "1234" and school 56 on a non-SELPA form give "1234-0000056".
  log += "\tLEA: " + AgencyLogText(param.FormNo, district, school, leas.At(6, lea));
  if (param.FormNo == kBatchOnlyForm) {
    modMain::PrintEntryScreenReport(param.CountyID, param.CountyName, vb::CLng(Variant(district)), leas.At(2, lea),
                                    school, leas.At(3, lea), param.ReportYear, param.FiscalYearText,
                                    param.ReportPeriod, param.PeriodText, static_cast<std::int16_t>(param.FormNo),
                                    param.formname, param.FormDisplayName, param.FormDisplayTitle, param.formname,
                                    true, false, 0, log);
  } else if (param.FormNo == kInfantFundingForm) {
    using InfantPrinter = void (*)(const std::string&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                   const std::string&, const std::string&, const std::string&, const std::string&,
                                   std::int32_t, std::int16_t, bool, bool, std::int16_t, RunLog&);
    struct InfantReport {
      const char* piece;  // the report's line in the log
      const char* key;
      InfantPrinter print;
    };
    // The order of this table is the order in which the three reports print and appear in the log.
    static constexpr InfantReport kInfantReports[] = {
        {" Infant Funding Allocation ", "INFANTFUNDINGALLOCATIONDATA", &modMain::PrintInfantFundingAllocationData},
        {" Infant Funding Transfer ", "INFANTFUNDINGTRANSFER", &modMain::PrintInfantFundingTransfer},
        {" Infant Funding Justification ", "INFANTFUNDINGJUSTIFICATION", &modMain::PrintInfantFundingJustification},
    };
    for (const InfantReport& report : kInfantReports) {
      // Each report on a line of its own: the previous report's note has
      // ended its line already.
      log.EndLine();
      log += std::string("\t\t") + report.piece;
      report.print(report.key, param.DistrictID, param.CountyID, param.ReportYear, param.ReportPeriod,
                   modMain::FiscalYearLine(param), param.PeriodText, param.CountyName, param.DistrictName,
                   param.SchoolId, static_cast<std::int16_t>(param.FormNo), true, false, 1, log);
    }
  } else {
    // The next PDF job is named after the agency's log text and the form name.
    ui::PdfRun::NameNextJob(AgencyLogText(param.FormNo, district, school, leas.At(6, lea)) + " " + param.formname);
    modMain::PrintEntryScreenForm(copy, param.formname, &log);
  }
  modMain::ShowWaitMsg("");
  modMain::ShowWaitMsg(kWait);
}

void PrintSelectedReports(frmMain& window, Trap& trap) {
  // The time is read before the date, the order RunLogStamp takes them in.
  const vb::Date time = ui::Now();
  const vb::Date date = ui::Now();
  const std::string stamp = RunLogStamp(time, date);
  // GetSelected and GetSelectedProgram set these counts, so zeroing them first makes the checks
  // below tell whether anything was selected.
  window.mintLEACount = 0;
  window.mintProgramCount = 0;
  // Without an agency list, or with no current row in it, the batch stops before anything prints.
  if (!window.AgencyList() || window.AgencyList()->AbsolutePosition() < 1) {
    ui::MsgBox(frmMain::kOperationNotValid, ui::vbCritical);
    return;
  }
  const SelectionArray leas = window.GetSelected();
  if (window.mintLEACount == 0) {
    ui::MsgBox(frmMain::kSelectLEAs, ui::vbInformation);
    return;
  }
  const SelectionArray programs = window.GetSelectedProgram();
  if (window.mintProgramCount == 0) {
    ui::MsgBox(frmMain::kSelectPrograms, ui::vbInformation);
    return;
  }
  modMain::ShowWaitMsg(kWait);

  // The batch's own parameters, from the window's: the program-wide ones
  // and the window's stay as the user left them.
  clsGlobalParam param;
  // The batch copies the window's parameters, so the values set per program and per agency never
  // reach the window's own copy.
  vb::Deref(window.GParam.get()).CopyTo(param);
  auto copy = std::make_shared<clsGlobalParam>();
  // On the PDF printer the batch's files go into one folder, asked once.
  // The run ends with the reports: the status window's print of the log is
  // a job of its own, not one more report of the batch.
  std::optional<ui::PdfRun> pdfRun(std::in_place);
  // The log of the program being printed, and the blocks of those done.
  RunLog log;
  std::string body;
  // Column 1 of each selected program holds its form number.
  for (int p = 0; p < window.mintProgramCount; ++p) {
    const std::int32_t formNo = vb::CLng(Variant(programs.At(1, p)));
    // trap answers false when reading the catalogue row failed; that program is then skipped and
    // gets no heading in the body.
    const bool found = trap([&] {
      db::RecordsetPtr catalogue = CatalogueRow(formNo);
      param.FormNo = vb::CLng(catalogue->Value("form_no"));
      param.FormDisplayName = vb::TextOf(catalogue->Value("form_display_name"));
      param.formname = vb::TextOf(catalogue->Value("form_name"));
      param.FormDisplayTitle = vb::TextOf(catalogue->Value("form_title1"));
    });
    if (!found) continue;
    // The heading is built only after the catalogue row is read, so it carries this program's
    // display name.
    const std::string heading = param.FormDisplayName + kCrLf;
    for (int lea = 0; lea < window.mintLEACount; ++lea) {
      // Mark records where the log stands before this agency's line, for BackTo to return to.
      const std::size_t before = log.Mark();
      // Retry prints this report again from a log without its line.
      trap([&] {
        log.BackTo(before);
        PrintOne(param, copy, leas, lea, log);
      });
    }
    log += kCrLf;
    // Each program's block in body is its heading, the log's lines for its agencies and a closing
    // line break.
    body += heading + log.Take() + kCrLf;
  }
  pdfRun.reset();
  modMain::ShowWaitMsg("");
  // The empty first argument gives the run text no kind; the summary command passes "Summary "
  // here.
  std::string text = ReportsRunText("", stamp, body);
  Utilities::TransferStatus(text);
}

}  // namespace

// A form missing from the catalogue throws, so a caller inside a trap skips that form.
db::RecordsetPtr CatalogueRow(std::int32_t formNo) {
  db::RecordsetPtr catalogue = forms::Snapshot(modGlobals::SharedConnection(), forms::CatalogueRowQuery(formNo));
  if (catalogue->Eof()) Missing("The form catalogue has no form " + std::to_string(formNo) + ".");
  return catalogue;
}

std::string RunLogStamp(const vb::Date& time, const vb::Date& date) {
  // The date comes first as month abbreviation, day and four-digit year, then a blank and the time
  // in hours, minutes and seconds.
  return vb::Format(Variant(date), "mmm-dd-yyyy") + " " + vb::Format(Variant(time), "hh:mm:ss");
}

std::string AgencyLogText(std::int32_t formNo, const std::string& district, std::int32_t school,
                          const std::string& agencyType) {
  // The SELPA test comes first, so a SELPA form never shows a school code; on other forms a school
  // of 0 leaves only the district.
  if (vb::InList(kSelpaForms, formNo)) return district + "-" + agencyType;
  return school != 0 ? district + "-" + vb::Format(Variant(school), "0000000") : district;
}

bool CheckPrinter(frmMain& window) { return Utilities::CheckPrinter(window); }

void PrintReportsCommand(frmMain& window) {
  // A single Trap serves the whole command and names its errors under this module and procedure;
  // PrintSelectedReports reports through it too.
  Trap trap(kModule, kProcedure);
  if (!CheckPrinter(window)) return;
  // The grid row is saved before the selection check, so every later way out can restore it; a
  // negative row is not restored, and the restore itself is trapped.
  const int row = window.dgLEA->Row();
  auto giveRowBack = [&] {
    if (row >= 0) trap([&] { window.dgLEA->Row(row); });
  };
  // Both flags are true, so the selection check requires agencies as well as programs.
  bool checkAgencies = true, checkPrograms = true;
  if (!window.bSelectionMade(checkAgencies, checkPrograms)) {
    giveRowBack();
    return;
  }
  trap([&] { window.KeepListRows(); });
  // PrintSelectedReports can return early on its own checks, and the lines after it still clear
  // the wait message and enable the window.
  window.setEnabled(false);
  PrintSelectedReports(window, trap);
  // Whatever happened in the batch.
  modMain::ShowWaitMsg("");
  window.setEnabled(true);
  giveRowBack();
  window.activateWindow();
}

// Registers this command and the blank-reports command on the main window.
void InstallCommands() {
  frmMain::SetReportsCommand(&PrintReportsCommand);
  frmMain::SetBlankReportsCommand(&PrintBlankReportsCommand);
}

}  // namespace printing
