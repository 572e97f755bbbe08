/*
 * Exports one selected program's rows for the selected agencies to an ASCII file, then shows a
 * report of it. Run checks the selection and reads the selected agencies and programs from the
 * main window. It refuses when there are no agencies, no program, more than one program, or a
 * program on the not-exported list. Otherwise it fills an AsciiExport with the shared connection
 * and the global year, period and user group, and calls WriteAsciiExportFile. Each step runs under
 * the trap, and Install registers Run as the window's export command.
 */
#include "AsciiExportCommand.h"

#include <algorithm>
#include <filesystem>

#include "AsciiExport.h"
#include "ExchangeTexts.h"
#include "MainWindowRows.h"
#include "Utilities.h"
#include "frmMain.h"
#include "modGlobals.h"
#include "modMainStart.h"
#include "ui/Clock.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "vb/Conversions.h"
#include "vb/InList.h"
#include "vb/Trap.h"

namespace AsciiExportCommand {
namespace {

constexpr const char* kModule = "frmMain";
constexpr const char* kProcedure = "mnuNew_ExportASCII_Click";
constexpr const char* kDelimiter = ",";
using vb::kCrLf;

// Programs whose rows the file cannot hold, by form name upper-cased.
constexpr const char* kNotExported[] = {"ATTCSACD",      "ATTCS",       "ATTCOECS",           "ATTCSFUNDADA",
                                        "SELPAADAALLOC", "COUNTYMODEL", "NSSFUNDINGSELECTION"};
// The width of the agency list's correction column in a correction mode.
constexpr double kCorrectedWidth = 1100;

// Re-enables the window, clears the wait message and puts the agency row back; Run returns
// straight after it.
void Refuse(Trap& trap, frmMain& w, const char* message, long position) {
  trap([&] { ui::MsgBox(message, ui::vbInformation); });
  trap([&] { w.setEnabled(true); });
  trap([] { modMain::ShowWaitMsg(""); });
  mainwindowrows::PutAgencyBack(trap, w, position);
}

// The form name is upper-cased first, so the list matches it whatever its case.
bool NotExported(const std::string& formName) {
  return vb::InList(kNotExported, vb::UCase(formName));
}

// The report of a written file; with no agency's rows the file is gone and
// the report names none.
std::string Report(AsciiExport& run, const std::string& displayName, const std::string& startTime) {
  // The start time was taken when Run began, so the header shows when the export started, with
  // today's date.
  run.mstrExportHeader += exchangetexts::kExportDateTime + vb::Format(vb::Variant(ui::Now()), "mmm-dd-yyyy") + "  " + startTime +
                          kCrLf + kCrLf;
  if (run.mblnRecordsExported) {
    run.mstrExportHeader += exchangetexts::kAsciiFileName + run.mstrExportFileName + kCrLf + kCrLf;
    run.mstrExportHeader += exchangetexts::kExportGroup + displayName + kCrLf;
    return run.mstrExportHeader + run.mstrExportReport + kCrLf + kCrLf + "Export Operation Completed." + kCrLf + kCrLf +
           kCrLf + run.mstrExportFootnote;
  }
  // With no agency's rows exported, the file is removed; the error is ignored so that a missing
  // file still gives a report.
  std::error_code ignored;
  std::filesystem::remove(run.mstrExportFileName, ignored);
  run.mstrExportHeader += exchangetexts::kExportGroup + displayName + kCrLf;
  return run.mstrExportHeader + run.mstrExportReport + kCrLf + kCrLf + "Export Operation Completed.";
}

}  // namespace

void Run(frmMain& w) {
  Trap trap(kModule, kProcedure);
  AsciiExport run;
  std::string startTime;
  trap([&] { startTime = vb::Format(vb::Variant(ui::Now()), "hh:mm:ss"); });
  // -1 means no position was found; it is checked only after the positions are saved and the
  // counts cleared.
  long position = -1;
  trap([&] { position = mainwindowrows::AgencyPosition(w); });

  bool selected = false;
  trap([&] { selected = w.bSelectionMade(true, true); });
  if (!selected) {
    mainwindowrows::PutAgencyBack(trap, w, position);
    return;
  }
  trap([&] { mainwindowrows::SavePositions(w, position); });
  trap([&] {
    w.mintLEACount = 0;
    w.mintProgramCount = 0;
  });
  if (position == -1) {
    trap([] { ui::MsgBox(frmMain::kOperationNotValid, ui::vbCritical); });
    trap([&] { w.setFocus(); });
    return;
  }
  trap([&] { w.setEnabled(false); });

  // The agency list is walked as a batch: its moves take up no agency.
  trap([] { Utilities::ScreenMouseEnabled(false); });
  trap([&] {
    w.mblnLEABathMode = true;
    run.marrSelectedLEAs = w.GetExportSelected();
    // Agencies are the columns of a two-dimensional array, so an upper bound of 4 gives 5
    // agencies; any other shape gives 0, which the check below refuses.
    run.mintLEACount = run.marrSelectedLEAs.Dimensions() == 2 ? run.marrSelectedLEAs.UBound(2) + 1 : 0;
  });
  // Batch mode is cleared in a trap of its own, so it is reset even when reading the selection
  // failed.
  trap([&] { w.mblnLEABathMode = false; });
  trap([] { Utilities::ScreenMouseEnabled(true); });
  if (run.mintLEACount == 0) return Refuse(trap, w, frmMain::kSelectLEAs, position);

  trap([] { Utilities::ScreenMouseEnabled(false); });
  trap([&] { run.marrSelectedPrograms = w.GetSelectedProgram(); });
  trap([] { Utilities::ScreenMouseEnabled(true); });
  if (w.mintProgramCount == 0) return Refuse(trap, w, frmMain::kSelectProgram, position);
  if (w.mintProgramCount > 1) return Refuse(trap, w, "Only one program can be selected for export. Try again", position);
  std::string displayName, formName;
  trap([&] {
    // Column 0 is the name shown to the user and column 2 is the form name; the writer reads
    // column 1 as the form number for the layout.
    displayName = run.marrSelectedPrograms.At(0, run.mintProgramIndex);
    formName = run.marrSelectedPrograms.At(2, run.mintProgramIndex);
  });
  if (NotExported(formName)) return Refuse(trap, w, "This program cannot be exported", position);

  bool written = false;
  trap([&] {
    const clsGlobalParam& P = *modGlobals::gobjGlobalParam;
    run.conn = modGlobals::SharedConnection();
    run.ReportYear = P.ReportYear;
    run.ReportPeriod = P.ReportPeriod;
    run.LogonUserGroup = P.LogonUserGroup;
    // The display name is passed by reference and comes back with its slashes and quotes blanked;
    // the report then uses that changed name.
    written = WriteAsciiExportFile(run, displayName, formName, kDelimiter);
  });
  trap([] { Utilities::ScreenMouseEnabled(true); });
  trap([&] { w.setEnabled(false); });
  if (written) {
    std::string report;
    trap([&] { report = Report(run, displayName, startTime); });
    trap([&] { Utilities::TransferStatus(report); });
  }

  // The closing steps.
  trap([&] {
    // The correction column is shown at kCorrectedWidth when either correction menu is checked,
    // and is hidden at width 0 otherwise.
    const bool correction = w.Menus().Item("mnu_PY_P2").Checked() || w.Menus().Item("mnu_PY_Annual").Checked();
    w.dgLEA->Columns("CORRECTED").Width(correction ? kCorrectedWidth : 0);
  });
  trap([&] { w.setEnabled(true); });
  mainwindowrows::PutAgencyBack(trap, w, position);
  trap([&] { w.EnableEntryScreens(false); });
}

void Install() { frmMain::SetExportAsciiCommand(&Run); }

}  // namespace AsciiExportCommand
