/*
 * Follows the programming adapter through its HID arrivals and removals. deviceArrived claims a
 * matching adapter from the controller. announceAdapter then checks its mode through the transport
 * and, when it is ready, logs it, shows the connected badge and starts the poll timer. An adapter
 * held by another program is remembered in waitingFor_, and claimAgain retries it from the timer.
 * deviceRemoved and dropAdapter undo this, clearing the servo presence flags in the shared
 * ProgramState and the form's information labels.
 */
#include "device/adapter_link.h"

#include "device/protocol.h"

namespace servotune::device {

void resetServoInformation(form::MainForm& form) {
  form.servoNameLabel.setText("Servo Name: ");
  form.manufactureLabel.setText("Manufacture: ");
  form.firmwareLabel.setText("Firmware: ");
  form.reducedServoNameLabel.setText("Servo Name: ");
  form.reducedManufactureLabel.setText("Manufacture: ");
  form.reducedFirmwareLabel.setText("Firmware: ");
}

bool isAdapterNamed(const DeviceInfo& device, const std::string& pathOrSerial) {
  // An empty serial number never matches, so a device without one is named only by its path.
  return device.identity == pathOrSerial ||
         (!device.serialNumber.empty() && device.serialNumber == pathOrSerial);
}

// An adapter other than the chosen one is left alone, as any other device is.
void AdapterLink::deviceArrived(const DeviceInfo& device) {
  if (device.vendorId != kAdapterVendorId || device.productId != kAdapterProductId)
    return;
  // With no adapter chosen, any device with the adapter's ids qualifies.
  if (!chosen_.empty() && !isAdapterNamed(device, chosen_))
    return;
  // A repeated arrival while an adapter is held skips the claim and announces the held one again.
  if (!state_.adapter) {
    // With a chosen adapter the claim goes by this device's identity, so another free adapter with
    // the same ids is not taken instead.
    state_.adapter = chosen_.empty() ? controller_.checkOutById(kAdapterVendorId, kAdapterProductId)
                                     : controller_.checkOutByIdentity(device.identity);
  }
  if (state_.adapter) {
    waitingFor_.reset();
    announceAdapter();
    // The presence flags are cleared whether or not the announcement succeeded.
    state_.servoPresent = false;
    state_.previousPresence = false;
  } else if (controller_.lastClaimFoundInUse()) {
    // Logged only when the held device differs from the one already awaited, so timer retries of
    // the same one stay silent.
    if (!waitingFor_ || waitingFor_->identity != device.identity)
      form_.log.append("The adapter " + device.identity + " is in use by another program.");
    waitingFor_ = device;
    form_.pollTimer.setIntervalMs(form::kPollIntervalMs);
    form_.pollTimer.setEnabled(true);
  } else {
    waitingFor_.reset();
    // The claim failed for another reason: the adapter is treated as gone and polling stops.
    dropAdapter();
    form_.pollTimer.setEnabled(false);
  }
}

void AdapterLink::claimAgain() {
  // Passes a copy because deviceArrived resets or replaces waitingFor_ while it runs, which would
  // leave a reference dangling.
  if (waitingFor_)
    deviceArrived(DeviceInfo(*waitingFor_));
}

void AdapterLink::announceAdapter() {
  // An adapter that is not ready stays held but unannounced, and the poll timer is left as it was.
  if (!ensureAdapterReady()) {
    state_.adapterAnnounced = false;
    return;
  }
  state_.adapterAnnounced = true;
  state_.adapterConnected = true;
  form_.log.clear();
  form_.log.append("Info:" + state_.adapter->productName());
  form_.log.append("Adapter plug-in!");
  showConnectionBadge(true);
  form_.pollTimer.setIntervalMs(form::kPollIntervalMs);
  form_.pollTimer.setEnabled(true);
}

void AdapterLink::dropAdapter() {
  state_.adapterConnected = false;
  showConnectionBadge(false);
  // The removal line appears only for an adapter that was announced.
  if (state_.adapterAnnounced)
    form_.log.append("Adapter remove!");
  state_.servoPresent = false;
  state_.previousPresence = false;
  resetServoInformation(form_);
}

void AdapterLink::showConnectionBadge(bool connected) {
  form_.connectedBadge.setVisible(connected);
  form_.notConnectedBadge.setVisible(!connected);
  form::Image& shown = connected ? form_.connectedBadge : form_.notConnectedBadge;
  // Whichever badge is visible takes the indicator position.
  shown.setLeft(form::kConnectionIndicatorLeft);
}

void AdapterLink::deviceRemoved(const DeviceInfo& device) {
  // The awaited adapter left before it could be claimed, so the retries stop.
  if (waitingFor_ && waitingFor_->identity == device.identity && !state_.adapter) {
    waitingFor_.reset();
    form_.pollTimer.setEnabled(false);
    return;
  }
  // Removal of any device other than the held adapter is ignored.
  if (!state_.adapter || state_.adapter->info().identity != device.identity)
    return;
  state_.adapterConnected = false;
  form_.pollTimer.setEnabled(false);
  // The claim is released before dropAdapter logs the removal and clears the form.
  state_.adapter.reset();
  dropAdapter();
}

void AdapterLink::release() {
  state_.adapter.reset();
}

bool AdapterLink::ensureAdapterReady() {
  std::uint8_t status[kAdapterStatusBytes] = {};
  // An unanswered status read leaves the block unfilled: that adapter is not ready.
  if (!transport_.readMemory(kCmdAdapterStatus, 0, kAdapterStatusBytes, status))
    return false;
  // Status byte 0 holds the mode: the ready mode passes as is, any other nonzero mode is refused,
  // and only 0 is switched to ready.
  if (status[0] == kAdapterModeReady)
    return true;
  if (status[0] != 0)
    return false;
  // The mode travels in the address: 0x0100 puts 1 in command byte 2.
  transport_.writeMemory(kCmdAdapterMode, kAdapterModeAddress, kAdapterStatusBytes, status);
  // Neither the write's nor the read's result is checked; only status[0] after the re-read
  // decides.
  transport_.readMemory(kCmdAdapterStatus, 0, kAdapterStatusBytes, status);
  if (status[0] != kAdapterModeReady)
    return false;
  form_.log.append("Initial read parameter!");
  return true;
}

}  // namespace servotune::device
