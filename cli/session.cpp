#include "cli/session.h"

#include <poll.h>

#include <chrono>
#include <iostream>
#include <stdexcept>

#include "device/hidapi/hidapi_controller.h"
#include "device/protocol.h"
#include "device/servo_family.h"
#include "sim/sim_controller.h"
#include "sim/sim_state.h"

namespace servotune::cli {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::unique_ptr<sim::SimController> makeSimulator(const GlobalOptions& options,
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
    if (!options.simState.empty() && !sim::loadState(servo, options.simState, error)) {
      throw std::runtime_error(error);
    }
    simulator->adapter().servo = std::move(servo);
  }
  simulator->plugAdapter();
  return simulator;
}

void printLogChanges(const form::Memo& log, std::ostream& out) {
  if (log.lastChange() == form::Memo::Change::Clear || log.lines().empty())
    return;
  out << log.lines().back() << std::endl;
}

}  // namespace

Session::Session(const GlobalOptions& options, std::ostream& logStream) : options_(options) {
  if (options.simulate.empty()) {
    controller_ = std::make_unique<device::HidapiController>();
  } else {
    auto simulator = makeSimulator(options, clock_);
    simulator_ = simulator.get();
    controller_ = std::move(simulator);
  }
  core_ = std::make_unique<core::Core>(*controller_, clock_, host_);
  core_->form.cxm1.subscribe([this, &logStream] { printLogChanges(core_->form.cxm1, logStream); });
  core_->FormCreate();
}

Session::~Session() {
  core_->FormDestroy();
  saveSimulatorState();
}

void Session::saveSimulatorState() {
  if (simulator_ == nullptr || options_.simState.empty() || !simulator_->adapter().servo)
    return;
  std::string error;
  if (!sim::saveState(*simulator_->adapter().servo, options_.simState, error)) {
    std::cerr << error << '\n';
  }
}

void Session::pumpEvents(int timeoutMs) {
  pollfd watched{controller_->eventFd(), POLLIN, 0};
  const int ready =
      watched.fd >= 0 ? ::poll(&watched, 1, timeoutMs) : ::poll(nullptr, 0, timeoutMs);
  if (ready > 0 || simulator_ != nullptr)
    core_->guarded([this] { controller_->processEvents(); });
}

bool Session::attach() {
  core_->guarded([this] { controller_->enumerate(); });
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(kAdapterWaitMs);
  while (!core_->state.adapterConnected) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0)
      break;
    pumpEvents(static_cast<int>(left.count()));
  }
  if (core_->state.adapterConnected)
    return true;
  std::cerr << "No servo programming adapter found (USB vendor id 0x0471, product id 0x13AA).\n"
               "Plug it in; if it is plugged in, install the udev rule 70-servotune.rules "
               "(see the README) so that your user may open it.\n";
  return false;
}

bool Session::waitForServo(int maxTicks) {
  for (int tick = 0; tick < maxTicks; ++tick) {
    const auto due = SteadyClock::now() + std::chrono::milliseconds(core_->form.tmr1.intervalMs());
    for (auto now = SteadyClock::now(); now < due; now = SteadyClock::now()) {
      pumpEvents(static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()));
    }
    core_->form.tmr1.fire();
    if (core_->state.servoPresent)
      return true;
  }
  return false;
}

}  // namespace servotune::cli
