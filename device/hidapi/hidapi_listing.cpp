/*
 * Lists HID devices through hid_enumerate filtered by ids, keeps one listing per path, converts
 * the serial and product strings to UTF-8, and then frees the enumeration.
 */
#include "device/hidapi/hidapi_listing.h"

#include <hidapi/hidapi.h>

#include <algorithm>
#include <string>

#include "device/hidapi/utf8_conversions.h"
#include "device/hidapi/wide_text.h"

namespace servotune::device {

std::vector<DeviceListing> listHidapiDevices(std::uint16_t vendorId, std::uint16_t productId) {
  std::vector<DeviceListing> listings;
  const Utf8Conversions utf8;
  hid_device_info* found = hid_enumerate(vendorId, productId);
  for (const hid_device_info* device = found; device != nullptr; device = device->next) {
    // A missing path becomes an empty identity.
    DeviceInfo info{device->vendor_id, device->product_id, device->path ? device->path : ""};
    // hidapi lists a device once for each of its top-level usages.
    if (std::ranges::find(listings, info.identity, [](const DeviceListing& listing) {
          return listing.info.identity;
        }) != listings.end())
      continue;
    if (device->serial_number)
      info.serialNumber = wideToUtf8(device->serial_number);
    listings.push_back(
        {info, device->product_string ? wideToUtf8(device->product_string) : std::string()});
  }
  // Everything needed was copied into listings before this point, so freeing the enumeration is
  // fine.
  hid_free_enumeration(found);
  return listings;
}

}  // namespace servotune::device
