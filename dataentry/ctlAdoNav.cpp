/*
 * A record-navigator bar that moves through, adds, commits, cancels and deletes the rows of the
 * record set given through rs(). rs() hooks the set's move and will-change-field events. Each move
 * refreshes the "n of m" text and the move buttons. The first field change enables Update and
 * Cancel and marks the bar dirty, which disables moving until Update or Cancel clears it. Each
 * action runs its steps through separate Trap calls, so a failed step is reported and the later
 * steps still run. Each action also emits a signal so that the owning window can follow.
 */
#include "ctlAdoNav.h"

#include "ControlFace.h"
#include "DataEntryTexts.h"
#include "ui/Dialogs.h"
#include "ui/Pump.h"
#include "ui/Twips.h"
#include "vb/App.h"
#include "zelErrHandler.h"

namespace {

// The module name under which every failure of this bar is reported.
constexpr const char* kModule = "ctlAdoNav";

// The controls' places in twips: left, top, width, height.
constexpr ui::TwipsPlace kPlaces[] = {
    {"cmdMoveFirst", 0, 60, 375, 255},   {"cmdMovePrevious", 360, 60, 375, 255}, {"Text2", 720, 45, 795, 285},
    {"cmdMoveNext", 1485, 60, 375, 255}, {"cmdMoveLast", 1845, 60, 375, 255},    {"cmdAddNew", 2205, 60, 735, 255},
    {"cmdDelete", 2925, 60, 735, 255},   {"cmdUpdate", 840, 420, 735, 255},      {"cmdCancel", 1680, 420, 735, 255},
    {"cmdRefresh", 480, 780, 852, 372},
};
// The bar's own size: the visible row of buttons.
constexpr int kBarWidth = 3660;
// At 345 twips the bar covers the first row of buttons (top 60 + height 255 = 315). cmdUpdate and
// cmdCancel at top 420 and cmdRefresh at 780 lie below its resized height.
constexpr int kBarHeight = 345;

// The numeric field types whose Null a commit turns into 0: big, decimal,
// double, integer, numeric, single, small, tiny and the unsigned integers.
// Currency is not among them.
constexpr int kNumericTypes[] = {20, 14, 5, 3, 131, 4, 2, 16, 21, 19, 18, 17};

// A linear search of the twelve codes; every other type counts as not numeric here.
bool IsNumeric(db::DataType type) {
  for (int code : kNumericTypes)
    if (static_cast<int>(type) == code) return true;
  return false;
}

}  // namespace

