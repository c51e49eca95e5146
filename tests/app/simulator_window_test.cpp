/*
 * Drives SimulatorWindow, the panel that plugs the simulated adapter, swaps the servo, picks its
 * family and silences the adapter. Checks run on the main window and on the core, read on the
 * device thread. SimulatorRig clicks a panel button, then settles, so every change the device
 * thread made has reached the window before the checks. A servo plug-in or removal is logged only
 * after two ticks, whereas the adapter's plug-in is logged at once.
 */
#include "app/simulator_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "tests/app/window_fixture.h"

namespace servotune::app {
namespace {

struct SimulatorRig : WindowRig {
  SimulatorRig() {
    attach(device::ServoFamily::Type3);
    // Built after attach, so the panel first shows the adapter plugged in and the servo in it.
    simulator = std::make_unique<SimulatorWindow>(panel, crossing);
  }
  // A button of the Simulator window, clicked and carried out.
  void click(const char* name) {
    auto* widget = simulator->findChild<QAbstractButton*>(name);
    // The click lands 8 pixels from the left edge at mid-height, where a check box's indicator
    // sits, rather than at the widget's centre.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
    settle();
  }
  QString status() const { return simulator->findChild<QLabel*>("status")->text(); }

  sim::SimPanel panel{sim};
  std::unique_ptr<SimulatorWindow> simulator;
};

TEST(SimulatorWindow, PlugsTheAdapterAndSwapsTheServoAsAUserWould) {
  SimulatorRig rig;
  const std::string name = rig.onDevice([&rig] { return rig.core.state.servoName; });
  EXPECT_EQ(rig.status(), "Adapter plugged in, servo in the adapter");

  rig.click("adapterButton");
  EXPECT_EQ(rig.log().back(), "Adapter remove!");
  EXPECT_TRUE(rig.shown("imgNoConn"));
  EXPECT_EQ(rig.status(), "Adapter unplugged, servo in the adapter");
  rig.click("adapterButton");
  EXPECT_EQ(rig.log().back(), "Adapter plug-in!");
  rig.tick(2);
  EXPECT_EQ(rig.log().back(), "Servo plug-in!");

  rig.click("servoButton");
  rig.tick(2);
  EXPECT_EQ(rig.log().back(), "Servo remove!");
  auto* family = rig.simulator->findChild<QComboBox*>("familyList");
  // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's choice
  // would emit it.
  EXPECT_TRUE(family->isEnabled()) << "the family is chosen while the socket is empty";
  family->setCurrentIndex(1);
  emit family->activated(1);
  rig.click("servoButton");
  rig.tick(2);
  EXPECT_EQ(rig.log().back(), "Servo plug-in!");
  EXPECT_EQ(rig.onDevice([&rig] { return rig.core.state.family; }), device::ServoFamily::Type4);
  EXPECT_NE(rig.onDevice([&rig] { return rig.core.state.servoName; }), name);
  EXPECT_EQ(rig.widget<QStackedWidget>("cxpgcntrl1")->currentWidget(),
            rig.widget<QWidget>("cxtbsht4"));
  // The family list is locked again once a servo sits in the socket.
  EXPECT_FALSE(family->isEnabled());
}

TEST(SimulatorWindow, AdapterFallsSilentWhileItsBoxIsUnticked) {
  SimulatorRig rig;
  auto* answers = rig.simulator->findChild<QCheckBox*>("answersBox");
  ASSERT_TRUE(answers->isChecked());

  rig.click("answersBox");
  rig.onDevice([&rig] {
    // Rig::tick is called directly, because WindowRig::tick would post back to this same device
    // thread and wait on itself. Clearing pauses keeps only this tick's waits.
    rig.clock.pauses.clear();
    rig.Rig::tick();
  });
  EXPECT_FALSE(answers->isChecked());
  EXPECT_TRUE(rig.onDevice([&rig] { return rig.core.state.busy; }))
      << "the tick's exchange found no reply";
  // The tick's single wait was the report read time-out.
  EXPECT_EQ(rig.onDevice([&rig] { return rig.clock.pauses; }),
            std::vector<int>{device::kReportReadTimeoutMs});

  rig.click("answersBox");
  rig.tick();
  EXPECT_TRUE(answers->isChecked());
  EXPECT_FALSE(rig.onDevice([&rig] { return rig.core.state.busy; }));
}

TEST(SimulatorWindow, ShowsASilenceThatCameByItself) {
  SimulatorRig rig;
  // The silence is set on the simulated adapter itself, not through the box; refresh must read it
  // back into the box.
  rig.onDevice([&rig] { rig.sim.adapter().setAnswers(false); });
  rig.simulator->refresh();
  rig.settle();
  EXPECT_FALSE(rig.simulator->findChild<QCheckBox*>("answersBox")->isChecked());
}

}  // namespace
}  // namespace servotune::app
