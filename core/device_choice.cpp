#include "core/device_choice.h"

#include <chrono>
#include <stdexcept>

#include "device/hidapi/hidapi_controller.h"
#include "device/servo_family.h"
#include "sim/boot_settings.h"
#include "sim/sim_controller.h"
#include "sim/sim_state.h"

namespace servotune::core {

namespace {

sim::BootSettings bootSettings(const DeviceOptions& options) {
  sim::BootSettings settings;
  if (!options.simBootVersion.empty()) {
    const auto version = sim::bootVersionFromText(options.simBootVersion);
    if (!version)
      throw std::runtime_error("--sim-boot-version: " +
                               simBootVersionProblem(options.simBootVersion));
    settings.version = *version;
  }
  if (!options.simBootId.empty()) {
    const auto identity = sim::bootIdentityFromText(options.simBootId);
    if (!identity)
      throw std::runtime_error("--sim-boot-id: " + simBootIdProblem(options.simBootId));
    settings.identity = *identity;
  }
  return settings;
}

std::chrono::microseconds reportTime(const DeviceOptions& options) {
  if (options.simReportUs < 0 || options.simReportUs > kSimReportUsMax) {
    throw std::runtime_error("--sim-report-us: " + std::to_string(options.simReportUs) +
                             " is not from 0 to " + std::to_string(kSimReportUsMax));
  }
  return std::chrono::microseconds(options.simReportUs);
}

std::unique_ptr<sim::SimController> makeSimulator(const DeviceOptions& options,
                                                  device::Clock& clock) {
  const auto family = device::familyFromName(options.simulate);
  if (!family) {
    throw std::runtime_error("Unknown servo family '" + options.simulate +
                             "' (type3, type4, type2, legacy or none)");
  }
  const sim::BootSettings boot = bootSettings(options);
  auto simulator = std::make_unique<sim::SimController>(clock);
  simulator->adapter().setReportTime(reportTime(options));
  if (*family != device::ServoFamily::None) {
    sim::SimServo servo = sim::SimServo::make(*family);
    servo.bootLoader().setSettings(boot);
    std::string error;
    if (!options.simState.empty() && !sim::loadState(servo, options.simState, error))
      throw std::runtime_error(error);
    simulator->adapter().servo = std::move(servo);
  }
  simulator->plugAdapter();
  return simulator;
}
}  // namespace

std::string simBootVersionProblem(const std::string& text) {
  if (sim::bootVersionFromText(text))
    return {};
  return "'" + text + "' is not 4 printable ASCII characters, such as V1.3";
}

std::string simBootIdProblem(const std::string& text) {
  if (sim::bootIdentityFromText(text))
    return {};
  return "'" + text + "' is not 4 hexadecimal digits, such as A50F";
}

Devices chooseDevices(const DeviceOptions& options, device::Clock& clock) {
  Devices devices;
  if (options.simulate.empty()) {
    devices.controller = std::make_unique<device::HidapiController>();
    return devices;
  }
  auto simulator = makeSimulator(options, clock);
  devices.simulator = simulator.get();
  devices.controller = std::move(simulator);
  return devices;
}

}  // namespace servotune::core
