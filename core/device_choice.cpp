#include "core/device_choice.h"

#include <stdexcept>

#include "device/hidapi/hidapi_controller.h"
#include "device/servo_family.h"
#include "sim/sim_controller.h"
#include "sim/sim_state.h"

namespace servotune::core {

namespace {
std::unique_ptr<sim::SimController> makeSimulator(const DeviceOptions& options,
                                                  device::Clock& clock) {
  const auto family = device::familyFromName(options.simulate);
  if (!family) {
    throw std::runtime_error("Unknown servo family '" + options.simulate +
                             "' (type3, type4, type2, legacy or none)");
  }
  auto simulator = std::make_unique<sim::SimController>(clock);
  if (*family != device::ServoFamily::None) {
    sim::SimServo servo = sim::SimServo::make(*family);
    std::string error;
    if (!options.simState.empty() && !sim::loadState(servo, options.simState, error))
      throw std::runtime_error(error);
    simulator->adapter().servo = std::move(servo);
  }
  simulator->plugAdapter();
  return simulator;
}
}  // namespace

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
