/*
 * Tests the borderless confirmation dialog: its fixed geometry, its object names, and the answer
 * ask() returns for Yes, No, Escape or close. askAndAnswer() queues the answer before calling
 * ask(), so it runs from the dialog's own event loop once the dialog is showing. The tests then
 * read confirmed, which holds 1 after Yes and 0 after any other ending, even when an earlier Yes
 * came first.
 */
#include "app/confirm_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "app/svg_picture.h"

namespace servotune::app {
namespace {

// Asks the question and, once the dialog shows, answers with the given action.
bool askAndAnswer(ConfirmDialog& dialog, const std::function<void()>& answer) {
  // A zero-delay timer only fires once an event loop runs, which here is inside ask(). Passing the
  // dialog as the context drops the call if the dialog is destroyed first.
  QTimer::singleShot(0, &dialog, answer);
  return dialog.ask("Servo model unknown: update anyway?");
}

TEST(ConfirmDialog, IsBorderlessWithItsLayoutAndStartsHidden) {
  ConfirmDialog dialog(nullptr);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(dialog.size(), QSize(442, 196));
  EXPECT_EQ(dialog.questionLabel->geometry(), QRect(16, 48, 417, 64));
  EXPECT_TRUE(dialog.questionLabel->wordWrap());
  EXPECT_EQ(dialog.yesButton->geometry(), QRect(56, 138, 113, 33));
  EXPECT_EQ(dialog.noButton->geometry(), QRect(264, 138, 113, 33));
  EXPECT_EQ(dialog.yesButton->text(), "Yes");
  EXPECT_EQ(dialog.noButton->text(), "No");
  // Before any question has been asked, confirmed starts at 0, the same value as a No.
  EXPECT_EQ(dialog.confirmed, 0);
}

TEST(ConfirmDialog, WidgetsCarryTheirObjectNames) {
  ConfirmDialog dialog(nullptr);
  EXPECT_EQ(dialog.objectName(), "TForm2");
  const std::pair<const char*, QWidget*> widgets[] = {{"img1", dialog.background},
                                                      {"ilbl1", dialog.questionLabel},
                                                      {"btn1", dialog.yesButton},
                                                      {"btn2", dialog.noButton}};
  for (const auto& [name, widget] : widgets)
    EXPECT_EQ(dialog.findChild<QWidget*>(name), widget) << name;
}

TEST(ConfirmDialog, YesAndNoGiveTheirAnswers) {
  ConfirmDialog dialog(nullptr);
  EXPECT_TRUE(askAndAnswer(dialog, [&] { QTest::mouseClick(dialog.yesButton, Qt::LeftButton); }));
  EXPECT_EQ(dialog.confirmed, 1);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.questionLabel->text(), "Servo model unknown: update anyway?");
  // The question is set as plain text, so a servo name containing markup is shown literally.
  EXPECT_EQ(dialog.questionLabel->textFormat(), Qt::PlainText);

  EXPECT_FALSE(askAndAnswer(dialog, [&] { QTest::mouseClick(dialog.noButton, Qt::LeftButton); }));
  EXPECT_EQ(dialog.confirmed, 0);
}

TEST(ConfirmDialog, ClosingWithoutAnsweringAfterAnEarlierYesCountsAsNo) {
  ConfirmDialog dialog(nullptr);
  ASSERT_TRUE(askAndAnswer(dialog, [&] { dialog.answerYes(); }));
  // Escape and close() must both reset confirmed to 0, even though the dialog's previous answer
  // was Yes.
  EXPECT_FALSE(askAndAnswer(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }));
  EXPECT_EQ(dialog.confirmed, 0);
  EXPECT_FALSE(askAndAnswer(dialog, [&] { dialog.close(); }));
}

}  // namespace
}  // namespace servotune::app
