// Open of a parameter file: the first byte picks the attached servo's family, the rest is the
// file. A refused file changes nothing; an accepted one saves to bytes that open and save again
// to the same bytes.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"
#include "tests/support/rig.h"

namespace {

using namespace servotune;
using device::ServoFamily;

constexpr ServoFamily kFamilies[] = {ServoFamily::Type3, ServoFamily::Type4, ServoFamily::Legacy,
                                     ServoFamily::Type2};

std::vector<std::uint8_t> contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void open(testing::Rig& rig, const std::filesystem::path& file) {
  rig.host.openAnswers.push_back(form::FileChoice{file, 1});
  rig.core.form.openButton.click();
}

void save(testing::Rig& rig, const std::filesystem::path& file) {
  rig.host.saveAnswers.push_back(form::FileChoice{file, 1});
  rig.core.form.saveButton.click();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const auto& folder = fuzz::scratchFolder();
  const auto file = folder / "block.svo";
  const auto first = folder / "first.svo";
  const auto second = folder / "second.svo";
  fuzz::writeFile(file, data + 1, size - 1);

  testing::Rig rig;
  rig.attach(kFamilies[data[0] % std::size(kFamilies)]);
  const auto blockBefore = rig.core.state.workingBlock;
  const std::size_t logBefore = rig.log().size();
  open(rig, file);
  const bool refused = rig.log().size() != logBefore || !rig.host.errors.empty();
  if (refused) {
    FUZZ_CHECK(rig.core.state.workingBlock == blockBefore);
    return 0;
  }
  std::filesystem::remove(first);
  std::filesystem::remove(second);
  save(rig, first);
  open(rig, first);
  save(rig, second);
  FUZZ_CHECK(rig.host.errors.empty());
  FUZZ_CHECK(contents(first) == contents(second));
  return 0;
}
