// Service image import: the first byte picks the attached servo's family, the rest is the
// image text, enciphered under the program's key as an exported image would be. A refused image
// sends nothing and leaves the working block as it was; an accepted one changes only the bytes
// its count covers.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "files/service_image.h"
#include "files/service_image_text.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "tests/support/rig.h"

namespace {

using namespace servotune;
using device::ServoFamily;

constexpr ServoFamily kFamilies[] = {ServoFamily::Type3, ServoFamily::Legacy, ServoFamily::Type4};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  testing::Rig rig;
  rig.attach(kFamilies[data[0] % std::size(kFamilies)]);
  // What an image can hold: the text up to its first zero byte, within the 512-byte buffer.
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  text = text.substr(0, std::min(text.find('\0'), files::kImageBytes - 1));
  const auto image = files::sealImage(rig.core.cipher, rig.core.settings.imageKey, text);
  FUZZ_CHECK(image.has_value());
  const auto file = fuzz::scratchFolder() / "image.svc";
  fuzz::writeFile(file, image->data(), image->size());

  const auto blockBefore = rig.core.state.workingBlock;
  rig.sim.adapter().clearCommands();
  rig.host.shift = true;
  rig.host.openAnswers.push_back(form::FileChoice{file, 3});
  rig.core.form.writeButton.click();

  FUZZ_CHECK(rig.host.errors.empty());
  const bool written = rig.log().back() == "Success write parameter!";
  if (!written) {
    FUZZ_CHECK(rig.sim.adapter().commands().empty());
    FUZZ_CHECK(rig.core.state.workingBlock == blockBefore);
    return 0;
  }
  const files::ParsedImage parsed =
      files::parseImageText(text, rig.core.state.servoName, device::kParameterBlockSize);
  const std::size_t count = parsed.values.size();
  FUZZ_CHECK(
      std::equal(parsed.values.begin(), parsed.values.end(), rig.core.state.workingBlock.begin()));
  FUZZ_CHECK(std::equal(blockBefore.begin() + static_cast<std::ptrdiff_t>(count), blockBefore.end(),
                        rig.core.state.workingBlock.begin() + static_cast<std::ptrdiff_t>(count)));
  return 0;
}
