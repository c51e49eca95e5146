#include "core/adapter_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "device/adapter_link.h"
#include "device/protocol.h"

namespace servotune::core {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The poll gives up on a servo after this many ticks even when exchanges keep failing.
constexpr int kMaxPollTicks = 5;
// Two completed ticks in a row have sent both probe values.
constexpr int kProbeCycleTicks = 2;

std::vector<device::DeviceListing> listed(device::HidController& controller) {
  return controller.listDevices(device::kAdapterVendorId, device::kAdapterProductId);
}

std::string adapterIds() {
  char ids[64];
  std::snprintf(ids, sizeof ids, "USB vendor id 0x%04X, product id 0x%04X",
                device::kAdapterVendorId, device::kAdapterProductId);
  return ids;
}

}  // namespace

AdapterSession::AdapterSession(const DeviceOptions& options, device::Clock& clock, form::Host& host,
                               EventWait wait)
    : options_(options), wait_(std::move(wait)) {
  Devices devices = chooseDevices(options, clock);
  controller_ = std::move(devices.controller);
  core_ = std::make_unique<Core>(*controller_, clock, host, Settings::fromEnvironment());
}

AdapterSession::~AdapterSession() {
  core_->shutDown();
}

void AdapterSession::start() {
  core_->adapterLink.chooseAdapter(options_.adapter);
  core_->start();
}

void AdapterSession::waitForEvents(int timeoutMs) {
  const int events = controller_->eventFd();
  const bool ready = wait_(events, timeoutMs);
  // A controller without a descriptor (the simulator, Windows' listing of the adapters) is asked
  // after every wait.
  if (ready || events < 0)
    core_->guarded([this] { controller_->processEvents(); });
}

Attachment AdapterSession::attach() {
  Attachment attachment;
  attachment.adapterIds = adapterIds();
  if (!chosenAdapterIsUnique(attachment))
    return attachment;
  core_->guarded([this] { controller_->enumerate(); });
  const auto deadline = SteadyClock::now() + std::chrono::milliseconds(kAdapterWaitMs);
  const device::ProgramState& state = core_->state;
  // Waiting ends as soon as the adapter is announced, held by another program (the log has
  // said so) or claimed without answering its check.
  while (!state.adapterConnected && !core_->adapterLink.waitingForAdapter() && !state.adapter) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
    if (left.count() <= 0)
      break;
    waitForEvents(static_cast<int>(left.count()));
  }
  if (state.adapterConnected) {
    attachment.result = Attachment::Result::Attached;
  } else if (core_->adapterLink.waitingForAdapter()) {
    attachment.result = Attachment::Result::InUse;
  } else if (state.adapter) {
    attachment.result = Attachment::Result::NotAnswering;
    attachment.adapter = state.adapter->info().identity;
  }
  return attachment;
}

// Adapters of one maker may all carry the same serial number: such a choice names none.
bool AdapterSession::chosenAdapterIsUnique(Attachment& attachment) {
  if (options_.adapter.empty())
    return true;
  const auto adapters = listed(*controller_);
  const auto named = std::ranges::count_if(adapters, [this](const device::DeviceListing& listing) {
    return device::isAdapterNamed(listing.info, options_.adapter);
  });
  if (named <= 1)
    return true;
  attachment.result = Attachment::Result::SerialShared;
  attachment.sharingSerial = static_cast<int>(named);
  return false;
}

bool AdapterSession::waitForServo() {
  int completedWithoutServo = 0;
  for (int tick = 0; tick < kMaxPollTicks && completedWithoutServo < kProbeCycleTicks; ++tick) {
    waitForEvents(0);
    core_->form.pollTimer.fire();
    if (core_->state.servoPresent)
      return true;
    // A tick whose exchange failed leaves the busy flag set and proves nothing.
    completedWithoutServo = core_->state.busy ? 0 : completedWithoutServo + 1;
  }
  return false;
}

std::vector<device::DeviceListing> listAdapters(const DeviceOptions& options,
                                                device::Clock& clock) {
  const Devices devices = chooseDevices(options, clock);
  return listed(*devices.controller);
}

}  // namespace servotune::core
