// What the window tells a screen reader, through Qt's accessibility interfaces in the test's own
// process (tests/accessibility/ checks the same over the real accessibility bus).

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QSlider>

#include "tests/app/window_fixture.h"

namespace servotune::app {
namespace {

using device::ServoFamily;

// The interface Qt's accessibility layer gives for the widget, which is what a screen reader
// reads.
QAccessibleInterface* accessibleOf(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

QString nameOf(QWidget* widget) {
  return accessibleOf(widget)->text(QAccessible::Name);
}

QString valueOf(QWidget* widget) {
  return accessibleOf(widget)->text(QAccessible::Value);
}

TEST(Accessibility, EveryControlThatTakesTheFocusHasAName) {
  WindowRig rig;
  rig.attach(ServoFamily::Type3);
  // Only widgets that take the focus themselves and lie in the main window are checked; a widget
  // with a focus proxy leaves its naming to the proxy.
  for (QWidget* widget : rig.window->findChildren<QWidget*>()) {
    // The drop-down list's items are a window of their own, named by their items.
    if (widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() != nullptr ||
        widget->window() != rig.window.get())
      continue;
    // The object name and class in the message tell which widget has no name.
    EXPECT_FALSE(nameOf(widget).trimmed().isEmpty())
        << widget->objectName().toStdString() << " " << widget->metaObject()->className();
  }
  EXPECT_EQ(accessibleOf(rig.window.get())->role(), QAccessible::Window);
  EXPECT_EQ(nameOf(rig.window.get()), "Program Software");
}

TEST(Accessibility, TrackBarsReadTheirValueAsTheWindowShowsIt) {
  WindowRig rig;
  rig.attach(ServoFamily::Type3);
  // Sets three positions through rig.onDevice: 200, and the two values 0 and 255, so that the
  // texts are checked at more than one point.
  rig.onDevice([&rig] {
    rig.core.editor.pwmPowerSlider.setPosition(200);
    rig.core.editor.sensitivitySlider.setPosition(0);
    rig.core.editor.protectionTimeSlider.setPosition(255);
  });
  // Each slider's object name, with the name and the value text a screen reader should get, unit
  // included, as the window shows it.
  const struct {
    const char* slider;
    const char* name;
    const char* value;
  } cases[] = {{"rztrAngle", "Travel Range", "180"},
               {"rztrPWM", "PWM Power", "78.4 %"},
               {"rztrSensi", "Sensitivity", "Ultra High"},
               {"rztr2", "ProPTL", "25.5 s"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slider);
    auto* slider = rig.widget<QSlider>(c.slider);
    QAccessibleInterface* accessible = accessibleOf(slider);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    EXPECT_EQ(nameOf(slider), c.name);
    EXPECT_EQ(valueOf(slider), c.value);
    ASSERT_NE(accessible->textInterface(), nullptr);
    // The text interface gives the same value text when read whole, from 0 to -1.
    EXPECT_EQ(accessible->textInterface()->text(0, -1), c.value);
    // The value interface gives the slider's raw position, not its text.
    EXPECT_EQ(accessible->valueInterface()->currentValue().toInt(), slider->value());
    // Labelled by the label that shows its value.
    const auto labels = accessible->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    // The label either ends with the value it shows or is a caption ending with a colon.
    EXPECT_TRUE(labels.front().first->text(QAccessible::Name).endsWith(c.value) ||
                labels.front().first->text(QAccessible::Name).endsWith(":"));
  }
}

TEST(Accessibility, SpinBoxesAndTheDropDownListAreNamedByTheirCaptions) {
  WindowRig rig;
  rig.attach(ServoFamily::Type3);
  QWidget* list = rig.widget<QWidget>("cbbLostPPM");
  EXPECT_EQ(accessibleOf(list)->role(), QAccessible::ComboBox);
  EXPECT_EQ(nameOf(list), "Lose PPM Protection");
  EXPECT_EQ(valueOf(list), "Release");
  EXPECT_EQ(accessibleOf(list)->childCount(), 1);
  EXPECT_EQ(nameOf(rig.widget<QWidget>("edtL2Time")), "Level 2 time");
  EXPECT_EQ(nameOf(rig.widget<QWidget>("edtL3PWM")), "Level 3 PWM power");
}

TEST(Accessibility, WebLinksAreLinksThatAScreenReaderCanPress) {
  WindowRig rig;
  const struct {
    const char* link;
    const char* name;
  } links[] = {{"img7", "servotune on the web"},
               {"Image1", "help, downloads and news"},
               {"img8", "servotune community"}};
  for (const auto& link : links) {
    QAccessibleInterface* accessible = accessibleOf(rig.widget<QWidget>(link.link));
    EXPECT_EQ(accessible->role(), QAccessible::Link);
    EXPECT_EQ(accessible->text(QAccessible::Name), link.name);
    // Presses each link as a screen reader would; each should open one URL, so the host's count
    // below is checked against the three links.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  }
  EXPECT_EQ(rig.onDevice([&rig] { return rig.host.openedUrls.size(); }), 3u);
}

// The announcer is a notification whose name is the news; each piece of news shows it again. On
// the offscreen platform Qt sends no accessibility events, so this follows its name; the bus test
// hears the announcements themselves.
TEST(Accessibility, NewLogLinesAndTheConnectionAreAnnounced) {
  WindowRig rig;
  QWidget* connected = rig.widget<QWidget>("imgConn");
  EXPECT_EQ(accessibleOf(connected)->role(), QAccessible::StatusBar);
  EXPECT_EQ(nameOf(connected), "Adapter connection");
  EXPECT_EQ(accessibleOf(connected)->text(QAccessible::Description), "Connected");
  EXPECT_EQ(accessibleOf(rig.widget<QWidget>("imgNoConn"))->text(QAccessible::Description),
            "No adapter");
  QWidget* announcer = rig.widget<QWidget>("announcer");
  EXPECT_EQ(accessibleOf(announcer)->role(), QAccessible::Notification);
  // The announcer stays nameless until there is news.
  EXPECT_EQ(nameOf(announcer), "");

  rig.plugAdapter();
  EXPECT_EQ(nameOf(announcer), "Connected");
  rig.insertServo(ServoFamily::Type3);
  rig.tick();
  // Once a servo is inserted and a tick has passed, the announcer carries the latest log line word
  // for word.
  EXPECT_EQ(nameOf(announcer), QString::fromStdString(rig.log().back()));
  rig.onDevice([&rig] { rig.sim.unplugAdapter(); });
  rig.settle();
  // After the adapter is unplugged on the device side and the rig settles, the announcer carries
  // the removal message.
  EXPECT_EQ(nameOf(announcer), "Adapter remove!");
}

TEST(Accessibility, TheProgressBarIsNamedAndGivesItsPercentage) {
  WindowRig rig;
  QWidget* progress = rig.widget<QWidget>("updateProgress");
  EXPECT_EQ(nameOf(progress), "Firmware update progress");
  rig.onDevice([&rig] { rig.core.form.updateProgress.setPercent(42); });
  // The value interface gives the percentage on a scale from 0 to 100: 42 is set, 42 is read back,
  // and 100 is the maximum.
  EXPECT_EQ(accessibleOf(progress)->valueInterface()->currentValue().toInt(), 42);
  EXPECT_EQ(accessibleOf(progress)->valueInterface()->maximumValue().toInt(), 100);
}

}  // namespace
}  // namespace servotune::app
