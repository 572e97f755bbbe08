/*
 * Helpers shared by many windows: enabling and colouring fields, Enter as Tab, the wait pointer,
 * the single-running-copy lock, window search by wildcard title, checks on key text and
 * certificate numbers, printer checks, and the status and question windows. The lock lives in
 * module state: IsAppInstance builds its base name, WeAreAlone takes and keeps the lock, and
 * EndApp gives it up. FindWindowWild stores its pattern and its result in module variables that
 * EnumWinProc reads and writes, so the two work as a pair. Most procedures run their steps inside
 * a Trap, so a failing step is handled there instead of escaping to the caller.
 */
#include "Utilities.h"

#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>

#include "frmMessageBox.h"
#include "frmStatus.h"
#include "modGlobals.h"
#include "ui/Clock.h"
#include "ui/Dialogs.h"
#include "ui/Printers.h"
#include "ui/SingleInstance.h"
#include "vb/App.h"
#include "vb/Conversions.h"
#include "vb/End.h"
#include "zelErrHandler.h"

namespace Utilities {
namespace {

// Module state: the single-instance lock, its base name and the window
// search.
std::unique_ptr<ui::SingleInstance> mutex;
std::string mutexBaseName;
std::string searchPattern;
QWidget* foundWindow = nullptr;

// Example: the base name "App-1.2.3" gives the lock name "App-1.2.3_APPLICATION_MUTEX".
std::string MutexName() { return mutexBaseName + "_APPLICATION_MUTEX"; }

// Only ASCII a to z change case; every other byte, including those of multibyte UTF-8, stays as it
// is.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Code 8 is backspace. Any byte at or above 128 is refused.
bool IsAllowedKey(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == 8 ||
         c == '_';
}

// Matches the text from index ti against the pattern from index pi. A "*" tries every length for
// its run, from empty up to the rest of the text, by recursing for each. Example: "AB1" against
// "A*#": at k=1 the "*" leaves "B1" for "#", which fails because "B" is not a digit; at k=2 it
// leaves "1", which matches and reaches the end of the text, so the answer is true.
bool LikeAt(const std::string& t, std::size_t ti, const std::string& p, std::size_t pi) {
  while (pi < p.size()) {
    const char pc = p[pi];
    if (pc == '*') {
      for (std::size_t k = ti; k <= t.size(); ++k)
        if (LikeAt(t, k, p, pi + 1)) return true;
      return false;
    }
    if (ti >= t.size()) return false;
    const char tc = t[ti];
    if (pc == '?') {
    } else if (pc == '#') {
      if (tc < '0' || tc > '9') return false;
    } else if (pc == '[') {
      // A "[" with no closing "]" fails the match; it is not read as a literal character.
      const std::size_t close = p.find(']', pi + 1);
      if (close == std::string::npos) return false;
      std::size_t k = pi + 1;
      const bool negate = k < close && p[k] == '!';
      if (negate) ++k;
      bool inClass = false;
      for (; k < close; ++k) {
        // A range needs a character on both sides of the "-". Example: in "[a-]" both "a" and "-"
        // are literal members.
        if (k + 2 < close && p[k + 1] == '-') {
          inClass = inClass || (tc >= p[k] && tc <= p[k + 2]);
          k += 2;
        } else {
          inClass = inClass || tc == p[k];
        }
      }
      // Example: for "[!0-9]" negate is true; a digit sets inClass to true as well, the two are
      // equal, and the match fails.
      if (inClass == negate) return false;
      // Moving pi onto the "]" lets the shared ++pi below step past the whole class.
      pi = close;
    } else if (pc != tc) {
      return false;
    }
    ++ti;
    ++pi;
  }
  // Without this check, a text longer than the pattern would match on its first part alone.
  return ti == t.size();
}

// The back colours of enabled and disabled fields, as colour values.
constexpr unsigned kWindowBackground = 0x80000005;
constexpr unsigned kLightGrey = 0x00C0C0C0;

// Enabled and back colour of a field: by name on a control that has
// those members (the numeric field), else the widget's own state and the
// palette's base colour. Each step that fails is skipped.
void SetFieldState(QWidget& control, const char* procedure, bool enabled, unsigned backColor, const QColor& base,
                   const QColor& disabledBase) {
  // The lookup goes through the meta-object's property table, so only a declared property named
  // "Enabled" or "BackColor" counts; a dynamic property of that name does not.
  auto hasMember = [&](const char* name) { return control.metaObject()->indexOfProperty(name) >= 0; };
  Trap trap("Utilities", procedure, Trap::Mode::Silent);
  // Each step runs in its own trap call, so when setting the enabled state fails, the colour step
  // still runs.
  trap([&] {
    if (hasMember("Enabled"))
      control.setProperty("Enabled", enabled);
    else
      control.setEnabled(enabled);
  });
  trap([&] {
    if (hasMember("BackColor")) {
      control.setProperty("BackColor", backColor);
      return;
    }
    QPalette palette = control.palette();
    palette.setColor(QPalette::Base, base);
    // The disabled group is set too, because a disabled widget paints with that group's colours.
    palette.setColor(QPalette::Disabled, QPalette::Base, disabledBase);
    control.setPalette(palette);
  });
}

}  // namespace

vb::Variant DisableControl(QWidget& control) {
  // The same grey is given for both palette groups, so the field shows grey whichever group it
  // paints with.
  const QColor grey(0xC0, 0xC0, 0xC0);
  SetFieldState(control, "DisableControl", false, kLightGrey, grey, grey);
  return {};
}

vb::Variant EnableControl(QWidget& control) {
  // The colours come from the application palette for this widget's class, so a grey set earlier
  // by DisableControl on the widget's own palette is not carried over.
  const QPalette standard = QApplication::palette(&control);
  SetFieldState(control, "EnableControl", true, kWindowBackground, standard.color(QPalette::Active, QPalette::Base),
                standard.color(QPalette::Disabled, QPalette::Base));
  return {};
}

void MySendKey(std::int16_t keyAscii) {
  Trap trap("Utilities", "MySendKey");
  trap([&] {
    if (keyAscii == 13) SendTab();
  });
}

void SendTab() {
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(focused, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
  // The press may already have moved the focus. The release goes to the widget that has the focus
  // now, or back to the first widget when no widget has it.
  QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : focused, &release);
}

void Time_Process() { ui::Pause(1.0); }

vb::Variant GetProcessID() { return vb::Variant(static_cast<int>(::getpid())); }

vb::Variant ScreenMouseEnabled(bool enabled) {
  Trap trap("Utilities", "ScreenMouseEnabled");
  trap([&] {
    // Override cursors form a stack. Enabling pops every one of them; disabling pushes the
    // hourglass only when it is not already on top, so repeated calls do not pile up.
    if (enabled) {
      while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    } else if (!QApplication::overrideCursor() || QApplication::overrideCursor()->shape() != Qt::WaitCursor) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
    }
  });
  return {};
}

