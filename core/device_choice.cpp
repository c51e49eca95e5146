/*
 * Builds the HID controller the program uses: the system's controller when no family is to be
 * simulated, otherwise a simulator whose two adapters are set up from the options. Each option is
 * checked as it becomes a simulator setting, and an unknown family or an unusable value throws
 * std::runtime_error naming the option. With a state folder, each simulated servo's memory is
 * loaded before the adapters are plugged in, the second adapter's from a subfolder.
 */
#include "core/device_choice.h"

#include <chrono>
#include <stdexcept>

#include "device/hidapi/system_controller.h"
#include "device/servo_family.h"
#include "fileio/utf8_path.h"
#include "sim/boot_settings.h"
#include "sim/servo_files.h"
#include "sim/sim_controller.h"
#include "sim/state_folder.h"

namespace servotune::core {

namespace {

// An empty text keeps the default of sim::BootSettings; a text that does not parse throws with the
// reason from the same check that the problem functions below use.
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
  if (options.simEraseMs < 0 || options.simEraseMs > kSimEraseMsMax) {
    throw std::runtime_error("--sim-erase-ms: " + std::to_string(options.simEraseMs) +
                             " is not from 0 to " + std::to_string(kSimEraseMsMax));
  }
  settings.eraseMs = options.simEraseMs;
  return settings;
}

std::chrono::microseconds reportTime(const DeviceOptions& options) {
  if (options.simReportUs < 0 || options.simReportUs > kSimReportUsMax) {
    throw std::runtime_error("--sim-report-us: " + std::to_string(options.simReportUs) +
                             " is not from 0 to " + std::to_string(kSimReportUsMax));
  }
  return std::chrono::microseconds(options.simReportUs);
}

// Only negative values are refused; makeSimulator calls this only when the option is not
// kNeverSilent, so -1 never reaches it.
std::chrono::milliseconds silentAfter(const DeviceOptions& options) {
  if (options.simSilentAfterMs < 0)
    throw std::runtime_error("--sim-silent-after: " + std::to_string(options.simSilentAfterMs) +
                             " is negative");
  return std::chrono::milliseconds(options.simSilentAfterMs);
}

device::ServoFamily familyNamed(const std::string& name) {
  const auto family = device::familyFromName(name);
  if (!family)
    throw std::runtime_error("Unknown servo family '" + name +
                             "' (type3, type4, type2, legacy or none)");
  return *family;
}

// The first adapter's servo is kept in the state folder itself, the second's in a subfolder.
constexpr const char* kSecondAdapterFolder = "adapter2";

// An adapter without a servo still gets the files, with nothing loaded. Problems the files report
// go to the simulator's tell through a reference, so the simulator must outlive the files.
void keepServoIn(std::shared_ptr<const sim::StateFolder> folder, sim::SimAdapter& adapter,
                 sim::SimController& simulator) {
  auto files = std::make_shared<sim::ServoFiles>(std::move(folder));
  files->onProblem = [&simulator](const std::string& text) { simulator.tell(text); };
  std::string error;
  if (adapter.servo && !files->load(*adapter.servo, error))
    throw std::runtime_error(error);
  adapter.servoMemory = std::move(files);
}

std::unique_ptr<sim::SimController> makeSimulator(const DeviceOptions& options,
                                                  device::Clock& clock) {
  const device::ServoFamily family = familyNamed(options.simulate);
  const sim::BootSettings boot = bootSettings(options);
  auto simulator = std::make_unique<sim::SimController>(clock);
  // Report time and silence are set on both adapters, even when the second is never plugged.
  for (sim::SimAdapter* adapter : {&simulator->adapter(), &simulator->secondAdapter()}) {
    adapter->keepCommandRecord(false);
    adapter->setReportTime(reportTime(options));
    if (options.simSilentAfterMs != kNeverSilent)
      adapter->silenceAfter(silentAfter(options));
  }
  // Boot options are parsed above even for family none, so a bad one throws though no boot loader
  // takes it.
  if (family != device::ServoFamily::None) {
    simulator->adapter().servo = sim::SimServo::make(family);
    simulator->adapter().servo->bootLoader().setSettings(boot);
  }
  const bool second = !options.simSecondAdapter.empty();
  if (second) {
    const device::ServoFamily secondFamily = familyNamed(options.simSecondAdapter);
    if (secondFamily != device::ServoFamily::None)
      simulator->secondAdapter().servo = sim::SimServo::make(secondFamily);
  }
  if (!options.simState.empty()) {
    const auto folder = sim::StateFolder::open(fileio::pathFromUtf8(options.simState));
    keepServoIn(folder, simulator->adapter(), *simulator);
    if (second)
      keepServoIn(folder->subfolder(kSecondAdapterFolder), simulator->secondAdapter(), *simulator);
  }
  // Plugged last, after every servo and its memory are in place.
  simulator->plugAdapter();
  if (second)
    simulator->plugSecondAdapter();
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
  // Real hardware: simulator stays null.
  if (options.simulate.empty()) {
    devices.controller = device::makeSystemController();
    return devices;
  }
  auto simulator = makeSimulator(options, clock);
  // The raw pointer is taken before ownership moves into controller, and stays valid as long as
  // that controller holds the simulator.
  devices.simulator = simulator.get();
  devices.controller = std::move(simulator);
  return devices;
}

}  // namespace servotune::core
