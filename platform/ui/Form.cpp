/*
 * Gives the program's dialogs the classic life of a form on top of QDialog and adds helpers that
 * find windows and end them. ShowModal and ShowModeless run Load and then Form_Activate before the
 * window appears. Every close passes through QueryUnload before RunUnload: Unload from code,
 * Escape through reject, and the close box through closeEvent. UnloadAll and DestroyAllWindows
 * walk the top-level windows through QPointer, because handlers may delete windows while the walk
 * runs.
 */
#include "ui/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QPointer>
#include <vector>
#include <string>

#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/Pump.h"
#include "ui/ScreenPlace.h"
#include "vb/ScopeExit.h"
#include "vb/VbError.h"

namespace ui {

Form::Form(QWidget* parent) : QDialog(parent) {}

int Form::ShowModal() {
  // Load comes before Form_Activate, so activation always sees a loaded form; the result is what
  // the installed Dialogs implementation answers.
  Load();
  Form_Activate();
  return dialogs().ShowModal(*this);
}

void Form::ShowModeless() {
  Load();
  Form_Activate();
  // Clearing modality makes show() open the window without blocking input to the program's other
  // windows.
  setModal(false);
  show();
}

bool Form::QueryUnload(UnloadMode mode) {
  // A form that is not loaded has nothing to unload, so any close of it is allowed.
  if (!Loaded()) return true;
  // A close asked for while Form_QueryUnload is still running is refused; ScopeExit clears the
  // flag even when the handler throws.
  if (querying_) return false;
  querying_ = true;
  vb::ScopeExit querying([&] { querying_ = false; });
  bool cancel = false;
  Form_QueryUnload(cancel, mode);
  return !cancel;
}

bool Form::Unload(int result) {
  // When the ask is cancelled, the form stays open, RunUnload does not run and the result code is
  // dropped.
  if (!QueryUnload(UnloadMode::Code)) return false;
  RunUnload();
  QDialog::done(result);
  return true;
}

// Escape reaches QDialog::reject, so routing it through Unload makes Form_QueryUnload see Code
// rather than ControlMenu.
void Form::reject() { Unload(QDialog::Rejected); }

void Form::showEvent(QShowEvent* event) {
  // Only shows that the program asks for are placed on screen; a spontaneous show from the window
  // system keeps the window where it is.
  if (!event->spontaneous()) PlaceOnScreen(*this);
  QDialog::showEvent(event);
}

void Form::closeEvent(QCloseEvent* event) {
  if (!QueryUnload(UnloadMode::ControlMenu)) {
    // Ignoring the event keeps the window open.
    event->ignore();
    return;
  }
  RunUnload();
  QDialog::closeEvent(event);
}

void Form::keyPressEvent(QKeyEvent* event) {
  if (!PressFocusedButton(*this, *event)) QDialog::keyPressEvent(event);
}

bool PressFocusedButton(QWidget& window, QKeyEvent& event) {
  const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  // The keypad modifier is masked out because Enter on the number pad carries it; any other
  // modifier, such as Shift+Enter, leaves the key to the window.
  if (!enter || (event.modifiers() & ~Qt::KeypadModifier)) return false;
  auto* button = qobject_cast<QPushButton*>(window.focusWidget());
  // A disabled or hidden focused button is not pressed, and the key falls through to QDialog's own
  // handling.
  if (!button || !button->isEnabled() || !button->isVisible()) return false;
  event.accept();
  button->click();
  return true;
}

QWidget* FindForm(std::string_view name) {
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* form = dynamic_cast<FormLife*>(widget);
    if (form && form->Loaded() && widget->objectName() == wanted) return widget;
  }
  return nullptr;
}

QWidget& Control(QWidget& window, std::string_view name) {
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  if (auto* control = window.findChild<QWidget*>(wanted)) return *control;
  throw vb::VbError(vb::err::NotSupported, window.objectName().toStdString() + " has no control " + std::string(name));
}

void UnloadAll() {
  // Windows may be deleted while events run: hold them weakly.
  std::vector<QPointer<QWidget>> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) windows.emplace_back(widget);
  for (const QPointer<QWidget>& window : windows) {
    if (!window) continue;
    if (auto* form = dynamic_cast<FormLife*>(window.data())) {
      if (!form->Loaded()) continue;  // not loaded, or already closing
      if (auto* dialog = qobject_cast<Form*>(window.data())) dialog->Unload();
      if (auto* mainWindow = qobject_cast<MainForm*>(window.data())) mainWindow->Unload();
    } else if (window->isVisible()) {
      window->close();
    } else {
      continue;
    }
    // Pending events run after each window, so one window's closing has finished before the next
    // window is unloaded.
    DoEvents();
  }
}

void DestroyAllWindows() {
  // A window owned by another goes with its owner.
  std::vector<QPointer<QWidget>> windows;
  // Only unowned windows are deleted, since each owned window goes with its owner; a window
  // already deleted becomes null in its QPointer, and deleting null does nothing.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (!widget->parentWidget()) windows.emplace_back(widget);
  for (const QPointer<QWidget>& window : windows) delete window.data();
}

}  // namespace ui
