/*
 * Builds in a umockdev test bed the chain of sysfs devices that one adapter shows: the USB device,
 * its interface, the HID device with its HID_ID, HID_NAME, HID_UNIQ and report descriptor, then
 * the hidraw device. Each device is added under the path the previous add returned. umockdev makes
 * no "device" link under the hidraw directory and no node, so both are created by hand before the
 * hidraw device is added. removeAdapterDevices sends the remove events child first and only then
 * takes the devices out.
 */
#include "tests/hidraw/adapter_devices.h"

#include <umockdev.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "device/protocol.h"

namespace servotune::emulation {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::uint8_t, 27> kReportDescriptor = {
    0x06, 0x00, 0xFF,  // usage page: vendor 0xFF00
    0x09, 0x01,        // usage 1
    0xA1, 0x01,        // collection: application
    0x85, 0x04,        //   report ID 4
    0x09, 0x01,        //   usage 1
    0x15, 0x00,        //   logical minimum 0
    0x26, 0xFF, 0x00,  //   logical maximum 255
    0x75, 0x08,        //   report size: 8 bits
    0x95, 0x3F,        //   report count: 63
    0x81, 0x02,        //   input: data, variable, absolute
    0x09, 0x01,        //   usage 1
    0x91, 0x02,        //   output: data, variable, absolute
    0xC0,              // end collection
};
// The HID device's name and its HID_ID both begin with this bus field.
constexpr const char* kUsbBus = "0003";

// Gives upper-case hex zero-padded to the given digits: hex(0x13AA, 4) gives "13AA", and hex(1, 4)
// gives "0001".
std::string hex(unsigned value, int digits) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%0*X", digits, value);
  return text.data();
}

// Name and value pairs as umockdev takes them: a null-terminated list of C strings.
class Pairs {
 public:
  Pairs& add(std::string name, std::string value) {
    // Names and values alternate in texts_, and returning *this lets additions chain.
    texts_.push_back(std::move(name));
    texts_.push_back(std::move(value));
    return *this;
  }
  gchar** list() {
    // The pointers are rebuilt on every call, because growing texts_ may move the strings'
    // characters. The array stays valid only until this Pairs is changed or destroyed.
    pointers_.clear();
    for (std::string& text : texts_)
      pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
    return pointers_.data();
  }

 private:
  std::vector<std::string> texts_;
  std::vector<gchar*> pointers_;
};

std::string addDevice(UMockdevTestbed* testbed, const char* subsystem, const std::string& name,
                      const std::string& parent, Pairs attributes, Pairs properties) {
  // An empty parent passes null and adds a top-level device. The returned path belongs to the
  // caller and is freed with g_free below.
  gchar* path = umockdev_testbed_add_devicev(testbed, subsystem, name.c_str(),
                                             parent.empty() ? nullptr : parent.c_str(),
                                             attributes.list(), properties.list());
  // A null result becomes an empty string.
  std::string added = path != nullptr ? path : "";
  g_free(path);
  return added;
}

std::string rootOf(UMockdevTestbed* testbed) {
  gchar* root = umockdev_testbed_get_root_dir(testbed);
  std::string text = root;
  g_free(root);
  return text;
}

}  // namespace

int reportDescriptorSize() {
  return static_cast<int>(kReportDescriptor.size());
}

AdapterDevices addAdapterDevices(UMockdevTestbed* testbed, const AdapterIdentity& identity) {
  const std::string vendor = hex(device::kAdapterVendorId, 4);
  const std::string product = hex(device::kAdapterProductId, 4);
  // With usbPort 1 this gives "1-1", so the interface below is named "1-1:1.0".
  const std::string port = "1-" + std::to_string(identity.usbPort);
  const std::string nodeName = "hidraw" + std::to_string(identity.node);
  AdapterDevices devices;

  Pairs usbAttributes;
  usbAttributes.add("idVendor", vendor).add("idProduct", product).add("product", identity.product);
  // The serial attribute is written only when there is one, but HID_UNIQ below takes the serial
  // even when it is empty.
  if (!identity.serial.empty())
    usbAttributes.add("serial", identity.serial);
  devices.usb = addDevice(testbed, "usb", "usb1/" + port, "", usbAttributes,
                          Pairs().add("DEVTYPE", "usb_device"));
  devices.interface =
      addDevice(testbed, "usb", port + ":1.0", devices.usb, Pairs().add("bInterfaceNumber", "00"),
                Pairs().add("DEVTYPE", "usb_interface"));
  // With the defaults the name is "0003:<vendor>:<product>.0001", and HID_ID pads each id to eight
  // hex digits after "0000".
  devices.hid = addDevice(
      testbed, "hid", kUsbBus + (":" + vendor + ":" + product + "." + hex(identity.hidSequence, 4)),
      devices.interface, Pairs(),
      Pairs()
          .add("HID_ID", std::string(kUsbBus) + ":0000" + vendor + ":0000" + product)
          .add("HID_NAME", identity.product)
          .add("HID_UNIQ", identity.serial));
  // The descriptor becomes a binary attribute of the HID device, the file that hidapi reads
  // through the link made below.
  umockdev_testbed_set_attribute_binary(testbed, devices.hid.c_str(), "report_descriptor",
                                        const_cast<guint8*>(kReportDescriptor.data()),
                                        reportDescriptorSize());

  // hidapi reads the HID device's uevent and descriptor through the hidraw device's "device"
  // link, which umockdev does not make; the node links to the terminal that stands for it.
  const std::string root = rootOf(testbed);
  // The testbed paths start with a slash, so adding the bed's root in front gives the real
  // directory inside the bed.
  const fs::path hidraw = root + devices.hid + "/hidraw/" + nodeName;
  fs::create_directories(hidraw);
  // From hidraw/hidrawN, "../.." leads back to the HID device's directory, which is where hidapi
  // looks for the uevent and descriptor.
  fs::create_directory_symlink("../..", hidraw / "device");
  fs::create_directories(root + "/dev");
  // The node symlink exists before the hidraw device is added, so a listener can open it as soon
  // as the device is announced.
  fs::create_symlink(identity.terminal, root + "/dev/" + nodeName);
  // dev and MAJOR/MINOR carry the terminal's numbers, so they agree with the node that the symlink
  // points at.
  devices.hidraw = addDevice(testbed, "hidraw", "hidraw/" + nodeName, devices.hid,
                             Pairs().add("dev", std::to_string(identity.terminalMajor) + ":" +
                                                    std::to_string(identity.terminalMinor)),
                             Pairs()
                                 .add("MAJOR", std::to_string(identity.terminalMajor))
                                 .add("MINOR", std::to_string(identity.terminalMinor))
                                 .add("DEVNAME", "/dev/" + nodeName));
  return devices;
}

void removeAdapterDevices(UMockdevTestbed* testbed, const AdapterDevices& devices) {
  // The order is child before parent, and every remove event goes out before any device leaves the
  // bed.
  const std::array childFirst = {&devices.hidraw, &devices.hid, &devices.interface, &devices.usb};
  for (const std::string* path : childFirst)
    umockdev_testbed_uevent(testbed, path->c_str(), "remove");
  for (const std::string* path : childFirst)
    umockdev_testbed_remove_device(testbed, path->c_str());
}

}  // namespace servotune::emulation