bool IsAppInstance() {
  // The base name is stored at module level, because SetFocusToApplication and later calls build
  // the lock name from it.
  mutexBaseName = vb::App::Title() + "-" + std::to_string(vb::App::Major()) + "." +
                  std::to_string(vb::App::Minor()) + "." + std::to_string(vb::App::Revision());
  return !WeAreAlone(MutexName());
}

bool WeAreAlone(const std::string& mutexName) {
  if (InDevelopment()) return true;
  // When this copy already holds the lock, the answer is true without a second attempt.
  if (mutex && mutex->Held()) return true;
  auto lock = std::make_unique<ui::SingleInstance>(mutexName);
  // A lock that is not acquired is destroyed when this function returns; only an acquired one is
  // kept in the module variable.
  if (!lock->TryAcquire()) return false;
  mutex = std::move(lock);
  return true;
}

bool InDevelopment() { return false; }

vb::Variant EndApp() {
  if (mutex) {
    mutex->Release();
    mutex.reset();
  }
  return {};
}

vb::Variant SetFocusToApplication() {
  // Builds the base name first when IsAppInstance has not run, so that MutexName gives more than
  // the bare suffix.
  if (mutexBaseName.empty()) IsAppInstance();
  // A temporary lock object is made only to reach the running copy; this program ends only when
  // that copy answered.
  if (ui::SingleInstance(MutexName()).ActivateRunning()) vb::End();
  return {};
}

QWidget* FindWindowWild(const std::string& pattern, bool matchCase) {
  searchPattern = matchCase ? pattern : UpperAscii(pattern);
  // The result is cleared first, so a search without a match answers nullptr and not the window an
  // earlier search found.
  foundWindow = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (!EnumWinProc(window, matchCase)) break;
  return foundWindow;
}

bool EnumWinProc(QWidget* window, bool matchCase) {
  // Hidden windows, windows with a parent and, below, windows with an empty title are passed over,
  // and the search goes on.
  if (!window || !window->isVisible() || window->parentWidget()) return true;
  // Only the first 127 characters of a title are matched against the pattern.
  std::string title = window->windowTitle().left(127).toStdString();
  if (title.empty()) return true;
  if (!matchCase) title = UpperAscii(title);
  if (!Like(title, searchPattern)) return true;
  foundWindow = window;
  return false;
}

