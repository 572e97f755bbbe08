/*
 * Wraps each Qt widget below a container as a BoundControl, so that the form-data binding can read
 * and write it without knowing its widget type. On every call, QtControl casts the widget to a
 * line edit, plain text box, rich text box, combo box or check box and uses the first kind that
 * matches. Any other kind, or a property that kind lacks, raises the not-supported error. Gathered
 * wraps either that control or one a maker supplied, and caches its name and tag. QtBoundControls
 * owns the wrappers and hands them out as raw pointers, in the order findChildren returns the
 * widgets.
 */
#include "BoundControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

#include "vb/Conversions.h"

namespace {

// Every property a control lacks ends here. Because it never returns, the value-returning methods
// can end with this call and need no return statement.
[[noreturn]] void NotSupported() { vb::Raise(vb::err::NotSupported); }

class QtControl final : public BoundControl {
 public:
  explicit QtControl(QWidget& widget) : widget_(widget) {}

  std::string Name() const override { return widget_.objectName().toStdString(); }
  // A widget without a "tag" property yields an invalid QVariant, which reads as an empty string.
  std::string Tag() const override { return widget_.property("tag").toString().toStdString(); }

  vb::Variant Text() const override {
    // The casts are tried in this order and the first match answers; a widget of none of these
    // kinds falls through to the error.
    if (auto* edit = qobject_cast<QLineEdit*>(&widget_)) return vb::Variant(edit->text().toStdString());
    if (auto* text = qobject_cast<QPlainTextEdit*>(&widget_)) return vb::Variant(text->toPlainText().toStdString());
    if (auto* text = qobject_cast<QTextEdit*>(&widget_)) return vb::Variant(text->toPlainText().toStdString());
    if (auto* combo = qobject_cast<QComboBox*>(&widget_)) return vb::Variant(combo->currentText().toStdString());
    NotSupported();
  }

  void Text(const vb::Variant& value) override {
    const QString text = QString::fromStdString(vb::TextOf(value));
    if (auto* edit = qobject_cast<QLineEdit*>(&widget_)) return edit->setText(text);
    // A box that already holds the text is left as it is: setting it again
    // would lay the document out anew and report it changed.
    if (auto* box = qobject_cast<QPlainTextEdit*>(&widget_)) {
      if (box->toPlainText() != text) box->setPlainText(text);
      return;
    }
    if (auto* box = qobject_cast<QTextEdit*>(&widget_)) {
      if (box->toPlainText() != text) box->setPlainText(text);
      return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(&widget_)) {
      // By default findText matches exactly and case-sensitively. Example: when "B" is in the list
      // it is selected; otherwise an editable box shows "B" in its edit field, and a fixed list is
      // left with no selection (index -1).
      int index = combo->findText(text);
      if (index >= 0) return combo->setCurrentIndex(index);
      if (combo->isEditable()) return combo->setEditText(text);
      return combo->setCurrentIndex(-1);
    }
    NotSupported();
  }

  vb::Variant Value() const override {
    if (auto* check = qobject_cast<QCheckBox*>(&widget_)) {
      switch (check->checkState()) {
        case Qt::Checked: return vb::Variant(static_cast<std::int16_t>(1));
        case Qt::PartiallyChecked: return vb::Variant(static_cast<std::int16_t>(2));
        default: return vb::Variant(static_cast<std::int16_t>(0));
      }
    }
    NotSupported();
  }

  void Value(const vb::Variant& value) override {
    if (auto* check = qobject_cast<QCheckBox*>(&widget_)) {
      // CLng converts the variant first; any number other than 1 or 2, such as 0 or 5, unchecks
      // the box.
      const long v = vb::CLng(value);
      return check->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    NotSupported();
  }

  void ListIndex(int index) override {
    if (auto* combo = qobject_cast<QComboBox*>(&widget_)) return combo->setCurrentIndex(index);
    NotSupported();
  }

 private:
  // The widget is held by reference, so it must outlive this wrapper.
  QWidget& widget_;
};

// A gathered control, answering the name and tag it had when it was
// gathered: the binding routines ask them of every control on every fill
// and save, and reading them from the widget each time (its object name
// and a dynamic property, both converted) cost more than moving the value.
class Gathered final : public BoundControl {
 public:
  // control_ is declared before name_ and tag_, so it has already been moved in when they call
  // Name and Tag; reordering the fields would read through an empty pointer.
  explicit Gathered(std::unique_ptr<BoundControl> control)
      : control_(std::move(control)), name_(control_->Name()), tag_(control_->Tag()) {}

  std::string Name() const override { return name_; }
  std::string Tag() const override { return tag_; }
  vb::Variant Text() const override { return control_->Text(); }
  void Text(const vb::Variant& text) override { control_->Text(text); }
  vb::Variant Value() const override { return control_->Value(); }
  void Value(const vb::Variant& value) override { control_->Value(value); }
  void ListIndex(int index) override { control_->ListIndex(index); }

 private:
  std::unique_ptr<BoundControl> control_;
  std::string name_;
  std::string tag_;
};

}  // namespace

// These defaults serve any control that overrides only Name and Tag: every property it leaves out
// raises the error.
vb::Variant BoundControl::Text() const { NotSupported(); }
void BoundControl::Text(const vb::Variant&) { NotSupported(); }
vb::Variant BoundControl::Value() const { NotSupported(); }
void BoundControl::Value(const vb::Variant&) { NotSupported(); }
void BoundControl::ListIndex(int) { NotSupported(); }

QtBoundControls::QtBoundControls(QWidget& container, const Maker& maker) {
  for (QWidget* widget : container.findChildren<QWidget*>()) {
    // findChildren returns all descendants, not only direct children, so widgets inside nested
    // containers are gathered too. A maker that answers nullptr, or no maker at all, leaves the
    // widget to QtControl.
    std::unique_ptr<BoundControl> own = maker ? maker(*widget) : nullptr;
    owned_.push_back(std::make_unique<Gathered>(own ? std::move(own) : std::make_unique<QtControl>(*widget)));
    // view_ holds the same objects as owned_, index for index. The pointers stay valid as owned_
    // grows, because only the unique_ptrs move and not the controls they own.
    view_.push_back(owned_.back().get());
  }
}

QtBoundControls::~QtBoundControls() = default;
