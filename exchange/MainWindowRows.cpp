/*
 * Keeps the agency list's record-set position when an exchange command starts, passes it to the
 * main window's refresh, and at the end makes that row current, highlighted and focused again,
 * each restoring step trapped on its own.
 */
#include "MainWindowRows.h"

#include "frmMain.h"
#include "ui/DataGrid.h"
#include "vb/Trap.h"

namespace mainwindowrows {

long AgencyPosition(frmMain& w) {
  const db::RecordsetPtr& agencies = w.dgLEA->DataSource();
  return agencies ? agencies->AbsolutePosition() : -1;
}

void SavePositions(frmMain& w, long agencyPosition) { w.KeepListRows(agencyPosition); }

void PutAgencyBack(Trap& trap, frmMain& w, long position) {
  trap([&] {
    const db::RecordsetPtr& agencies = w.dgLEA->DataSource();
    // A position outside 1 to RecordCount, such as the -1 from AgencyPosition, leaves the record
    // set where it is.
    if (agencies && position >= 1 && position <= agencies->RecordCount()) agencies->AbsolutePosition(position);
  });
  trap([&] {
    const QModelIndex current = w.dgLEA->currentIndex();
    if (current.isValid()) w.dgLEA->selectRow(current.row());
  });
  trap([&] { w.setFocus(); });
}

}  // namespace mainwindowrows
