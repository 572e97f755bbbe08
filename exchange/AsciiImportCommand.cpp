/*
 * Runs the ASCII import command: it records the main window's agency position, shows the import
 * window modally over the disabled main window, then unloads it, refreshes both grids and restores
 * the position.
 */
#include "AsciiImportCommand.h"

#include <algorithm>
#include <memory>

#include "MainWindowRows.h"
#include "frmImportAscii.h"
#include "frmMain.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "vb/Trap.h"

namespace AsciiImportCommand {

void Run(frmMain& w) {
  if (!w.InLogonCounty()) return;
  Trap trap("frmMain", "mnuNew_ImportASCII_Click");
  // Stays -1 if reading the position fails, and is still passed on to SavePositions and
  // PutAgencyBack.
  long position = -1;
  trap([&] { position = mainwindowrows::AgencyPosition(w); });
  std::unique_ptr<frmImportAscii> window;
  trap([&] {
    window = std::make_unique<frmImportAscii>();
    window->Load();
    // Over the main window, not in a corner of the screen.
    window->move(w.frameGeometry().center() - window->rect().center());
  });
  trap([&] { mainwindowrows::SavePositions(w, position); });
  trap([&] { w.setEnabled(false); });
  trap([&] { ui::dialogs().ShowModal(vb::Deref(window)); });
  trap([&] {
    if (window && window->Loaded()) window->Unload();
    window.reset();
  });
  trap([&] { w.setEnabled(false); });
  trap([&] { w.RefreshTopandBottomGrid(false); });
  trap([&] { w.setEnabled(true); });
  trap([&] { w.EnableEntryScreens(false); });
  mainwindowrows::PutAgencyBack(trap, w, position);
}

// Until this registers Run with frmMain, the main window has no import command to call.
void Install() { frmMain::SetImportAsciiCommand(&Run); }

}  // namespace AsciiImportCommand
