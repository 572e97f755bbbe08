/*
 * Prints blank forms, one for each selected program and each selected agency, and then writes a
 * run log of what was asked for. PrintBlankReportsCommand checks the printer and the selection,
 * then gathers the selected agencies and programs into the window's state. It walks a clone of the
 * agency list and, for each agency whose flag is taken, walks the selected programs and calls
 * PrintProgram. PrintProgram picks a report from the kDesigners table or the report factory, opens
 * the blank query, binds the report and heads it through BlankReportsClick1, then prints it in the
 * orientation the kPrinting table gives. A RunFailed or std::exception sends control to
 * FailurePath; otherwise the log text goes to Utilities::TransferStatus.
 */
#include "frmMainBlankReports.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "BlankReportQuery.h"
#include "RunLog.h"
#include "Utilities.h"
#include "frmMain.h"
#include "frmMainPrintReports.h"
#include "modGlobals.h"
#include "modMainReports.h"
#include "modMainStart.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Printers.h"
#include "ui/Pump.h"
#include "vb/Conversions.h"
#include "vb/InList.h"
#include "vb/ScopeExit.h"
#include "vb/Trap.h"
#include "vb/VbError.h"

using vb::Variant;

namespace printing {
namespace {

// Every heading label that HeaderLabel finds lives in this section.
constexpr const char* kHeader = "Section1";
// Room to write the year in by hand.
constexpr const char* kFiscalYearToFill = "Fiscal Year:\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0\u00A0";

report::Control HeaderLabel(report::Report& rpt, const char* name) {
  return rpt.Sections(kHeader).Controls(name);
}

}  // namespace

// Each caption is set in its own trap step, so the Trap deals with a failure of one label or
// column apart from the others. FormName arrives upper-cased from PrintProgram.
void BlankReportsClick1(report::Report& Report, db::Recordset& Data, const std::string& FormName,
                        const clsGlobalParam& Param, bool NoAgency, const Variant& FormTitle) {
  Trap trap("frmMain", "BlankReportsClick1");
  if (!NoAgency) {
    // Kept outside the lambdas because the school step below appends the school name to it. For a
    // district named X with school 1234, the label becomes "District: X : <school_name>" and
    // lblSchoolID becomes "0001234". When the district name is Null, the label becomes " :
    // <school_name>".
    std::string districtLine;
    trap([&] {
      const Variant name = Data.Value("school_district_name");
      districtLine = name.IsNull() ? "" : "District: " + vb::TextOf(name);
      HeaderLabel(Report, "lblDistrictName").Caption(districtLine);
    });
    // The format "00" pads the county to two digits, so 7 prints as "07".
    trap([&] { HeaderLabel(Report, "lblCountyID").Caption(vb::Format(Data.Value("krn_leas.county_id"), "00")); });
    trap([&] { HeaderLabel(Report, "lblCountyName").Caption("County: " + vb::TextOf(Data.Value("county_name"))); });
    trap([&] {
      HeaderLabel(Report, "lblDistrictID").Caption(vb::TextOf(Data.Value("krn_leas.school_district_id")));
    });
    trap([&] {
      const Variant school = Data.Value("krn_leas.school_id");
      // A Null or zero school marks a district-level row: the school label is blanked and the
      // district caption stays as set above.
      if (school.IsNull() || vb::CLng(school) == 0) {
        HeaderLabel(Report, "lblSchoolID").Caption("");
      } else {
        HeaderLabel(Report, "lblSchoolID").Caption(vb::Format(school, "0000000"));
        HeaderLabel(Report, "lblDistrictName").Caption(districtLine + " : " + vb::TextOf(Data.Value("school_name")));
      }
    });
    trap([&] { HeaderLabel(Report, "LBLFISCALYEAR").Caption(modMain::FiscalYearLine(Param)); });
    trap([&] { HeaderLabel(Report, "LBLPERIOD").Caption(Param.PeriodText); });
  } else {
    trap([&] { HeaderLabel(Report, "lblDistrictName").Caption("District: "); });
    trap([&] { HeaderLabel(Report, "lblCountyName").Caption("County: "); });
    trap([&] { HeaderLabel(Report, "LBLFISCALYEAR").Caption(kFiscalYearToFill); });
    trap([&] { HeaderLabel(Report, "LBLPERIOD").Visible(false); });
  }
  // Only DISTRICTLIMITK12 gets a fixed title; every other form shows its form_title1 value.
  trap([&] {
    HeaderLabel(Report, "lblFormName")
        .Caption(FormName == "DISTRICTLIMITK12" ? "District Revenue Limit Adjustments" : vb::TextOf(FormTitle));
  });
  trap([&] { modMain::SetReportFooter(Report, Param); });
  trap([&] {
    Report.Caption(Param.FormDisplayName + " \\ " + Param.FiscalYearText + " \\ " + Param.PeriodText + " \\ " +
                   Param.CountyName + " \\ " + Param.DistrictName);
  });
}

}  // namespace printing

