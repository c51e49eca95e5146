#pragma once

// The devices the kernel shows in /sys for one plugged-in adapter, as hidapi and libudev read
// them: the USB device (ids, product and serial strings), its HID interface, the HID device
// (HID_ID, HID_NAME, HID_UNIQ and its report descriptor) and the hidraw device with its node.

#include <string>

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace servotune::emulation {

struct AdapterIdentity {
  int node = 0;         // N of /dev/hidrawN
  int usbPort = 1;      // the device is 1-<port> on bus 1
  int hidSequence = 1;  // the kernel numbers HID devices as they come
  std::string product;
  std::string serial;    // empty: the adapter has none
  std::string terminal;  // the pseudo-terminal that /dev/hidrawN links to
  unsigned terminalMajor = 0;
  unsigned terminalMinor = 0;
};

// sysfs paths, parent first.
struct AdapterDevices {
  std::string usb;
  std::string interface;
  std::string hid;
  std::string hidraw;
};

// The adapter's report descriptor: vendor page, report ID 4, 63 bytes each way.
int reportDescriptorSize();

// Adds the devices to the bed, each announced to udev monitors as it comes, with /dev/hidrawN in
// place before the hidraw device appears, so that a program hearing of it can open it at once.
AdapterDevices addAdapterDevices(UMockdevTestbed* testbed, const AdapterIdentity& identity);
// Tells udev monitors of the removal of each device, the hidraw device first, as the kernel does,
// then takes them out of /sys, and the node out of /dev.
void removeAdapterDevices(UMockdevTestbed* testbed, const AdapterDevices& devices);

}  // namespace servotune::emulation
