#include "modMainPrintForm.h"

#include <optional>

#include "FormData.h"
#include "frmMainPrintReports.h"
#include "ReportQuery.h"
#include "Utilities.h"
#include "frmTaxSummary.h"
#include "modGlobals.h"
#include "modMainReports.h"
#include "modMainStart.h"
#include "ui/Dialogs.h"
#include "ui/Printers.h"
#include "ui/Pump.h"
#include "vb/Conversions.h"
#include "vb/ScopeExit.h"
#include "zelErrHandler.h"

namespace modMain {
namespace {

constexpr const char* kModule = "modMain";
// The tax dialog: the tax type chosen, none for a cancel.
std::optional<std::int16_t> ChooseTaxType() {
  const std::optional<std::int16_t> choice = frmTaxSummary::Ask();
  ui::DoEvents();
  return choice;
}

}  // namespace

bool HasTaxRecords(std::int32_t CountyID, std::int32_t DistrictID, std::int32_t ReportYear,
                   std::int32_t ReportPeriod, std::int16_t TaxType) {
  const forms::FormScope scope{
      .year = ReportYear, .period = ReportPeriod, .county = CountyID, .district = DistrictID, .taxType = TaxType};
  db::RecordsetPtr rows = forms::Snapshot(modGlobals::SharedConnection(), taxform::DistrictRowsOfType(scope));
  if (rows->RecordCount() > 0) return true;
  Utilities::ScreenMouseEnabled(modGlobals::gblnEntryScreenPrint);
  if (modGlobals::gstrPrintSource == "Form") ui::MsgBox(Utilities::kNoRecordsToPrint, ui::vbInformation);
  return false;
}

void PrintEntryScreenForm(std::shared_ptr<clsGlobalParam>& Param, const std::string& TableName,
                          printing::RunLog* batch) {
  // Any failure is reported once and ends the printer: a report is never
  // headed or printed a second time.
  Trap trap(kModule, "mPrintForm", Trap::Mode::Leave);
  trap([&] {
    const clsGlobalParam& P = vb::Deref(Param.get());
    const std::string formKey = vb::UCase(P.formname);

    // The tax type of the tax form's rows; other forms have none.
    std::int16_t taxType = 0;
    if (formKey == "TAX") {
      const std::optional<std::int16_t> choice = ChooseTaxType();
      if (!choice) {
        Utilities::ScreenMouseEnabled(modGlobals::gblnEntryScreenPrint);
        if (batch) batch->Note(printing::kCancelledNote);
        return;
      }
      taxType = *choice;
      if (!HasTaxRecords(P.CountyID, P.DistrictID, P.ReportYear, P.ReportPeriod, taxType)) {
        if (batch) batch->Note(printing::kNoRecordsToPrintNote);
        return;
      }
      Utilities::ScreenMouseEnabled(modGlobals::gblnEntryScreenPrint);
    }

    std::shared_ptr<report::Report> rpt = GetReport(formKey);
    if (!rpt) {
      ui::MsgBox(printing::kNoReportAvailable, ui::vbInformation);
      if (batch) batch->Note(std::string("- ") + printing::kNoReportAvailable);
      return;
    }

    db::RecordsetPtr rows = forms::Snapshot(
        modGlobals::SharedConnection(),
        GetReportSQL(modGlobals::SharedConnection(), P.formname, TableName, P.ReportYear, P.CountyID,
                     P.ReportPeriod, P.DistrictID, P.SchoolId, taxType));
    const long printedRows = rows->RecordCount();
    if (printedRows <= 0) {
      if (batch) {
        batch->Note(printing::kNoRecordsToPrintNote);
      } else if (modGlobals::gstrPrintSource == "Form") {
        ui::MsgBox(Utilities::kNoRecordsToPrint, ui::vbInformation);
      }
      return;
    }
    rows->MoveFirst();
    rpt->DataSource(rows);
    const vb::Variant statusRecords = SetReportHeading(*rpt, *rows, P);

    if (batch) {
      rpt->Orientation(ui::OrientationPortrait);
      ui::DoEvents();
      Utilities::Time_Process();
      rpt->PrintReport(false);
      for (int wait = 0; wait < 2; ++wait) {
        while (rpt->AsyncCount() > 0) ui::DoEvents();
      }
      // A job cancelled (the PDF printer's question) or refused prints
      // nothing, whatever the rows.
      if (rpt->LastJobOutcome() == ui::JobOutcome::Cancelled) {
        batch->Note(printing::kCancelledNote);
        return;
      }
      if (rpt->LastJobOutcome() == ui::JobOutcome::Failed) {
        batch->Note(printing::kNotPrintedNote);
        return;
      }
      // The tax report counts the rows it printed; another report the
      // records of its form's status row.
      const std::string count =
          rpt->Name() == "rptTax" ? std::to_string(printedRows) : vb::TextOf(statusRecords);
      batch->Note("- Number of Record(s) Printed = " + count);
      return;
    }

    // The program's job orientation is put back on every way out.
    vb::ScopeExit kept([orientation = ui::JobOrientation()] { ui::SetJobOrientation(orientation); });
    Utilities::SetPrinterOrientation(ui::OrientationPortrait);
    rpt->Show(1);
  });
}

}  // namespace modMain

namespace printing {

void Install() {
  // The tax form's print: a preview, never a batch.
  modMain::SetFormPrinter([](std::shared_ptr<clsGlobalParam>& Param, const std::string& TableName) {
    modMain::PrintEntryScreenForm(Param, TableName, nullptr);
  });
  InstallCommands();
}

}  // namespace printing
