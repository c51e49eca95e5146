// write --verify and import-image --verify: the block read back after a write, compared with
// what the write sent.

#include "params/write_verification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/parameter_setting.h"
#include "tests/support/rig.h"

namespace servotune::params {
namespace {

using device::ServoFamily;
using sim::Fault;
using testing::Rig;

// Each case is one setting per servo family, with the field names verification should report when
// the servo keeps its old bytes.
struct Case {
  ServoFamily family;
  const char* setting;
  std::vector<std::string> differing;  // when the servo keeps its old values
};

const Case kCases[] = {
    {ServoFamily::Type3, "travel=120", {"travel"}},
    {ServoFamily::Type4, "inversion=true", {"inversion"}},
    {ServoFamily::Legacy, "neutral=-5", {"neutral"}},
};

// Writes the setting; true when Write said it went through.
bool writeSetting(Rig& rig, const Case& c) {
  // An empty result means the setting was accepted into the editor.
  EXPECT_EQ(applySetting(rig.core.editor, c.family, c.setting), "");
  rig.core.form.writeButton.click();
  // Only an acknowledged write ends the log with this exact success line.
  return rig.log().back() == "Success write parameter!";
}

TEST(Verify, PassesWhenTheServoHoldsWhatWasWritten) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.setting);
    Rig rig;
    rig.attach(c.family);
    ASSERT_TRUE(writeSetting(rig, c));
    const Verification verification = rig.core.verifyWrite();
    EXPECT_TRUE(verification.passed()) << verification.failure();
  }
}

TEST(Verify, NamesTheFieldsOfAServoThatAcknowledgedButKeptItsOldValues) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.setting);
    Rig rig;
    rig.attach(c.family);
    // The servo acknowledges the coming write but keeps what it held before.
    rig.sim.adapter().injectFault(Fault::WriteNotStored);
    ASSERT_TRUE(writeSetting(rig, c)) << "the servo acknowledged the write";
    const Verification verification = rig.core.verifyWrite();
    EXPECT_FALSE(verification.passed());
    EXPECT_EQ(verification.differing, c.differing);
    // The failure text names at least the first differing field.
    EXPECT_NE(verification.failure().find(c.differing.front()), std::string::npos);
  }
}

TEST(Verify, FailsWhenTheBlockCannotBeReadBack) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  ASSERT_TRUE(writeSetting(rig, kCases[0]));
  // The fault is injected only after the write, so it strikes the read-back that verifyWrite
  // makes.
  rig.sim.adapter().injectFault(Fault::ReadFails, 1);
  const Verification verification = rig.core.verifyWrite();
  EXPECT_FALSE(verification.passed());
  EXPECT_EQ(verification.failure(), "the servo's parameters could not be read back");
}

TEST(Verify, NamesABytePastTheFieldsThatTheImagesSecondChunkFailedToStore) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  // The working block starts as an exact copy of what the servo holds.
  const auto stored = rig.sim.adapter().servo->parameterBlock();
  std::copy(stored.begin(), stored.end(), rig.core.state.workingBlock.begin());
  // Flipping byte 90 makes it the only byte that differs from the servo.
  rig.core.state.workingBlock[90] ^= 0xFF;
  // The stubbed import succeeds without touching the block, so the block written is the one
  // prepared above.
  rig.core.parameters.serviceImage.importInto = [](std::span<std::uint8_t>,
                                                   const form::GivenFile&) { return true; };
  // Holding shift sends Write down the image path rather than the field-by-field one.
  rig.host.shift = true;
  rig.sim.adapter().injectFault(Fault::WriteNotStored, 1);
  rig.core.form.writeButton.click();
  ASSERT_EQ(rig.log().back(), "Success write parameter!");
  // Byte 90 lies outside every named field, so verification reports it by its offset.
  EXPECT_EQ(rig.core.verifyWrite().differing, std::vector<std::string>{"byte 90"});
}

}  // namespace
}  // namespace servotune::params
