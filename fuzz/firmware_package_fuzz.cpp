// A firmware package through the whole update: the input is the package's plain text,
// enciphered under the program's key and chosen in the open dialog of a type-3 servo's update.
// A package refused as unreadable or damaged erases nothing; a package whose header the update
// refuses changes nothing; an update that succeeds leaves exactly what the package's erase
// directives and records say in the servo's flash.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "firmware/package.h"
#include "firmware/package_lines.h"
#include "fuzz/fuzz_check.h"
#include "tests/firmware/update_rig.h"

namespace {

using namespace servotune;

bool logged(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// What the boot loader's flash holds after the package's lines were carried out in order.
std::vector<std::uint8_t> expectedFlash(const firmware::Package& package,
                                        std::span<const std::uint8_t> before) {
  std::vector<std::uint8_t> flash(before.begin(), before.end());
  for (const firmware::PackageStep& step : package.steps) {
    if (step.erase)
      std::fill(flash.begin(), flash.end(), 0xFF);
    if (step.recordPairs > 0) {
      const std::span<const std::uint8_t> pairs = package.record(step);
      const std::size_t address = pairs[1] * 256u + pairs[2];
      FUZZ_CHECK(address + pairs[0] <= flash.size());
      std::copy_n(pairs.begin() + 4, pairs[0],
                  flash.begin() + static_cast<std::ptrdiff_t>(address));
    }
  }
  return flash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  firmware::UpdateRig rig;
  rig.host.confirmAnswer = true;
  rig.choosePackage(std::string(reinterpret_cast<const char*>(data), size));
  const std::vector<std::uint8_t> flashBefore(rig.flash().begin(), rig.flash().end());

  const std::vector<std::string> lines = rig.update();
  FUZZ_CHECK(rig.host.errors.empty());
  const std::vector<std::uint8_t> flashAfter(rig.flash().begin(), rig.flash().end());

  const bool unusable = logged(lines, "Error 1033") || logged(lines, "Error 1034");
  const bool headerRefused = logged(lines, "Error 103") && !unusable;
  if (unusable || headerRefused) {
    FUZZ_CHECK(rig.sent(device::kBootCmdProgram) == 0);
    FUZZ_CHECK(flashAfter == flashBefore);
    FUZZ_CHECK(rig.core.form.pollTimer.enabled());
    return 0;
  }
  if (!logged(lines, "Success Update!"))
    return 0;
  const firmware::PackageParse parse = firmware::parsePackage(firmware::textUpToNul({data, size}));
  FUZZ_CHECK(parse.package.has_value());
  FUZZ_CHECK(flashAfter == expectedFlash(*parse.package, flashBefore));
  return 0;
}
