/*
 * Gives a claimed device object that works through the shared Attachment: it marks the attachment
 * claimed for its lifetime, and each call fails or does nothing once the attachment is
 * disconnected.
 */
#include "sim/sim_hid_device.h"

namespace servotune::sim {

SimHidDevice::SimHidDevice(std::shared_ptr<Attachment> attachment)
    : attachment_(std::move(attachment)) {
  attachment_->claimed = true;
}

SimHidDevice::~SimHidDevice() {
  // Released so the same device can be checked out again.
  attachment_->claimed = false;
}

// A foreign device takes any report and never answers.
bool SimHidDevice::writeReport(const device::Report& report) {
  if (!attachment_->connected)
    return false;
  return attachment_->adapter == nullptr || attachment_->adapter->takeCommand(report);
}

bool SimHidDevice::readReport(device::Report& report, int timeoutMs) {
  // A foreign device has nothing to answer with, so its read fails at once.
  if (!attachment_->connected || attachment_->adapter == nullptr)
    return false;
  return attachment_->adapter->giveReply(report, timeoutMs);
}

void SimHidDevice::dropPendingInput() {
  if (attachment_->connected && attachment_->adapter != nullptr)
    attachment_->adapter->dropPendingReplies();
}

std::string SimHidDevice::productName() {
  if (!attachment_->connected)
    return {};
  return attachment_->adapter ? attachment_->adapter->productName() : attachment_->productName;
}

}  // namespace servotune::sim
