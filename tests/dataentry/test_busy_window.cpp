// A window at work (recorddialogs::ShowBusy): the hourglass, the line being
// edited left, and none of the user's keys, clicks or shortcuts reaching
// the window until it is done; then all of them again.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include "RecordDialogs.h"

namespace {

TEST(BusyWindow, TakesNoInputWhileAtWorkAndAllOfItAfterwards) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* line = new QLineEdit(&window);
  auto* button = new QPushButton("Save", &window);
  layout->addWidget(line);
  layout->addWidget(button);
  auto* save = new QAction("Save", &window);
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  window.addAction(save);
  int clicks = 0;
  int shortcuts = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  QObject::connect(save, &QAction::triggered, [&] { ++shortcuts; });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  line->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), line);

  // Each kind of input, with what it left (text, clicks, shortcuts).
  auto tryAll = [&] {
    QTest::keyClicks(line, "12");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    return line->text().toStdString() + "/" + std::to_string(clicks) + "/" + std::to_string(shortcuts);
  };

  recorddialogs::ShowBusy(window, true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(QApplication::focusWidget(), nullptr) << "the line being edited is left";
  EXPECT_EQ(tryAll(), "/0/0");
  recorddialogs::ShowBusy(window, true);  // busy once more: still one busy state
  recorddialogs::ShowBusy(window, false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  line->setFocus();
  EXPECT_EQ(tryAll(), "12/1/1");
}

// The window's menu by its mnemonic and the wheel over a list stay with a
// busy window too; a dialog it opens while at work (a message, a question)
// takes the user's answer.
TEST(BusyWindow, KeepsItsMenuAndListsButADialogItOpensTakesInput) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new QMenuBar(&window);
  layout->setMenuBar(bar);
  QMenu* file = bar->addMenu("&File");
  file->addAction("&Save");
  auto* list = new QComboBox(&window);
  list->addItems({"County", "District"});
  layout->addWidget(list);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  recorddialogs::ShowBusy(window, true);
  QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
  EXPECT_FALSE(file->isVisible()) << "the menu opened by its mnemonic";
  QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(list, &wheel);
  EXPECT_EQ(list->currentIndex(), 0) << "the wheel chose another item";

  QDialog question(&window);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &question);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &question, &QDialog::accept);
  question.open();
  QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
  EXPECT_EQ(question.result(), QDialog::Accepted) << "the dialog opened at work took no answer";
  recorddialogs::ShowBusy(window, false);
}

}  // namespace
