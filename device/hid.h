#pragma once

// The HID seam: one device that takes and gives 64-byte reports, and a controller that
// reports every HID device arriving or leaving, lists those with given ids and lets the
// program claim one by its ids or by its identity.
// The real implementation is hidapi + libudev (device/hidapi_*); tests use the simulator.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace servotune::device {

constexpr std::size_t kReportSize = 64;
constexpr int kReportReadTimeoutMs = 1000;

using Report = std::array<std::uint8_t, kReportSize>;

// What the controller says of a device that arrived or left.
struct DeviceInfo {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::string identity;           // stable for the device's lifetime: its path (the hidraw node)
  std::string serialNumber = {};  // empty when the device has none
};

// A connected device as a listing shows it, claimed or not.
struct DeviceListing {
  DeviceInfo info;
  std::string productName;  // empty when the device gives none
};

class HidDevice {
 public:
  virtual ~HidDevice() = default;
  virtual const DeviceInfo& info() const = 0;
  // Writes one output report; byte 0 is the report ID.
  virtual bool writeReport(const Report& report) = 0;
  // Reads the next input report, byte 0 the report ID. False after timeoutMs without one.
  virtual bool readReport(Report& report, int timeoutMs) = 0;
  // Drops input reports already queued, such as a late reply to an earlier command.
  virtual void dropPendingInput() = 0;
  virtual std::string productName() = 0;
};

class HidController {
 public:
  using Listener = std::function<void(const DeviceInfo&)>;
  virtual ~HidController() = default;

  // Both may be told twice of the same device; handlers must tolerate repeats.
  void setArrivalHandler(Listener handler) { onArrival_ = std::move(handler); }
  void setRemovalHandler(Listener handler) { onRemoval_ = std::move(handler); }
  // Messages for the user, such as why a device could not be opened.
  void setMessageHandler(std::function<void(const std::string&)> handler) {
    onMessage_ = std::move(handler);
  }

  // Claims the first listed device with these ids that is not claimed yet; null when none.
  // Destroying the returned object releases the claim.
  virtual std::unique_ptr<HidDevice> checkOutById(std::uint16_t vendorId,
                                                  std::uint16_t productId) = 0;
  // Claims the device with this identity when it is present and not claimed yet; null
  // otherwise. A controller that cannot tell devices apart claims none.
  virtual std::unique_ptr<HidDevice> checkOutByIdentity(const std::string&) { return nullptr; }
  // Every connected device with these ids, claimed or not, without opening any; a controller
  // that cannot list devices lists none.
  virtual std::vector<DeviceListing> listDevices(std::uint16_t, std::uint16_t) { return {}; }
  // Whether the last claim failed because another program holds the device, which it may let
  // go later.
  bool lastClaimFoundInUse() const { return lastClaimInUse_; }

  // Reports every device present now as an arrival; the host calls it once its event loop
  // runs, after the hot-plug watch is armed, so that no plug-in falls between the two.
  virtual void enumerate() = 0;
  // A descriptor the host watches for readability (-1: none); then it calls processEvents().
  virtual int eventFd() const { return -1; }
  virtual void processEvents() {}

 protected:
  void arrived(const DeviceInfo& info) {
    if (onArrival_)
      onArrival_(info);
  }
  void removed(const DeviceInfo& info) {
    if (onRemoval_)
      onRemoval_(info);
  }
  void message(const std::string& text) {
    if (onMessage_)
      onMessage_(text);
  }
  void claimFoundInUse(bool inUse) { lastClaimInUse_ = inUse; }
  // Claims the first candidate that claim() takes, passing over those another program holds;
  // only when one was passed over and none taken is the claim found in use.
  std::unique_ptr<HidDevice> claimFirstFree(
      const std::vector<DeviceInfo>& candidates,
      const std::function<std::unique_ptr<HidDevice>(const DeviceInfo&)>& claim) {
    bool heldElsewhere = false;
    for (const DeviceInfo& candidate : candidates) {
      if (auto device = claim(candidate))
        return device;
      heldElsewhere = heldElsewhere || lastClaimInUse_;
    }
    lastClaimInUse_ = heldElsewhere;
    return nullptr;
  }

 private:
  Listener onArrival_;
  Listener onRemoval_;
  std::function<void(const std::string&)> onMessage_;
  bool lastClaimInUse_ = false;
};

}  // namespace servotune::device
