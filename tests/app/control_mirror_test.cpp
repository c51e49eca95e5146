// Each kind of widget shows a copy of its control in the model, which lives on the device
// thread, and hands the user's changes to the model's setter there; an update from the model
// never comes back as a user change.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "app/control_bindings.h"
#include "tests/app/window_fixture.h"

namespace servotune::app {
namespace {

// Clicks the box itself, as a user does.
void clickBox(QCheckBox* box) {
  // Clicks at x = 8, half way down, rather than at the widget's centre, which is where QTest
  // clicks by default.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

TEST(ControlMirror, TrackBarFollowsTheModelAndTheUser) {
  WindowRig rig;
  auto* power = rig.widget<QSlider>("rztrPWM");
  auto* label = rig.widget<QLabel>("lbl3");

  rig.onDevice([&rig] { rig.core.editor.pwmPowerSlider.setPosition(255); });
  // The widget is read as soon as onDevice returns, so the model's change must already have
  // reached the window by then.
  EXPECT_EQ(power->value(), 255);
  EXPECT_EQ(label->text(), "PWM Power: 100.0 %");

  power->setValue(128);
  EXPECT_EQ(rig.onDevice([&rig] { return rig.core.editor.pwmPowerSlider.position(); }), 128);
  // 128 of 255 is 50.196 %, which is shown to one decimal as 50.2; the 255 set earlier shows as
  // 100.0.
  EXPECT_EQ(label->text(), "PWM Power: 50.2 %");

  auto* travel = rig.widget<QSlider>("rztrAngle");
  rig.onDevice([&rig] { rig.core.editor.travelSlider.setRange(130, 255); });
  EXPECT_EQ(travel->minimum(), 130);
  // The startup travel is 22, which lies below the new minimum of 130, so the slider's value moves
  // up to 130.
  EXPECT_EQ(travel->value(), 130);
}

TEST(ControlMirror, CheckBoxClicksRunTheRulesAndShowTheirEffects) {
  WindowRig rig;
  rig.onDevice([&rig] { rig.core.editor.travelSlider.setPosition(201); });
  auto* futaba = rig.widget<QCheckBox>("ckNB");

  clickBox(futaba);
  EXPECT_TRUE(rig.onDevice([&rig] { return rig.core.editor.futabaSrBox.checked(); }));
  // Checking the Futaba box runs the model's rules: travel becomes 100 and ckSSR is disabled.
  // Unchecking it from the model gives 200, not the 201 set before the click.
  EXPECT_EQ(rig.widget<QSlider>("rztrAngle")->value(), 100);
  EXPECT_FALSE(rig.widget<QCheckBox>("ckSSR")->isEnabled());

  rig.onDevice([&rig] { rig.core.editor.futabaSrBox.setChecked(false); });
  EXPECT_FALSE(futaba->isChecked());
  EXPECT_EQ(rig.widget<QSlider>("rztrAngle")->value(), 200);
  EXPECT_TRUE(rig.widget<QCheckBox>("ckSSR")->isEnabled());
}

TEST(ControlMirror, SpinEditsShowTheirFormatAndDecodedValuesAsTheyCome) {
  WindowRig rig;
  auto* time = rig.widget<QDoubleSpinBox>("edtL3Time");
  auto* power = rig.widget<QDoubleSpinBox>("edtL1PWM");
  EXPECT_EQ(time->text(), "10.5 S");
  EXPECT_DOUBLE_EQ(time->singleStep(), 0.2);
  EXPECT_EQ(power->text(), "60.0 %");
  EXPECT_DOUBLE_EQ(power->singleStep(), 0.1);
  EXPECT_FALSE(time->isEnabled());

  clickBox(rig.widget<QCheckBox>("ckOLpro"));
  // settle() is needed before the check because enabling the time edit follows from the model's
  // rule, after the click has crossed to the device thread.
  rig.settle();
  EXPECT_TRUE(time->isEnabled());

  rig.onDevice([&rig] { rig.core.editor.level3TimeEdit.setValue(19.6); });
  EXPECT_EQ(time->text(), "19.6 S");

  power->setValue(45.5);
  EXPECT_DOUBLE_EQ(rig.onDevice([&rig] { return rig.core.editor.level1PwmEdit.value(); }), 45.5);
  power->setValue(10);
  // The model does not take 10; it holds 29, and the spin box then shows the model's value instead
  // of the one the user typed.
  EXPECT_DOUBLE_EQ(rig.onDevice([&rig] { return rig.core.editor.level1PwmEdit.value(); }), 29);
  EXPECT_EQ(power->text(), "29.0 %") << "the value the model took comes back";
}

TEST(ControlMirror, DropDownListFollowsItsItemsAndTheUsersChoice) {
  WindowRig rig;
  auto* list = rig.widget<QComboBox>("cbbLostPPM");
  ASSERT_EQ(list->count(), 3);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  // Two Down keys move the choice from index 0 to index 2, and each move reaches the model's
  // itemIndex.
  EXPECT_EQ(rig.onDevice([&rig] { return rig.core.editor.lostSignalList.itemIndex(); }), 2);

  rig.onDevice([&rig] { rig.core.editor.lostSignalList.deleteItem(2); });
  EXPECT_EQ(list->count(), 2);
  // Deleting the chosen item leaves the list with no choice, so the widget shows index -1 instead
  // of moving to another item.
  EXPECT_EQ(list->currentIndex(), -1);
}

TEST(ControlMirror, LabelsShowTheServosTextAsPlainText) {
  WindowRig rig;
  auto* name = rig.widget<QLabel>("cxlblServoName");
  rig.onDevice([&rig] { rig.core.form.servoNameLabel.setText("Servo Name: <b>ST</b>"); });
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
  EXPECT_EQ(name->text(), "Servo Name: <b>ST</b>");
}

TEST(ControlMirror, LogFollowsAppendReplaceAndClearAndNothingElse) {
  WindowRig rig;
  QPlainTextEdit* view = rig.window->log();
  rig.onDevice([&rig] {
    form::Memo& log = rig.core.form.log;
    log.append("first");
    log.append("progress 10%");
    log.replaceLast("progress 20%");
    log.setEnabled(false);
    log.setEnabled(true);
  });
  // Enabling and disabling the log adds no text, and replaceLast overwrites the "progress 10%"
  // line instead of appending a new one.
  EXPECT_EQ(view->toPlainText(), "V0.5\nfirst\nprogress 20%");
  rig.onDevice([&rig] {
    rig.core.form.log.clear();
    rig.core.form.log.append("again");
  });
  // clear() also removes the startup "V0.5" line.
  EXPECT_EQ(view->toPlainText(), "again");
}

TEST(ControlMirror, LogKeepsTheLastLineInView) {
  WindowRig rig;
  // The window is shown so that the log has a laid-out height; otherwise 40 lines might give the
  // scroll bar no range, and the check below could pass trivially.
  rig.window->show();
  rig.onDevice([&rig] {
    for (int line = 0; line < 40; ++line)
      rig.core.form.log.append("line " + std::to_string(line));
  });
  const QScrollBar* bar = rig.window->log()->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(ControlMirror, PollTimerFollowsEnabledAndInterval) {
  form::Timer model("tmr1", 300);
  QTimer poll;
  // followTimer links a model timer to a QTimer without any window, so both enabling and the
  // interval are tested on their own.
  followTimer(model, &poll);
  model.setEnabled(true);
  EXPECT_TRUE(poll.isActive());
  EXPECT_EQ(poll.interval(), 300);
  model.setIntervalMs(150);
  EXPECT_EQ(poll.interval(), 150);
  model.setEnabled(false);
  EXPECT_FALSE(poll.isActive());
}

}  // namespace
}  // namespace servotune::app
