// The window used with the keyboard alone: where the focus starts and goes, Enter and Space on
// the buttons, the actions' shortcuts from anywhere in the window, and the web links.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "tests/app/window_fixture.h"

namespace servotune::app {
namespace {

using device::ServoFamily;

// The window shown and active, as the user finds it, with a type-3 servo read.
struct KeyboardRig : WindowRig {
  // The activation result is stored instead of asserted, because gtest's fatal assertions cannot
  // be used in a constructor; each test asserts activated first.
  KeyboardRig() {
    attach(ServoFamily::Type3);
    window->show();
    QApplication::setActiveWindow(window.get());
    activated = QTest::qWaitForWindowActive(window.get());
  }
  QString focusName() const {
    QWidget* focused = QApplication::focusWidget();
    // Gives an empty name when no widget has the focus.
    return focused != nullptr ? focused->objectName() : QString();
  }
  // Keys go where the focus is, as the keyboard sends them.
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    // settle() lets the work that the key started finish before the test looks at the result.
    settle();
  }
  bool activated = false;
};

// Tab and Shift+Tab must move the focus out of the editable log without changing its text, while
// ordinary typing in the log still inserts characters.
TEST(Keyboard, FocusStartsOnReadAndTabLeavesTheLogWhileTypingThereStillWorks) {
  KeyboardRig rig;
  ASSERT_TRUE(rig.activated);
  EXPECT_EQ(rig.focusName(), "imgRead");

  rig.window->log()->setFocus(Qt::TabFocusReason);
  const QString before = rig.window->log()->toPlainText();
  rig.press(Qt::Key_Tab);
  EXPECT_NE(rig.focusName(), "cxm1");
  EXPECT_EQ(rig.window->log()->toPlainText(), before);
  rig.window->log()->setFocus(Qt::TabFocusReason);
  rig.press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_NE(rig.focusName(), "cxm1");

  rig.window->log()->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(rig.window->log(), "note");
  EXPECT_TRUE(rig.window->log()->toPlainText().contains("note"));
}

TEST(Keyboard, EnterAndSpacePressTheFocusedButtonAndTheFocusStaysThere) {
  // Each key gets a new rig, so each press starts from the Read button having the initial focus,
  // and Success is logged again each time.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    KeyboardRig rig;
    ASSERT_TRUE(rig.activated);
    rig.press(key);
    EXPECT_EQ(rig.log().back(), "Success read parameter!");
    EXPECT_EQ(rig.focusName(), "imgRead");
  }
}

TEST(Keyboard, EveryActionHasAShortcutThatWorksFromAnywhereAndItsTooltipNamesIt) {
  const struct {
    const char* button;
    Qt::Key key;
    const char* keyName;
  } cases[] = {{"imgRead", Qt::Key_R, "Ctrl+R"}, {"img5", Qt::Key_Return, "Ctrl+Enter"},
               {"imgOpen", Qt::Key_O, "Ctrl+O"}, {"imgSave", Qt::Key_S, "Ctrl+S"},
               {"imgUPF", Qt::Key_U, "Ctrl+U"},  {"vgcrnrbtnCornerButton9", Qt::Key_D, "Ctrl+D"},
               {"imgExit", Qt::Key_Q, "Ctrl+Q"}};
  for (const auto& c : cases) {
    for (const bool fromLog : {false, true}) {
      SCOPED_TRACE(std::string(c.button) + (fromLog ? " from the log" : ""));
      KeyboardRig rig;
      ASSERT_TRUE(rig.activated);
      auto* button = rig.widget<QAbstractButton>(c.button);
      EXPECT_TRUE(button->toolTip().contains(c.keyName)) << button->toolTip().toStdString();
      int clicks = 0;
      QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
      if (fromLog)
        rig.window->log()->setFocus(Qt::TabFocusReason);
      // An action may append lines to the log, so only its first ten characters are compared: the
      // shortcut must not type into the log when the log has the focus.
      const QString logText = rig.window->log()->toPlainText();
      QTest::keyClick(QApplication::focusWidget(), c.key, Qt::ControlModifier);
      // Exactly one click means the shortcut fired once, whether the focus was on the default
      // button or on the log.
      EXPECT_EQ(clicks, 1);
      if (fromLog) {
        EXPECT_TRUE(rig.window->log()->toPlainText().startsWith(logText.left(10)));
      }
      // Settling before the rig is destroyed lets the action started by the shortcut finish.
      rig.settle();
    }
  }
}

// Shift with a shortcut is Shift with a click: the input reaches the model with Shift held.
TEST(Keyboard, ShiftWithAShortcutGivesTheShiftHeldAction) {
  KeyboardRig rig;
  ASSERT_TRUE(rig.activated);
  rig.press(Qt::Key_R, Qt::ControlModifier);
  // A plain Ctrl+R gives false, so the true that follows comes from Shift and not from an earlier
  // input.
  EXPECT_FALSE(rig.onDevice([&rig] { return rig.inputShiftHeld; }));
  rig.press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(rig.onDevice([&rig] { return rig.inputShiftHeld; }));
}

TEST(Keyboard, ADisabledButtonIgnoresItsShortcut) {
  KeyboardRig rig;
  ASSERT_TRUE(rig.activated);
  // The button is disabled through the model, which is the same path the application uses.
  rig.onDevice([&rig] { rig.core.form.defaultButton.setEnabled(false); });
  int clicks = 0;
  QObject::connect(rig.widget<QAbstractButton>("vgcrnrbtnCornerButton9"), &QAbstractButton::clicked,
                   [&clicks] { ++clicks; });
  rig.press(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(clicks, 0);
}

TEST(Keyboard, TabReachesTheWebLinksAndEnterOpensThem) {
  KeyboardRig rig;
  ASSERT_TRUE(rig.activated);
  std::vector<QString> reached;
  // The step limit ends the loop if a link can never be reached by Tab; the link count check below
  // then fails instead of the test hanging.
  for (int step = 0; step < 60 && reached.size() < 3; ++step) {
    rig.press(Qt::Key_Tab);
    const QString name = rig.focusName();
    if (name == "img7" || name == "Image1" || name == "img8") {
      reached.push_back(name);
      rig.press(Qt::Key_Return);
    }
  }
  EXPECT_EQ(reached.size(), 3u);
  // The URLs are recorded on the device side by the host, so the count is read there.
  EXPECT_EQ(rig.onDevice([&rig] { return rig.host.openedUrls.size(); }), 3u);
}

}  // namespace
}  // namespace servotune::app
