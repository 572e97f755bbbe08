#include "Program.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "AsciiExportCommand.h"
#include "AsciiImportCommand.h"
#include "NumFieldHost.h"
#include "Utilities.h"
#include "frmCORRECTION_REASON.h"
#include "frmExport.h"
#include "frmFormNote.h"
#include "frmImport.h"
#include "frmMain.h"
#include "frmMainCertException.h"
#include "frmMainCertification.h"
#include "frmMainSummaryPrint.h"
#include "frmTax.h"
#include "frmTransfer.h"
#include "frmUpdateCDS.h"
#include "modMainPrintForm.h"
#include "modMainStart.h"
#include "ui/Form.h"
#include "vb/End.h"

namespace levbook {
namespace {

bool AnyWindowOpen() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) return true;
  return false;
}

// What goes before the process ends, either way: the program's windows
// (the status report kept for later among them) and the single-instance
// lock with its local server are Qt objects, which must not be left to the
// exit handlers that run after Qt's own have.
void ReleaseQtObjects() {
  Utilities::EndApp();
  ui::DestroyAllWindows();
}

[[noreturn]] void EndProgram(int exitCode) {
  ReleaseQtObjects();
  std::exit(exitCode);
}

}  // namespace

int Run() {
  // The numeric fields lay amounts out with the program's Format and show
  // their modal windows through the dialogs.
  NumFieldHost::Install();
  // The windows of later parts of the program that earlier ones open.
  frmMain::Install();
  frmFormNote::Install();
  frmCORRECTION_REASON::Install();
  frmTax::Install();
  frmExport::Install();
  frmImport::Install();
  frmUpdateCDS::Install();
  frmTransfer::Install();
  AsciiExportCommand::Install();
  AsciiImportCommand::Install();
  // The entry-screen reports behind the tax form's Print.
  printing::Install();
  // File > Print > Certification, COE Certification, Blank Certification.
  printing::InstallCertificationCommands();
  // File > Print > Summary and the certification exception previews.
  printing::InstallSummaryCommand();
  printing::InstallCertExceptionCommands();

  vb::SetEndHandler(EndProgram);
  modMain::Main();
  const int exitCode = AnyWindowOpen() ? QApplication::exec() : 0;
  ReleaseQtObjects();
  return exitCode;
}

}  // namespace levbook