ctlAdoNav::ctlAdoNav(QWidget* parent) : QWidget(parent) {
  setupUi(this);
  ui::UseLayoutFace(*this, ui::FaceFamily::Kept);
  ui::PlaceControls(*this, kPlaces);
  resize(ui::TwipsToPixelsX(kBarWidth), ui::TwipsToPixelsY(kBarHeight));
  SetMoveFaces(palette(), *cmdMoveFirst, *cmdMovePrevious, *cmdMoveNext, *cmdMoveLast);
  // Add and Delete start from the member defaults of canAdd_ and canDelete_; ReadProperties may
  // replace those later.
  cmdAddNew->setEnabled(canAdd_);
  cmdDelete->setEnabled(canDelete_);

  connect(cmdMoveFirst, &QPushButton::clicked, this, [this] { cmdMoveFirst_Click(); });
  connect(cmdMovePrevious, &QPushButton::clicked, this, [this] { cmdMovePrevious_Click(); });
  connect(cmdMoveNext, &QPushButton::clicked, this, [this] { cmdMoveNext_Click(); });
  connect(cmdMoveLast, &QPushButton::clicked, this, [this] { cmdMoveLast_Click(); });
  connect(cmdAddNew, &QPushButton::clicked, this, [this] { cmdAddNew_Click(); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
  connect(cmdUpdate, &QPushButton::clicked, this, [this] { Update(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel(); });
  connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
}

// Detaching through rs(nullptr) removes the set's handlers, which capture `this`, before the bar
// is destroyed.
ctlAdoNav::~ctlAdoNav() { rs(nullptr); }

db::Recordset& ctlAdoNav::Set() const { return vb::Deref(rs_.get()); }

void ctlAdoNav::rs(db::RecordsetPtr set) {
  if (rs_) {
    // The old set's handlers go first. Otherwise that set would go on calling ShowPosition and
    // rs_WillChangeField on this bar.
    rs_->RemoveMoveHandler(moveHandle_);
    rs_->RemoveWillChangeFieldHandler(fieldHandle_);
  }
  rs_ = std::move(set);
  if (!rs_) return;
  moveHandle_ = rs_->AddMoveHandler([this](db::Recordset&, db::MoveReason) { ShowPosition(); });
  fieldHandle_ = rs_->AddWillChangeFieldHandler([this](db::Recordset&, int) { rs_WillChangeField(); });
  // An open set shows where it stands at once, not only after its next move.
  if (rs_->State() == db::ObjectState::Open) ShowPosition();
}

// Returns an unopened set with a dynamic, client-side, optimistic cursor. If Create fails, the
// returned pointer stays empty.
db::RecordsetPtr ctlAdoNav::newRecordSet() {
  db::RecordsetPtr set;
  Trap trap(kModule, "newRecordSet");
  trap([&] {
    set = db::Recordset::Create();
    set->CursorType(db::CursorType::Dynamic);
    set->CursorLocation(db::CursorLocation::Client);
    set->LockType(db::LockType::Optimistic);
  });
  return set;
}

// --- Properties -------------------------------------------------------------------------

void ctlAdoNav::CanAdd(bool new_CanAdd) {
  Trap trap(kModule, "CanAdd[Let]");
  trap([&] { canAdd_ = new_CanAdd; });
  trap([&] { cmdAddNew->setEnabled(new_CanAdd); });
  trap([&] { emit PropertyChanged("CanAdd"); });
}

void ctlAdoNav::CanDelete(bool new_CanDelete) {
  Trap trap(kModule, "CanDelete[Let]");
  trap([&] { canDelete_ = new_CanDelete; });
  trap([&] { cmdDelete->setEnabled(new_CanDelete); });
  trap([&] { emit PropertyChanged("CanDelete"); });
}

// A dirty bar disables every move button. Add is reset to canAdd_ either way.
void ctlAdoNav::Dirty(bool newValue) {
  Trap trap(kModule, "Dirty[Let]");
  trap([&] { dirty_ = newValue; });
  trap([&] { EnableNavigation(!newValue); });
  trap([&] { cmdAddNew->setEnabled(canAdd_); });
}

void ctlAdoNav::ReadProperties(const QVariantMap& bag) {
  Trap trap(kModule, "UserControl_ReadProperties");
  // Reading uses the defaults CanAdd true and CanDelete false. WriteProperties stores only values
  // that differ from these, so an empty bag reads back as the defaults.
  trap([&] { canAdd_ = bag.value("CanAdd", true).toBool(); });
  trap([&] { canDelete_ = bag.value("CanDelete", false).toBool(); });
  trap([&] { cmdAddNew->setEnabled(canAdd_); });
  trap([&] { cmdDelete->setEnabled(canDelete_); });
}

QVariantMap ctlAdoNav::WriteProperties() const {
  QVariantMap bag;
  if (!canAdd_) bag.insert("CanAdd", false);
  if (canDelete_) bag.insert("CanDelete", true);
  return bag;
}

// --- Buttons that follow the position -----------------------------------------------------

void ctlAdoNav::SetEditButtons(bool enabled) {
  cmdUpdate->setEnabled(enabled);
  cmdCancel->setEnabled(enabled);
}

void ctlAdoNav::EnableNavigation(bool on) {
  Trap trap(kModule, "EnableNavigation");
  trap([&] {
    QPushButton* moves[] = {cmdMoveFirst, cmdMovePrevious, cmdMoveNext, cmdMoveLast};
    // With navigation off, or fewer than two rows, all four move buttons are off. For example, at
    // row 1 of 3, First and Previous are off and Next and Last are on.
    if (!on || Set().RecordCount() <= 1) {
      for (QPushButton* button : moves) button->setEnabled(false);
      return;
    }
    const long position = Set().AbsolutePosition();
    const long count = Set().RecordCount();
    cmdMovePrevious->setEnabled(position != 1);
    cmdMoveFirst->setEnabled(position != 1);
    cmdMoveNext->setEnabled(position != count);
    cmdMoveLast->setEnabled(position != count);
  });
  Trap quiet(kModule, "EnableNavigation", Trap::Mode::Silent);
  // The Delete button follows the row count even when navigation is off. It is enabled only when
  // there are rows and canDelete_ is set.
  quiet([&] { cmdDelete->setEnabled(Set().RecordCount() > 0 && canDelete_); });
}

// The record set moved (for whatever reason): the position text, and the
// buttons for the new position. A row being added counts as one more row.
void ctlAdoNav::ShowPosition() {
  Trap trap(kModule, "rs_MoveComplete");
  bool outside = false;
  trap([&] { outside = Set().Bof() || Set().Eof(); });
  // A set at BOF or EOF shows "0 of 0" with every move button off.
  if (outside) {
    trap([&] { Text2->setText("0 of 0"); });
    trap([&] { EnableNavigation(false); });
    return;
  }
  Trap quiet(kModule, "rs_MoveComplete", Trap::Mode::Silent);
  quiet([&] { EnableNavigation(true); });
  quiet([&] {
    long position = Set().AbsolutePosition();
    long count = Set().RecordCount();
    // For example, with 4 stored rows and a new row pending, the text reads "5 of 5".
    if (position == -1) position = count = count + 1;
    Text2->setText(QString("%1 of %2").arg(position).arg(count));
  });
  // Any move ends the display of a pending edit, so Update and Cancel are disabled after every
  // move.
  quiet([&] { SetEditButtons(false); });
}

void ctlAdoNav::rs_WillChangeField() {
  Trap trap(kModule, "rs_WillChangeField");
  trap([&] { SetEditButtons(true); });
  // Dirty(true) disables moving until the edit is committed or cancelled.
  trap([&] { Dirty(true); });
}

// --- Moving ------------------------------------------------------------------------------------

void ctlAdoNav::cmdMoveFirst_Click() {
  Trap trap(kModule, "cmdMoveFirst_Click", Trap::Mode::Silent);
  trap([&] { Set().MoveFirst(); });
  trap([&] { emit FirstRecord(); });
}

void ctlAdoNav::cmdMoveLast_Click() {
  Trap trap(kModule, "cmdMoveLast_Click", Trap::Mode::Silent);
  trap([&] { Set().MoveLast(); });
  trap([&] { emit LastRecord(); });
}

void ctlAdoNav::cmdMoveNext_Click() {
  Trap trap(kModule, "cmdMoveNext_Click", Trap::Mode::Silent);
  trap([&] { Set().MoveNext(); });
  trap([&] { emit NextRecord(); });
  trap([&] {
    // A move past the last row leaves the set at EOF, so Next is disabled there; Previous is
    // handled the same way at BOF.
    if (Set().Eof()) cmdMoveNext->setEnabled(false);
  });
}

void ctlAdoNav::cmdMovePrevious_Click() {
  Trap trap(kModule, "cmdMovePrevious_Click", Trap::Mode::Silent);
  trap([&] { Set().MovePrevious(); });
  trap([&] { emit PreviousRecord(); });
  trap([&] {
    if (Set().Bof()) cmdMovePrevious->setEnabled(false);
  });
}

// Back to the row at a 1-based position, counted from the first row.
void ctlAdoNav::ReturnTo(long position) {
  // For example, position 3 means the first row and then two rows forward.
  Set().MoveFirst();
  Set().Move(position - 1);
}

void ctlAdoNav::cmdRefresh_Click() {
  Trap trap(kModule, "cmdRefresh_Click", Trap::Mode::Silent);
  long position = 0;
  trap([&] { position = Set().AbsolutePosition(); });
  trap([&] { Set().Requery(); });
  trap([&] {
    // Back to the same position if the requeried set still has that many rows. For example, at row
    // 5 with only 3 rows after the requery, the set goes to the last row.
    if (Set().RecordCount() >= position)
      ReturnTo(position);
    else
      Set().MoveLast();
  });
}

// --- Adding, committing, cancelling, deleting -----------------------------------------------

void ctlAdoNav::cmdAddNew_Click() {
  Trap trap(kModule, "cmdAddNew_Click", Trap::Mode::Silent);
  trap([&] {
    // 0 when the set is empty. Cancel returns to this position only when it is above 1.
    positionBeforeAdd_ = static_cast<std::int16_t>(Set().RecordCount() >= 1 ? Set().AbsolutePosition() : 0);
  });
  trap([&] {
    Set().AddNew();
    adding_ = true;
  });
  trap([&] { emit OnAddNew(rs_); });
  trap([&] { SetEditButtons(true); });
  trap([&] {
    ui::DoEvents();
    ui::DoEvents();
  });
  trap([&] {
    const long count = Set().RecordCount();
    // With rows present, Add stays enabled only while no field has changed since the add.
    cmdAddNew->setEnabled(count == 0 || (count > 0 && !dirty_));
  });
}

void ctlAdoNav::Update() {
  Trap trap(kModule, "Update");
  trap([&] {
    db::Recordset& set = Set();
    // Nulls in numeric fields become 0 before the commit.
    for (int i = 0; i < set.FieldCount(); ++i)
      if (IsNumeric(set.FieldInfo(i).type) && set.Value(i).IsNull()) set.SetValue(i, vb::Variant(0));
  });
  // Moving by no rows commits the edit; a commit that fails keeps the row
  // dirty so that the user can mend it or cancel.
  if (!trap([&] { Set().Move(0); })) return;
  // adding_ is cleared only after a successful commit, so Cancel and Delete still treat a failed
  // new row as pending.
  trap([&] { adding_ = false; });
  trap([&] { Dirty(false); });
  trap([&] { SetEditButtons(false); });
}

void ctlAdoNav::Cancel() {
  Trap trap(kModule, "Cancel");
  long position = 0;
  trap([&] {
    // Only a stored row has a position to return to; a new row keeps 0.
    if (!adding_) position = Set().AbsolutePosition();
  });
  // Read before adding_ is cleared on the next step.
  const bool wasAdding = adding_;
  trap([&] { adding_ = false; });
  trap([&] { Dirty(false); });
  trap([&] { Set().CancelUpdate(); });
  // The requery re-reads the rows, after which the position is restored by hand.
  trap([&] { Set().Requery(); });
  trap([&] {
    // For example, a row added while standing on row 3 returns to row 3. With positionBeforeAdd_
    // at 0 or 1, no move is made after the requery.
    if (wasAdding && positionBeforeAdd_ > 1)
      ReturnTo(positionBeforeAdd_);
    else if (position >= 1)
      ReturnTo(position);
  });
  trap([&] { SetEditButtons(false); });
}

void ctlAdoNav::cmdDelete_Click() {
  Trap trap(kModule, "cmdDelete_Click");
  long count = 0;
  // If the row count cannot be read, the deletion stops.
  if (!trap([&] { count = Set().RecordCount(); })) return;
  if (count < 1) {
    trap([&] { ui::MsgBox(dataentry::kNothingToDelete, ui::vbInformation, vb::App::Title()); });
    return;
  }
  bool confirmed = false;
  trap([&] { confirmed = ui::MsgBox(dataentry::kDeleteQuestion, ui::vbQuestion + ui::vbYesNo, dataentry::kDeleteTitle) == ui::vbYes; });
  if (!confirmed) return;
  if (adding_) {
    // Only the pending new row goes; no stored row is deleted.
    Trap quiet(kModule, "cmdDelete_Click", Trap::Mode::Silent);
    quiet([&] { Cancel(); });
    quiet([&] { EnableNavigation(true); });
    quiet([&] { emit OnDeleteRecord(); });
    return;
  }
  // A deletion the record set refuses is reported and changes nothing.
  long position = 0;
  if (!trap([&] {
        // The position is read before Delete. Delete and Update run in one step, so a refused
        // deletion skips everything below.
        position = Set().AbsolutePosition();
        Set().Delete();
        Set().Update();
      }))
    return;
  Trap quiet(kModule, "cmdDelete_Click", Trap::Mode::Silent);
  quiet([&] {
    // `count` is the row count before the deletion. For example, deleting row 5 of 5 makes
    // position equal count, and the set moves to the new last row (row 4). Deleting row 2 of 5
    // moves next from the deleted row's place.
    if (Set().RecordCount() <= 1)
      Set().MoveFirst();
    else if (position == count)  // the last row went: the new last row
      Set().MoveLast();
    else
      Set().MoveNext();
  });
  quiet([&] { EnableNavigation(true); });
  quiet([&] { emit OnDeleteRecord(); });
}
