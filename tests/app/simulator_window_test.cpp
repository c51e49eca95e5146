#include "app/simulator_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QStackedWidget>
#include <QTest>

#include "tests/app/window_fixture.h"

namespace servotune::app {
namespace {

TEST(SimulatorWindow, PlugsTheAdapterAndSwapsTheServoAsAUserWould) {
  WindowRig rig;
  rig.attach(device::ServoFamily::Type3);
  const std::string name = rig.core.state.servoName;
  SimulatorWindow simulator(
      rig.sim, [&](const std::function<void()>& handler) { rig.core.guarded(handler); });

  simulator.toggleAdapter();
  EXPECT_EQ(rig.log().back(), "Adapter remove!");
  EXPECT_TRUE(rig.shown("imgNoConn"));
  simulator.toggleAdapter();
  EXPECT_EQ(rig.log().back(), "Adapter plug-in!");
  rig.tick(2);
  EXPECT_EQ(rig.log().back(), "Servo plug-in!");

  simulator.toggleServo();
  rig.tick(2);
  EXPECT_EQ(rig.log().back(), "Servo remove!");
  simulator.toggleServo();
  rig.tick(2);
  EXPECT_EQ(rig.log().back(), "Servo plug-in!");
  EXPECT_EQ(rig.core.state.servoName, name);

  simulator.chooseFamily(device::ServoFamily::Type4);
  EXPECT_EQ(rig.sim.adapter().servo->family(), device::ServoFamily::Type3);
  simulator.toggleServo();
  rig.tick(2);
  simulator.chooseFamily(device::ServoFamily::Type4);
  simulator.toggleServo();
  rig.tick(2);
  EXPECT_EQ(rig.log().back(), "Servo plug-in!");
  EXPECT_EQ(rig.core.state.family, device::ServoFamily::Type4);
  EXPECT_EQ(rig.widget<QStackedWidget>("cxpgcntrl1")->currentWidget(),
            rig.widget<QWidget>("cxtbsht4"));
}

TEST(SimulatorWindow, AdapterFallsSilentWhileItsBoxIsUnticked) {
  WindowRig rig;
  rig.attach(device::ServoFamily::Type3);
  SimulatorWindow simulator(
      rig.sim, [&](const std::function<void()>& handler) { rig.core.guarded(handler); });
  auto* answers = simulator.findChild<QCheckBox*>("answersBox");
  ASSERT_TRUE(answers->isChecked());

  QTest::mouseClick(answers, Qt::LeftButton, {}, QPoint(8, answers->height() / 2));
  rig.clock.pauses.clear();
  rig.tick();
  EXPECT_FALSE(answers->isChecked());
  EXPECT_TRUE(rig.core.state.busy) << "the tick's exchange found no reply";
  EXPECT_EQ(rig.clock.pauses, std::vector<int>{device::kReportReadTimeoutMs});

  QTest::mouseClick(answers, Qt::LeftButton, {}, QPoint(8, answers->height() / 2));
  rig.tick();
  EXPECT_FALSE(rig.core.state.busy);
}

TEST(SimulatorWindow, ServoOfAnotherFamilyKeepsTheBootLoaderTheProgramWasGiven) {
  WindowRig rig;
  rig.attach(device::ServoFamily::Type3);
  const sim::BootSettings old{{'V', '0', '.', '2'}, {0x12, 0x34}};
  rig.sim.adapter().servo->bootLoader().setSettings(old);
  SimulatorWindow simulator(
      rig.sim, [&](const std::function<void()>& handler) { rig.core.guarded(handler); });

  simulator.toggleServo();
  simulator.chooseFamily(device::ServoFamily::Legacy);
  simulator.toggleServo();

  ASSERT_EQ(rig.sim.adapter().servo->family(), device::ServoFamily::Legacy);
  EXPECT_EQ(rig.sim.adapter().servo->bootLoader().settings().version, old.version);
  EXPECT_EQ(rig.sim.adapter().servo->bootLoader().settings().identity, old.identity);
}

}  // namespace
}  // namespace servotune::app
