/*
 * Each test gets a freshly built printing database, the program's print flags, job orientation and
 * job printer reset before and after it, and the printing seams installed in SetUp. The helpers
 * queue answers for the modal windows a print opens: the tax dialog's choice, or a preview whose
 * title, page count and orientation are kept. PrintFromTaxForm wraps one mPrintForm call in the
 * flags of a print started from an entry screen and clears them afterwards.
 */
#include "PrintingFixture.h"

#include <QPushButton>

#include "PrintPrompts.h"
#include "report/ReportPreview.h"
#include "Utilities.h"
#include "clsMyAdoUtils.h"
#include "frmTaxSummary.h"
#include "modGlobals.h"
#include "modMainPrintForm.h"
#include "modMainStart.h"
#include "ui/Printers.h"

namespace {

// Called in both SetUp and TearDown, so no test inherits the entry-screen flag, print source,
// landscape orientation or job printer of an earlier one.
void ResetPrintVariables() {
  modGlobals::gblnEntryScreenPrint = false;
  modGlobals::gstrPrintSource.clear();
  ui::SetJobOrientation(ui::OrientationPortrait);
  ui::SetJobPrinter("");
}

}  // namespace

void PrintingTest::SetUp() {
  ProgramTest::SetUp();
  // The shared connection is closed first, so the database file at DatabasePath() is rebuilt
  // without the program holding a connection open on it.
  modGlobals::gobjAdoUtils->CloseConn();
  fixtures::BuildPrintingDatabase(DatabasePath());
  ResetPrintVariables();
  printing::Install();
}

void PrintingTest::TearDown() {
  modMain::SetFormPrinter(nullptr);
  ResetPrintVariables();
  Utilities::ScreenMouseEnabled(true);
  ProgramTest::TearDown();
}

void PrintingTest::AnswerTaxDialog(const std::string& choice) { ::AnswerTaxDialog(dialogs_, choice); }

// The job orientation is read while the preview is showing, so a print that changes orientation
// can be checked against it; the preview is then closed through its own Close button.
void PrintingTest::RecordPreview(std::vector<Preview>& previews) {
  dialogs_.AnswerModal([&previews](QWidget& window) {
    auto& preview = dynamic_cast<report::ReportPreview&>(window);
    previews.push_back({preview.windowTitle().toStdString(), preview.Pages(), ui::JobOrientation()});
    preview.cmdClose->click();
    return 0;
  });
}

// The two flags are cleared right after the call, so a later print in the same test is not taken
// as coming from the form.
void PrintingTest::PrintFromTaxForm(std::shared_ptr<clsGlobalParam>& param) {
  modGlobals::gblnEntryScreenPrint = true;
  modGlobals::gstrPrintSource = "Form";
  modMain::mPrintForm(param, "Tax");
  modGlobals::gstrPrintSource.clear();
  modGlobals::gblnEntryScreenPrint = false;
}
