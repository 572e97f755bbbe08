// A window at work (recorddialogs::ShowBusy): the hourglass, the line being
// edited left, and none of the user's keys, clicks or shortcuts reaching
// the window until it is done; then all of them again.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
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

}  // namespace
