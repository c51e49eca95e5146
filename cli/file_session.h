#pragma once

// A core without devices, for work on parameter files and blocks alone: the family is taken
// as current, and no device is ever looked for.

#include <cstdint>
#include <span>
#include <string>

#include "cli/cli_host.h"
#include "core/core.h"
#include "device/clock.h"
#include "device/hid.h"

namespace servotune::cli {

// Finds no device and claims none.
class NoDevices : public device::HidController {
 public:
  std::unique_ptr<device::HidDevice> checkOutById(std::uint16_t, std::uint16_t) override {
    return nullptr;
  }
  void enumerate() override {}
};

// Opens the file into the editor as Open does with it chosen.
form::Outcome openInto(core::Core& core, CliHost& host, const std::string& path);

class FileSession {
 public:
  explicit FileSession(device::ServoFamily family);
  // An unknown name leaves no family current.
  explicit FileSession(const std::string& familyName);

  // Opens the file into the editor; prints why it could not.
  bool open(const std::string& file);
  // Shows a block in the editor as Open does.
  void show(std::span<const std::uint8_t> block);

  core::Core& core() { return core_; }
  CliHost& host() { return host_; }

 private:
  NoDevices devices_;
  device::SystemClock clock_;
  CliHost host_;
  core::Core core_;
};

}  // namespace servotune::cli
