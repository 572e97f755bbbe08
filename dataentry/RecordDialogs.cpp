#include "RecordDialogs.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "Utilities.h"
#include "modGlobals.h"
#include "ui/Dialogs.h"
#include "ui/Pump.h"
#include "ui/Twips.h"
#include "vb/VbError.h"

namespace recorddialogs {

bool HasRows(const db::RecordsetPtr& rs) {
  return rs && rs->State() == db::ObjectState::Open && rs->RecordCount() > 0;
}

bool NoExistingRecord(Trap& trap, const db::RecordsetPtr& found) {
  bool exists = true;
  if (!trap([&] { exists = !vb::Deref(found).Eof() && found->RecordCount() >= 1; })) return false;
  if (exists) trap([] { ui::MsgBox("Record already exists for this selection", ui::vbInformation); });
  return !exists;
}

void CancelNewRecord(const char* module, ui::Form& window) {
  Trap trap(module, "cmdCancel_Click");
  trap([] {
    modGlobals::glngNewResCountyID = 0;
    modGlobals::glngNewResDistrictID = 0;
  });
  trap([&] { window.Unload(); });
}

namespace {

void FitLabels(QWidget& window) {
  for (QLabel* label : window.findChildren<QLabel*>()) {
    const int missing = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() - label->width();
    if (missing <= 0) continue;
    const Qt::Alignment alignment = label->alignment();
    const int left = alignment & Qt::AlignRight ? missing : alignment & Qt::AlignHCenter ? missing / 2 : 0;
    label->setGeometry(label->x() - left, label->y(), label->width() + missing, label->height());
  }
}

// The width a drop-down list needs to show `text` whole.
int ListWidthFor(const QComboBox& box, const QString& text) {
  QStyleOptionComboBox option;
  option.initFrom(&box);
  option.editable = box.isEditable();
  const QSize content(box.fontMetrics().horizontalAdvance(text), box.height());
  return box.style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, &box).width();
}

// The lists of these dialogs end at the window's right margin, one under
// the other, and the buttons are centred below them: a list that must grow
// takes the lists ending where it does and the window with it, and the
// buttons stay centred. The window never grows past its screen, nor out of
// it.
void WidenLists(QWidget& window, QComboBox& box, int wanted) {
  const int right = box.x() + box.width();
  const int margin = window.width() - right;
  if (const QScreen* screen = window.screen())
    wanted = std::min(wanted, screen->availableGeometry().width() - margin - box.x());
  const int grow = wanted - box.width();
  if (grow <= 0) return;
  for (QComboBox* list : window.findChildren<QComboBox*>())
    if (list->x() + list->width() == right) list->resize(list->width() + grow, list->height());
  for (QPushButton* button : window.findChildren<QPushButton*>()) button->move(button->x() + grow / 2, button->y());
  window.setFixedSize(window.width() + grow, window.height());
  if (const QScreen* screen = window.screen(); screen && window.isVisible()) {
    const int overflow = window.frameGeometry().right() - screen->availableGeometry().right();
    if (overflow > 0) window.move(window.x() - overflow, window.y());
  }
}

// Each drop-down list grows, as rows come in, until it shows its longest
// row whole; its drop-down is then as wide as the list.
void ListsFitTheirRows(QWidget& window) {
  for (QComboBox* box : window.findChildren<QComboBox*>()) {
    QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, box,
                     [&window, box](const QModelIndex&, int first, int last) {
                       int wanted = 0;
                       for (int row = first; row <= last; ++row)
                         wanted = std::max(wanted, ListWidthFor(*box, box->itemText(row)));
                       WidenLists(window, *box, wanted);
                     });
  }
}

}  // namespace

void DesignLook(QWidget& window) {
  ui::UseLayoutFace(window);
  FitLabels(window);
  window.setFixedSize(window.size());
  ListsFitTheirRows(window);
}

namespace {

// While a window is busy, the user's input aimed at it or anything in it is
// dropped, as a disabled window drops it. (Disabling the window itself
// would tell each of its widgets and menus, and each again when it is
// enabled: the tax form's save did so twice for every save.)
class BusyInput final : public QObject {
 public:
  // The application forgets a filter that is deleted (with its window).
  explicit BusyInput(QWidget& window) : QObject(&window), window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  bool eventFilter(QObject* target, QEvent* event) override {
    if (!ui::IsUserInput(event->type())) return false;
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget || (widget != &window_ && !window_.isAncestorOf(widget))) return false;
    // An override taken here keeps the key from starting a shortcut; the
    // key itself is dropped next.
    event->accept();
    return true;
  }

 private:
  QWidget& window_;
};

BusyInput* BusyInputOf(QWidget& window) {
  for (QObject* child : window.children())
    if (auto* input = dynamic_cast<BusyInput*>(child)) return input;
  return nullptr;
}

}  // namespace

void ShowBusy(QWidget& window, bool busy) {
  Utilities::ScreenMouseEnabled(!busy);
  BusyInput* input = BusyInputOf(window);
  if (!busy) {
    if (input) QCoreApplication::instance()->removeEventFilter(input);
    delete input;
    return;
  }
  if (input) return;
  // The line being edited is left first, as disabling the window leaves it:
  // it checks its value before the work reads it, and no line keeps the
  // focus through the work.
  if (QWidget* focused = window.focusWidget()) focused->clearFocus();
  new BusyInput(window);
}

BusyWindow::BusyWindow(QWidget& window) : window_(window) { ShowBusy(window_, true); }

BusyWindow::~BusyWindow() { ShowBusy(window_, false); }

}  // namespace recorddialogs
