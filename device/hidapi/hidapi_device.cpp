#include "device/hidapi/hidapi_device.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "device/hidapi/input_report.h"
#include "device/hidapi/utf8_conversions.h"
#include "device/hidapi/wide_text.h"

namespace servotune::device {

namespace {

// The kernel queues at most 64 input reports per reader; a device that keeps sending while
// we drain must not keep us here.
constexpr int kMaxDroppedReports = 64;
// A USB string descriptor holds at most 126 UTF-16 units; one more for the terminator.
constexpr std::size_t kProductNameMaxChars = 127;

}  // namespace

HidapiDevice::HidapiDevice(hid_device_* handle, NodeLock lock, DeviceInfo info,
                           std::function<void()> release)
    : handle_(handle),
      lock_(std::move(lock)),
      info_(std::move(info)),
      release_(std::move(release)) {}

HidapiDevice::~HidapiDevice() {
  hid_close(handle_);
  release_();
}

bool HidapiDevice::writeReport(const Report& report) {
  return hid_write(handle_, report.data(), report.size()) == static_cast<int>(report.size());
}

bool HidapiDevice::readReport(Report& report, int timeoutMs) {
  // hidapi waits forever for a negative time-out; every read here must end.
  std::array<std::uint8_t, kReportSize> received{};
  const int count =
      hid_read_timeout(handle_, received.data(), received.size(), std::max(timeoutMs, 0));
  if (count <= 0)
    return false;
  report = frameInputReport(std::span(received).first(static_cast<std::size_t>(count)));
  return true;
}

void HidapiDevice::dropPendingInput() {
  std::array<std::uint8_t, kReportSize> stale{};
  for (int dropped = 0; dropped < kMaxDroppedReports; ++dropped) {
    if (hid_read_timeout(handle_, stale.data(), stale.size(), 0) <= 0)
      return;
  }
}

std::string HidapiDevice::productName() {
  std::array<wchar_t, kProductNameMaxChars> name{};
  const Utf8Conversions utf8;
  if (hid_get_product_string(handle_, name.data(), name.size()) != 0)
    return {};
  name.back() = L'\0';
  return wideToUtf8(name.data());
}

}  // namespace servotune::device
