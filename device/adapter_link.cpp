#include "device/adapter_link.h"

#include "device/protocol.h"

namespace servotune::device {

void resetServoInformation(form::MainForm& form) {
  form.cxlblServoName.setText("Servo Name: ");
  form.cxlblManuf.setText("Manufacture: ");
  form.cxlblFirm.setText("Firmware: ");
  form.cxlbl5.setText("Servo Name: ");
  form.cxlbl6.setText("Manufacture: ");
  form.cxlbl7.setText("Firmware: ");
}

void AdapterLink::jv1Arrival(const DeviceInfo& device) {
  if (device.vendorId != kAdapterVendorId || device.productId != kAdapterProductId)
    return;
  if (!state_.adapter)
    state_.adapter = controller_.checkOutById(kAdapterVendorId, kAdapterProductId);
  if (state_.adapter) {
    AnnounceAdapter();
    state_.servoPresent = false;
    state_.previousPresence = false;
  } else {
    DropAdapter();
    form_.tmr1.setEnabled(false);
  }
}

void AdapterLink::AnnounceAdapter() {
  if (!CheckAdapterReady()) {
    state_.adapterAnnounced = false;
    return;
  }
  state_.adapterAnnounced = true;
  state_.adapterConnected = true;
  form_.cxm1.clear();
  form_.cxm1.append("Info:" + state_.adapter->productName());
  form_.cxm1.append("Adapter plug-in!");
  ShowConnection(true);
  form_.tmr1.setIntervalMs(form::kPollIntervalMs);
  form_.tmr1.setEnabled(true);
}

void AdapterLink::DropAdapter() {
  state_.adapterConnected = false;
  ShowConnection(false);
  if (state_.adapterAnnounced)
    form_.cxm1.append("Adapter remove!");
  state_.servoPresent = false;
  state_.previousPresence = false;
  resetServoInformation(form_);
}

void AdapterLink::ShowConnection(bool connected) {
  form_.imgConn.setVisible(connected);
  form_.imgNoConn.setVisible(!connected);
  form::Image& shown = connected ? form_.imgConn : form_.imgNoConn;
  shown.setLeft(form::kConnectionIndicatorLeft);
}

void AdapterLink::jv1DeviceUnplug(const DeviceInfo& device) {
  if (!state_.adapter || state_.adapter->info().identity != device.identity)
    return;
  state_.adapterConnected = false;
  form_.tmr1.setEnabled(false);
  state_.adapter.reset();
  DropAdapter();
}

void AdapterLink::release() {
  state_.adapter.reset();
}

bool AdapterLink::CheckAdapterReady() {
  std::uint8_t status[kAdapterStatusBytes] = {};
  // An unanswered status read leaves the block unfilled: that adapter is not ready.
  if (!transport_.ReadTransaction(kCmdAdapterStatus, 0, kAdapterStatusBytes, status))
    return false;
  if (status[0] == kAdapterModeReady)
    return true;
  if (status[0] != 0)
    return false;
  // The mode travels in the address: 0x0100 puts 1 in command byte 2.
  transport_.WriteTransaction(kCmdAdapterMode, kAdapterModeAddress, kAdapterStatusBytes, status);
  transport_.ReadTransaction(kCmdAdapterStatus, 0, kAdapterStatusBytes, status);
  if (status[0] != kAdapterModeReady)
    return false;
  form_.cxm1.append("Initial read parameter!");
  return true;
}

}  // namespace servotune::device
