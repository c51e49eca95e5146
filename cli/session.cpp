#include "cli/session.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "core/device_choice.h"
#include "core/printable_text.h"
#include "device/adapter_link.h"
#include "device/protocol.h"
#include "sim/sim_controller.h"

namespace servotune::cli {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The poll gives up on a servo after this many ticks even when exchanges keep failing.
constexpr int kMaxPollTicks = 5;
// Two completed ticks in a row have sent both probe values.
constexpr int kProbeCycleTicks = 2;

bool isTerminal(const std::ostream& stream) {
  if (&stream == &std::cout)
    return ::isatty(STDOUT_FILENO) == 1;
  return &stream == &std::cerr && ::isatty(STDERR_FILENO) == 1;
}

}  // namespace

Session::Session(const GlobalOptions& options, std::ostream& logStream)
    : Session(options, logStream, systemClock_) {}

Session::Session(const GlobalOptions& options, std::ostream& logStream, device::Clock& clock)
    : options_(options), clock_(clock) {
  core::Devices devices = core::chooseDevices(options, clock_);
  controller_ = std::move(devices.controller);
  simulator_ = devices.simulator;
  core_ =
      std::make_unique<core::Core>(*controller_, clock_, host_, core::Settings::fromEnvironment());
  printer_ = std::make_unique<LogPrinter>(core_->form.log, core_->form.updateProgress, logStream,
                                          isTerminal(logStream));
  core_->form.log.subscribe([this] { printer_->logChanged(); });
  core_->form.updateProgress.subscribe([this] { printer_->progressChanged(); });
  core_->adapterLink.chooseAdapter(options.adapter);
  core_->start();
}

Session::~Session() {
  core_->shutDown();
}

void Session::pumpEvents(int timeoutMs) {
  pollfd watched{controller_->eventFd(), POLLIN, 0};
  const int ready =
      watched.fd >= 0 ? ::poll(&watched, 1, timeoutMs) : ::poll(nullptr, 0, timeoutMs);
  if (ready > 0 || simulator_ != nullptr)
    core_->guarded([this] { controller_->processEvents(); });
}

bool Session::attach() {
  if (!chosenAdapterIsUnique())
    return false;
  core_->guarded([this] { controller_->enumerate(); });
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(kAdapterWaitMs);
  // Waiting ends as soon as the adapter is announced, held by another program (the log has
  // said so) or claimed without answering its check.
  while (!core_->state.adapterConnected && !core_->adapterLink.waitingForAdapter() &&
         !core_->state.adapter) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0)
      break;
    pumpEvents(static_cast<int>(left.count()));
  }
  if (core_->state.adapterConnected)
    return true;
  if (core_->adapterLink.waitingForAdapter())
    return false;
  // Claimed, but its status check went unanswered: the adapter is there and not working.
  if (core_->state.adapter) {
    std::cerr << "The servo programming adapter "
              << core::printableText(core_->state.adapter->info().identity)
              << " does not answer; unplug it and plug it in again.\n";
    return false;
  }
  char ids[64];
  std::snprintf(ids, sizeof ids, "USB vendor id 0x%04X, product id 0x%04X",
                device::kAdapterVendorId, device::kAdapterProductId);
  std::cerr << "No servo programming adapter found (" << ids;
  if (!options_.adapter.empty())
    std::cerr << ", path or serial number " << core::printableText(options_.adapter);
  std::cerr << ").\n"
            << "Plug it in; if it is plugged in, install the udev rule 70-servotune.rules "
               "(see the README) so that your user may open it.\n";
  return false;
}

// Adapters of one maker may all carry the same serial number: such a choice names none.
bool Session::chosenAdapterIsUnique() {
  if (options_.adapter.empty())
    return true;
  const auto listed = controller_->listDevices(device::kAdapterVendorId, device::kAdapterProductId);
  const auto named = std::ranges::count_if(listed, [this](const device::DeviceListing& listing) {
    return device::isAdapterNamed(listing.info, options_.adapter);
  });
  if (named <= 1)
    return true;
  std::cerr << named << " adapters have the serial number " << core::printableText(options_.adapter)
            << "; choose one by its path (servotune-cli list).\n";
  return false;
}

bool operationAvailable(const form::Button& button) {
  if (button.enabled())
    return true;
  std::cerr << "\"" << button.caption() << "\" is not available for this servo.\n";
  return false;
}

bool Session::attachServo() {
  if (!attach())
    return false;
  waitForServo();
  return true;
}

bool Session::waitForServo() {
  int completedWithoutServo = 0;
  for (int tick = 0; tick < kMaxPollTicks && completedWithoutServo < kProbeCycleTicks; ++tick) {
    pumpEvents(0);
    core_->form.pollTimer.fire();
    if (core_->state.servoPresent)
      return true;
    // A tick whose exchange failed leaves the busy flag set and proves nothing.
    completedWithoutServo = core_->state.busy ? 0 : completedWithoutServo + 1;
  }
  return false;
}

}  // namespace servotune::cli