// --- The command ----------------------------------------------------------------------------

namespace printing {
namespace {

constexpr const char* kWait = "Printing Blank Reports...";
using vb::kCrLf;
constexpr const char* kFailed = "Print job cannot be completed";
constexpr const char* kNoColumns =
    "Selectable columns are not defined for this entry screen or entry screen not implemented";
// Compared with the global user group in PrintProgram: this group binds every report, even those
// listed in kUnavailable.
constexpr std::int32_t kCharterGroup = 4;

// The run ends in the failure path (its message is shown there).
struct RunFailed {};

// An UpperCased row upper-cases the form name before comparing, so its table name must itself be
// upper case to match. An Exact row matches only the name as stored.
enum class Compare { Exact, UpperCased };
bool Matches(const std::string& formName, const char* name, Compare compare) {
  return compare == Compare::Exact ? formName == name : vb::UCase(formName) == name;
}

// A row of a table by form name: the name, how it is compared, and what the
// table says for it.
template <class What>
struct ByFormName {
  const char* name;
  Compare compare;
  What what;
};

// The first row for the form name; nullptr when none matches.
template <class What, std::size_t N>
const What* FirstMatch(const ByFormName<What> (&rows)[N], const std::string& formName) {
  // Rows are tried in table order and the first match wins, so a name listed twice takes its
  // earlier row.
  for (const ByFormName<What>& row : rows) {
    if (Matches(formName, row.name, row.compare)) return &row.what;
  }
  return nullptr;
}

// The report each program prints with, first match; any other name asks
// the report factory.
enum class Designer { None, NoneTold, Pair };
// Every row here yields no report. NoneTold also tells the user, and Pair yields none as well.
// Names missing from the table go to modMain::GetReport.
constexpr ByFormName<Designer> kDesigners[] = {
    {"BRL_SD_NSES_ADA", Compare::Exact, Designer::None},   {"BRL_SD_NSHS_ADA", Compare::Exact, Designer::None},
    {"INFANTFUNDING", Compare::UpperCased, Designer::None}, {"ATT_CS_BG_U", Compare::UpperCased, Designer::Pair},
    {"EDS_CS", Compare::UpperCased, Designer::NoneTold},    {"DISTRICTLIMITK12", Compare::UpperCased, Designer::None},
};

// Programs whose report is not offered outside the charter logon.
constexpr const char* kUnavailable[] = {"COUNTYMODEL", "NSSFUNDINGSELECTION"};
// Programs whose detail fields named "T..." are hidden on the blank form.
constexpr const char* kHiddenFields[] = {"SCICS",    "ATTCSBGCOE", "SECOSTPOOL", "SENPSLCI",
                                         "ATTCSACD", "ATTCSSBC",   "ATTCSEHS",   "ATT_SD"};

// How each program's report is printed, first match.
enum class Printing { Upright, Across, Nothing };
// Nothing prints no page, and Across prints landscape. Names missing from the table fall through
// to Upright in PrintingOf.
constexpr ByFormName<Printing> kPrinting[] = {
    {"COUNTYMODEL", Compare::UpperCased, Printing::Nothing},
    {"NSSFUNDINGSELECTION", Compare::UpperCased, Printing::Nothing},
    {"ATT_SD", Compare::UpperCased, Printing::Across},
    {"CS_BA", Compare::UpperCased, Printing::Across},
};

// A null result leads bind in PrintProgram to raise ObjectNotSet for that form, and the printing
// step is skipped.
std::shared_ptr<report::Report> ChooseDesigner(const std::string& formName) {
  const Designer* designer = FirstMatch(kDesigners, formName);
  if (!designer) return modMain::GetReport(formName);
  if (*designer == Designer::NoneTold) ui::MsgBox(kNoReportAvailable, ui::vbInformation);
  // No report of this version answers the pair either.
  return nullptr;
}

Printing PrintingOf(const std::string& formName) {
  const Printing* printing = FirstMatch(kPrinting, formName);
  return printing ? *printing : Printing::Upright;
}

// Section 3 is taken as the detail section. Its controls are indexed from 1 through Count, and
// each one whose name starts with "T" or "t" is hidden before the report is refreshed.
void HideDetailFields(report::Report& rpt) {
  report::Section detail = rpt.Sections(3);
  for (int i = 1; i <= detail.Controls().Count(); ++i) {
    report::Control control = detail.Controls(i);
    if (vb::UCase(vb::Left(control.Name(), 1)) == "T") control.Visible(false);
  }
  rpt.Refresh();
}

// One program for one agency: its blank row, bound, headed and printed.
void PrintProgram(frmMain& window, db::Recordset& agency, db::Recordset& program, bool noAgency) {
  // The stored name drives the table lookups and the SQL; the upper-cased copy goes to the
  // heading.
  const std::string formName = vb::TextOf(program.Value("Form_Name"));
  const std::string upper = vb::UCase(formName);
  std::shared_ptr<report::Report> designer = ChooseDesigner(formName);

  // The global parameters give the user group and the fallback county. The window's own copy gives
  // the year, the period and the heading text.
  const clsGlobalParam& global = modGlobals::GlobalParam();
  const clsGlobalParam& own = vb::Deref(window.GParam.get());
  // The agency's own county: a SELPA's list reaches into other counties,
  // whose agencies the current county's directory rows would not find.
  const Variant county = agency.Value("COUNTY_ID");
  // An agency row without a county falls back to the logon's county.
  const std::int32_t countyId = county.IsNull() ? global.CountyID : vb::CLng(county);
  const modMain::BlankScope scope{own.ReportYear, countyId, own.ReportPeriod};
  // The SELPA's county only fills a SELPA column; the list of some logons
  // does not carry it.
  const Variant selpaCounty = agency.FieldIndex("SELPA_COUNTY") >= 0 ? agency.Value("SELPA_COUNTY") : vb::Null;
  const modMain::BlankAgency keys{agency.Value("district_id"), agency.Value("school_id"), selpaCounty};
  // An empty query means the form has no selectable columns. The user is told, and RunFailed ends
  // the whole run, so FailurePath then shows its own failure message as well.
  const db::SqlText query = modMain::GetBlankSQL(modGlobals::SharedConnection(), formName, scope, keys);
  if (query.Empty()) {
    ui::MsgBox(kNoColumns, ui::vbInformation);
    modMain::ShowWaitMsg("");
    throw RunFailed{};
  }
  auto blank = std::make_shared<db::Recordset>();
  blank->Open(query.Sql(), modGlobals::SharedConnection(), query.Params());
  // The program still appears in the run log even though no page came out.
  if (blank->RecordCount() < 1) return;  // nothing to head: nothing printed

  const Variant title = program.Value("form_title1");
  // Deferred so that the unavailable branch below never touches the report.
  auto bind = [&] {
    if (!designer) throw vb::VbError(vb::err::ObjectNotSet, "The program " + formName + " has no report.");
    designer->DataSource(blank);
    BlankReportsClick1(*designer, *blank, upper, own, noAgency, title);
  };
  // The charter group binds every report and pumps events. Other groups get a notice for
  // kUnavailable names, and those names are never bound. Both names also map to Printing::Nothing,
  // so neither is printed on any path.
  if (global.UserGroup == kCharterGroup) {
    bind();
    ui::DoEvents();
  } else if (vb::InList(kUnavailable, vb::UCase(formName))) {
    ui::MsgBox("Report for " + vb::TextOf(program.Value("Form_display_name")) + " is unavailable",
               ui::vbInformation);
  } else {
    bind();
  }

  const Printing printing = PrintingOf(formName);
  // A program whose table row says Nothing, or which has no report, stops here after any binding.
  if (printing == Printing::Nothing || !designer) return;
  if (vb::InList(kHiddenFields, vb::UCase(formName))) HideDetailFields(*designer);
  ui::DoEvents();
  Utilities::Time_Process();
  designer->Orientation(printing == Printing::Across ? ui::OrientationLandscape : ui::OrientationPortrait);
  designer->PrintReport(false);
  // Only portrait jobs wait for the asynchronous work to drain. A landscape job returns while
  // AsyncCount may still be above zero.
  if (printing == Printing::Upright) {
    while (designer->AsyncCount() > 0) ui::DoEvents();
  }
}

// Restores the window after a failed run but does not activate it; the menu mark is still cleared
// by the ScopeExit in the command.
void FailurePath(frmMain& window) {
  ui::MsgBox(kFailed, ui::vbExclamation);
  modMain::ShowWaitMsg("");
  window.SyncRS2SavedValues();
  window.setEnabled(true);
}

}  // namespace

// For district 123 and school 4567 the line is "\t00123-0004567" followed by CRLF. For group 5 the
// selpa text follows the dash instead. A Null or zero school leaves only "\t00123".
std::string BlankAgencyLine(std::int32_t userGroup, const Variant& district, const Variant& selpa,
                            const Variant& school) {
  std::string line = "\t" + vb::Format(district, "00000");
  if (userGroup == 5) {
    line += "-" + vb::TextOf(selpa);
  } else if (!school.IsNull() && vb::CLng(school) != 0) {
    line += "-" + vb::Format(school, "0000000");
  }
  return line + kCrLf;
}

void PrintBlankReportsCommand(frmMain& window) {
  // Read below to choose the no-agency mode; it is set back to zero again after a run that
  // completes.
  window.mlngNoLEASelected = 0;
  Trap silent("frmMain", "mnuNew_BlankReports_Click", Trap::Mode::Silent);
  silent([&] { window.KeepListRows(); });
  // The mark tells the selection check that blank reports are asked for;
  // it goes on every way out.
  auto mark = [&](bool on) { silent([&] { window.Menus().Item("mnuNew_BlankReports").Checked(on); }); };
  mark(true);
  // Clears the mark on every return, including the early ones and the failure path.
  vb::ScopeExit unmark([&] { mark(false); });

  if (!CheckPrinter(window)) return;
  if (!window.bSelectionMade(true, true)) return;
  // The two counts are zeroed so that the gathering calls below must fill them before the check
  // that follows.
  window.mintLEACount = 0;
  window.mintProgramCount = 0;
  // The selected agencies are gathered with the list's row handling stood
  // still, as the selection buttons walk it: a print makes no agency
  // current on its way and adds none of their status rows. Gathering the
  // programs sets the flag back.
  window.mblnLEABathMode = true;
  window.mstrSelectedLEAs = window.GetSelected();
  window.mstrSelectedPrograms = window.GetSelectedProgram();
  window.mblnLEABathMode = false;
  // With no agency or no program gathered, the window is restored and no log is written.
  if (window.mintLEACount == 0 || window.mintProgramCount == 0) {
    window.setEnabled(true);
    modMain::ShowWaitMsg("");
    window.SyncRS2SavedValues();
    window.activateWindow();
    return;
  }
  const vb::Date time = ui::Now();
  const std::string stamp = RunLogStamp(time, ui::Now());
  const bool noAgency = window.mlngNoLEASelected != 0;
  std::string agencyLines, programLines;
  try {
    // A clone is walked so that the window's own agency list keeps its current row. The form clone
    // is kept on the window and released after a completed run.
    db::RecordsetPtr agencies = vb::Deref(window.AgencyList().get()).Clone();
    window.mrsFormClone = vb::Deref(window.FormList().get()).Clone();
    db::Recordset& programs = *window.mrsFormClone;
    // The clone is moved to its first row only when it has rows and is not there already.
    if (agencies->RecordCount() > 0 && agencies->AbsolutePosition() != 1) agencies->MoveFirst();
    window.setEnabled(false);
    modMain::ShowWaitMsg(kWait);
    const std::int32_t group = modGlobals::GlobalParam().UserGroup;
    while (!agencies->Eof()) {
      const std::string flag = vb::UCase(vb::TextOf(agencies->Value("SELECTED")));
      // In no-agency mode a row flagged "NO" is taken too, though only the first row is ever
      // looked at.
      if (flag == "YES" || (noAgency && flag == "NO")) {
        if (!noAgency) {
          agencyLines += BlankAgencyLine(group, agencies->Value("district_id"), agencies->Value("selpa_ID"),
                                         agencies->Value("school_id"));
        }
        // Cleared for each agency, so the log lists the programs once, as gathered for the last
        // agency walked.
        programLines.clear();
        for (programs.MoveFirst(); !programs.Eof(); programs.MoveNext()) {
          if (vb::UCase(vb::TextOf(programs.Value("SELECTED"))) != "YES") continue;
          programLines += "\t" + vb::TextOf(programs.Value("Form_Display_Name")) + kCrLf;
          PrintProgram(window, *agencies, programs, noAgency);
        }
      }
      // With no agency, one pass over the programs prints each blank form a single time.
      if (noAgency) break;
      agencies->MoveNext();
    }
  } catch (const RunFailed&) {
    FailurePath(window);
    return;
  } catch (const std::exception&) {
    FailurePath(window);
    return;
  }

  std::string text = std::string("Blank ") + kReportsPrinting + stamp + kCrLf + kCrLf;
  // The agency block is left out in no-agency mode, since no agency lines were gathered.
  if (!noAgency) text += std::string("Selected LEA(s) ") + kCrLf + kCrLf + agencyLines + kCrLf;
  text += std::string("Selected Program(s)") + kCrLf + kCrLf + programLines + kCrLf + kPrintCompleted;
  window.mlngNoLEASelected = 0;
  window.mrsFormClone.reset();
  modMain::ShowWaitMsg("");
  Utilities::TransferStatus(text);
  window.setEnabled(true);
  window.SyncRS2SavedValues();
  window.activateWindow();
}

}  // namespace printing