bool Like(const std::string& text, const std::string& pattern) { return LikeAt(text, 0, pattern, 0); }

bool CharacterAsciiKeyCheck(const std::string& text) {
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (!IsAllowedKey(c)) return false;
  return true;
}

std::string GetCertKeyFormatted(std::string& certKey) {
  Trap trap("Utilities", "GetCertKeyFormatted");
  std::string result;
  trap([&] {
    const std::string trimmed = vb::Trim(certKey);
    if (!trimmed.empty()) {
      // Example: "123" has length 3, so five zeros go in front, giving "00000123". A number of
      // eight or more characters gets no padding.
      const long zeros = 8 - static_cast<long>(vb::Len(trimmed));
      if (zeros > 0) certKey = std::string(static_cast<std::size_t>(zeros), '0') + certKey;
    }
    result = certKey;
  });
  return result;
}

// Example: O'Brien becomes O''Brien.
vb::Variant EscapeQuotes(const vb::Variant& text) { return vb::Replace(vb::CStr(text), "'", "''"); }

std::string NoPrinterMessage() {
  return "Cannot print due to a problem with the current printer setup.\r\n"
         "Try one or more of the following:\r\n"
         "*Check the printer by printing a test page from the system's printer settings.\r\n"
         "*Make sure the printer is turned on and online.\r\n"
         "*Reinstall the printer driver.";
}

bool CheckPrinter(QWidget& window) {
  // An empty list of printer names counts as no printer.
  if (!ui::printers().Names().empty()) return true;
  ui::MsgBox(NoPrinterMessage(), ui::vbInformation);
  window.activateWindow();
  return false;
}

bool SetPrinterOrientation(std::int32_t orientation) {
  if (ui::printers().Names().empty()) return false;
  ui::SetJobOrientation(orientation);
  return true;
}

void TransferStatus(std::string& text) {
  Trap trap("Utilities", "TransferStatus");
  // The window lives while it is shown and is never held by a variable that
  // outlives the application: one destroyed among the exit handlers, after
  // Qt's own state, ended File > Exit with an access violation.
  std::unique_ptr<frmStatus> statusWindow;
  // Creating the window and filling it are separate trap calls; when creation fails, statusWindow
  // stays null and the second call stops at Deref.
  trap([&] { statusWindow = std::make_unique<frmStatus>(); });
  trap([&] {
    frmStatus& window = vb::Deref(statusWindow);
    window.Load();
    QPlainTextEdit& box = vb::Deref(window.findChild<QPlainTextEdit*>("txtStatus"));
    box.setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
  });
  // Nothing is shown when a step above left the trap or the window was never made.
  if (trap.Left() || !statusWindow) return;
  Trap show("Utilities", "TransferStatus", Trap::Mode::Silent);
  show([&] {
    if (modGlobals::gblnStatusModeless) {
      // A window left open is Qt's to delete when it closes.
      statusWindow->setAttribute(Qt::WA_DeleteOnClose);
      statusWindow->ShowModeless();
      // Ownership is released so that the unique_ptr does not delete the open window when this
      // function returns; WA_DeleteOnClose frees it later. In the modal branch, the window is
      // destroyed when this function returns, after ShowModal ends.
      static_cast<void>(statusWindow.release());
    } else {
      statusWindow->ShowModal();
    }
  });
}

std::int16_t MessageBox(const vb::Variant& message, const vb::Variant& caption) {
  // An empty message answers 0 without making a box.
  if (vb::Equal(message, vb::Variant(""))) return 0;
  std::int16_t answer = 0;
  Trap trap("Utilities", "MessageBox");
  std::unique_ptr<frmMessageBox> box;
  trap([&] {
    box = std::make_unique<frmMessageBox>();
    box->lblMessage->setText(QString::fromStdString(vb::CStr(message)));
    box->setWindowTitle(QString::fromStdString(vb::CStr(caption)));
  });
  if (!box) return answer;
  trap([&] {
    // A box closed without a button press answers No.
    modGlobals::gintMessageBoxAnswer = 7;
    box->ShowModal();
    // The answer is read from the global after the modal box returns; it is 7 unless something set
    // it while the box was open.
    answer = modGlobals::gintMessageBoxAnswer;
  });
  return answer;
}

}  // namespace Utilities
