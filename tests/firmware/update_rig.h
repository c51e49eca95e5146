#pragma once

// A user's session with a type-3 servo in the adapter, ready to press "UPF": packages are
// written to a temporary folder and chosen in the open dialog.

#include <algorithm>
#include <string>
#include <vector>

#include "device/boot_protocol.h"
#include "firmware/package_reader.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/firmware/package_text.h"
#include "tests/support/rig.h"

namespace servotune::firmware {

// A record whose checksum is 0x40: 16 bytes at 0x0100.
inline const std::string kRecord40 = ":10010000000102030405060708090A0B0C0D0E4640";

struct UpdateRig : testing::Rig {
  UpdateRig() {
    core.random.seed(1);
    attach(device::ServoFamily::Type3);
  }

  sim::SimServo& servo() { return *sim.adapter().servo; }
  std::span<const std::uint8_t> flash() { return servo().bootLoader().flash(); }

  // Writes the package enciphered with key and has the open dialog choose it.
  void choosePackage(const std::string& plain, const PackageKey& key) {
    const auto path = folder / ("package" + std::to_string(++packages) + ".sfw");
    writePackageFile(path, plain, key);
    host.openAnswers.push_back(form::FileChoice{path.string(), 2});
  }
  void choosePackage(const std::string& plain) { choosePackage(plain, core.settings.packageKey); }

  // Presses "UPF" and returns the log lines it appended.
  std::vector<std::string> update() {
    sim.adapter().clearCommands();
    clock.pauses.clear();
    const std::size_t before = log().size();
    core.form.firmwareButton.click();
    return {log().begin() + static_cast<std::ptrdiff_t>(std::min(before, log().size())),
            log().end()};
  }

  // The command codes of the reports the update sent.
  std::vector<std::uint8_t> commandCodes() {
    std::vector<std::uint8_t> codes;
    for (const device::Report& report : sim.adapter().commands())
      codes.push_back(report[1]);
    return codes;
  }
  std::size_t sent(std::uint8_t code) {
    const auto codes = commandCodes();
    return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), code));
  }

  fileio::TemporaryFolder folder;
  int packages = 0;
};

}  // namespace servotune::firmware
