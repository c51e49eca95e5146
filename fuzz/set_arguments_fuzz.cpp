// The command line's KEY=VALUE settings: the first byte picks the family, the next bytes are
// the block the editor starts from, the rest are settings, one per line. A refused setting
// changes nothing; whatever the settings leave, the block they encode to decodes and encodes
// again to the same bytes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "device/program_state.h"
#include "form/main_form.h"
#include "fuzz/fuzz_check.h"
#include "params/editor_form.h"
#include "params/editor_rules.h"
#include "params/parameter_codec.h"
#include "params/parameter_keys.h"
#include "params/parameter_setting.h"
#include "tests/support/rig.h"

namespace {

using namespace servotune;
using device::ServoFamily;
using Block = std::array<std::uint8_t, device::kParameterBlockSize>;

constexpr ServoFamily kFamilies[] = {ServoFamily::Type3, ServoFamily::Type4, ServoFamily::Legacy};

// The editor with its rules and codec, as the set command has it after opening a file.
struct Editor {
  Editor(ServoFamily family, const Block& block) {
    state.family = family;
    rules.showInitialValues();
    codec.decode(family, block);
  }
  Block encoded(const Block& base) const {
    Block block = base;
    codec.encode(state.family, block);
    return block;
  }

  device::ProgramState state;
  form::MainForm form;
  testing::ScriptedHost host;
  params::EditorForm editor;
  params::EditorRules rules{editor, state, host};
  params::ParameterCodec codec{editor, form, state};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  const ServoFamily family = kFamilies[data[0] % std::size(kFamilies)];
  Block block{};
  const std::size_t blockBytes = std::min(size - 1, block.size());
  std::copy_n(data + 1, blockBytes, block.begin());
  std::string_view settings(reinterpret_cast<const char*>(data + 1 + blockBytes),
                            size - 1 - blockBytes);

  Editor edited(family, block);
  while (!settings.empty()) {
    const std::size_t end = std::min(settings.find('\n'), settings.size());
    const std::string_view assignment = settings.substr(0, end);
    settings.remove_prefix(std::min(end + 1, settings.size()));
    const auto before = params::parameterValues(edited.editor, family);
    if (!params::applySetting(edited.editor, family, assignment).empty())
      FUZZ_CHECK(params::parameterValues(edited.editor, family) == before);
  }

  const Block first = edited.encoded(block);
  Editor reopened(family, first);
  FUZZ_CHECK(reopened.encoded(first) == first);
  return 0;
}
