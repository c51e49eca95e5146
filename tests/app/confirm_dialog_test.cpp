#include "app/confirm_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace servotune::app {
namespace {

// Asks the question and, once the dialog shows, answers with the given action.
bool askAndAnswer(ConfirmDialog& dialog, const std::function<void()>& answer) {
  QTimer::singleShot(0, &dialog, answer);
  return dialog.ask("Servo model unknown: update anyway?");
}

TEST(ConfirmDialog, IsBorderlessWithItsLayoutAndStartsHidden) {
  ConfirmDialog dialog(nullptr);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(dialog.size(), QSize(442, 196));
  EXPECT_EQ(dialog.ilbl1->geometry(), QRect(16, 48, 417, 64));
  EXPECT_TRUE(dialog.ilbl1->wordWrap());
  EXPECT_EQ(dialog.btn1->geometry(), QRect(56, 138, 113, 33));
  EXPECT_EQ(dialog.btn2->geometry(), QRect(264, 138, 113, 33));
  EXPECT_EQ(dialog.btn1->text(), "Yes");
  EXPECT_EQ(dialog.btn2->text(), "No");
  EXPECT_EQ(dialog.confirmed, 0);
}

TEST(ConfirmDialog, YesAndNoGiveTheirAnswers) {
  ConfirmDialog dialog(nullptr);
  EXPECT_TRUE(askAndAnswer(dialog, [&] { QTest::mouseClick(dialog.btn1, Qt::LeftButton); }));
  EXPECT_EQ(dialog.confirmed, 1);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.ilbl1->text(), "Servo model unknown: update anyway?");

  EXPECT_FALSE(askAndAnswer(dialog, [&] { QTest::mouseClick(dialog.btn2, Qt::LeftButton); }));
  EXPECT_EQ(dialog.confirmed, 0);
}

TEST(ConfirmDialog, ClosingWithoutAnsweringAfterAnEarlierYesCountsAsNo) {
  ConfirmDialog dialog(nullptr);
  ASSERT_TRUE(askAndAnswer(dialog, [&] { dialog.btn1Click(); }));
  EXPECT_FALSE(askAndAnswer(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }));
  EXPECT_EQ(dialog.confirmed, 0);
  EXPECT_FALSE(askAndAnswer(dialog, [&] { dialog.close(); }));
}

}  // namespace
}  // namespace servotune::app
