/*
 * Tests SimPanel over a SimController whose adapter starts plugged with a type-3 servo inserted.
 * Taking the servo out and putting it back keeps the same servo, and toggling the adapter flips
 * the plugged state. Another family can be chosen only while the socket is empty, and the new
 * servo keeps the boot loader settings; answering can also be switched off.
 */
#include <gtest/gtest.h>

#include "device/clock.h"
#include "sim/sim_panel.h"

namespace servotune::sim {
namespace {

using device::ServoFamily;

struct Panel : ::testing::Test {
  Panel() {
    controller.adapter().servo = SimServo::make(ServoFamily::Type3);
    controller.plugAdapter();
  }
  device::RecordingClock clock;
  SimController controller{clock};
  // Declared after controller, which it is built from.
  SimPanel panel{controller};
};

TEST_F(Panel, TakesTheServoOutAndPutsTheSameOneBack) {
  // Marks the block so the test can tell that the servo put back still holds the mark.
  controller.adapter().servo->parameterBlock()[0] = 0x42;
  panel.toggleServo();
  EXPECT_FALSE(controller.adapter().servo);
  EXPECT_FALSE(panel.state().inserted);
  panel.toggleServo();
  ASSERT_TRUE(controller.adapter().servo);
  EXPECT_EQ(controller.adapter().servo->parameterBlock()[0], 0x42);

  panel.toggleAdapter();
  EXPECT_FALSE(panel.state().plugged);
  panel.toggleAdapter();
  EXPECT_TRUE(panel.state().plugged);
}

TEST_F(Panel, ServoOfAnotherFamilyComesOnlyIntoAnEmptySocketWithTheBootLoaderGiven) {
  const BootSettings old{{'V', '0', '.', '2'}, {0x12, 0x34}, 2500};
  controller.adapter().servo->bootLoader().setSettings(old);

  // With a servo inserted, the choice changes neither the servo nor the panel's family.
  panel.chooseFamily(ServoFamily::Legacy);
  EXPECT_EQ(controller.adapter().servo->family(), ServoFamily::Type3);
  EXPECT_EQ(panel.state().family, ServoFamily::Type3);

  panel.toggleServo();
  panel.chooseFamily(ServoFamily::Legacy);
  panel.toggleServo();

  ASSERT_EQ(controller.adapter().servo->family(), ServoFamily::Legacy);
  EXPECT_EQ(panel.state().family, ServoFamily::Legacy);
  const BootSettings& now = controller.adapter().servo->bootLoader().settings();
  EXPECT_EQ(now.version, old.version);
  EXPECT_EQ(now.identity, old.identity);
  EXPECT_EQ(now.eraseMs, old.eraseMs);
}

TEST_F(Panel, SilencesTheAdapter) {
  panel.setAnswers(false);
  EXPECT_FALSE(panel.state().answers);
  EXPECT_FALSE(controller.adapter().answers());
  panel.setAnswers(true);
  EXPECT_TRUE(panel.state().answers);
}

}  // namespace
}  // namespace servotune::sim
