/*
 * Checks chooseDevices and the checks on its options. It covers which boot loader version and
 * identity texts the simulator accepts, and the boot settings that reach the simulated servo. It
 * also covers when simulated adapters stop answering, and shows that each simulator option out of
 * range is refused with a runtime_error naming it.
 */
#include "core/device_choice.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "sim/sim_controller.h"

namespace servotune::core {
namespace {

TEST(DeviceChoice, BootLoaderTextsAreCheckedAsTheCommandLineTakesThem) {
  // A valid version is four printable ASCII characters; letter case and spaces both count.
  for (const char* text : {"V1.3", "v0.2", "V 12", "~~~~"})
    EXPECT_EQ(simBootVersionProblem(text), "") << text;
  // The empty text, texts that are too short or too long, a newline, DEL and a lone non-ASCII byte
  // are all refused.
  for (const char* text : {"", "V1", "V1.33", "V1.\n", "V1.\x7f", "V1.\xc3"})
    EXPECT_NE(simBootVersionProblem(text).find("4 printable ASCII characters"), std::string::npos)
        << text;
  for (const char* text : {"A50F", "a50f", "0000", "fFfF"})
    EXPECT_EQ(simBootIdProblem(text), "") << text;
  // A 0x prefix or a leading space takes the place of a digit and is refused.
  for (const char* text : {"", "A50", "A50FF", "G000", "0x0F", " A50"})
    EXPECT_NE(simBootIdProblem(text).find("4 hexadecimal digits"), std::string::npos) << text;
}

TEST(DeviceChoice, SimulatedServoAnswersWithTheBootLoaderGiven) {
  device::RecordingClock clock;
  DeviceOptions options;
  options.simulate = "legacy";
  const auto standard = chooseDevices(options, clock);
  // With no boot options, the legacy simulator uses version V1.3 and identity A5 0F.
  const sim::BootSettings& defaults = standard.simulator->adapter().servo->bootLoader().settings();
  EXPECT_EQ(defaults.version, (sim::BootVersion{'V', '1', '.', '3'}));
  EXPECT_EQ(defaults.identity, (sim::BootIdentity{0xA5, 0x0F}));

  options.simBootVersion = "V0.2";
  options.simBootId = "12ab";
  options.simEraseMs = 5000;
  const auto old = chooseDevices(options, clock);
  const sim::BootSettings& given = old.simulator->adapter().servo->bootLoader().settings();
  EXPECT_EQ(given.version, (sim::BootVersion{'V', '0', '.', '2'}));
  // The text 12ab becomes the bytes 0x12 and 0xAB, high byte first, without regard to case.
  EXPECT_EQ(given.identity, (sim::BootIdentity{0x12, 0xAB}));
  EXPECT_EQ(given.eraseMs, 5000);
}

TEST(DeviceChoice, SimulatedAdaptersFallSilentOnlyWhenAsked) {
  device::RecordingClock clock;
  DeviceOptions options;
  options.simulate = "type3";
  EXPECT_TRUE(chooseDevices(options, clock).simulator->adapter().answers());
  // A value of 0 silences both adapters at once, while the default leaves the first one answering.
  options.simSilentAfterMs = 0;
  const auto silent = chooseDevices(options, clock);
  EXPECT_FALSE(silent.simulator->adapter().answers());
  EXPECT_FALSE(silent.simulator->secondAdapter().answers());
}

TEST(DeviceChoice, SimulatorOptionOutOfBoundsIsRefusedNamingIt) {
  struct Case {
    DeviceOptions options;
    const char* named;
  };
  // Each case breaks exactly one bound, and the error must name the option as the command line
  // spells it.
  const Case cases[] = {
      {{"type3", "", "V1", "", 0}, "--sim-boot-version"},
      {{"type3", "", "", "A5", 0}, "--sim-boot-id"},
      {{"none", "", "", "", -1}, "--sim-report-us"},
      {{"type3", "", "", "", kSimReportUsMax + 1}, "--sim-report-us"},
      {{"type3", "", "", "", 0, kSimEraseMsMax + 1}, "--sim-erase-ms"},
      {{"type3", "", "", "", 0, -1}, "--sim-erase-ms"},
      {{"type3", "", "", "", 0, 0, -2}, "--sim-silent-after"},
  };
  device::RecordingClock clock;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    try {
      chooseDevices(c.options, clock);
      // This is reached only when chooseDevices threw nothing.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace servotune::core
