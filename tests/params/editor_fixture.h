#pragma once

// The editor with its rules and codec, without a device: what the decoders and encoders
// work on.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "device/program_state.h"
#include "form/main_form.h"
#include "params/editor_form.h"
#include "params/editor_rules.h"
#include "params/parameter_codec.h"
#include "tests/support/rig.h"

namespace servotune::params {

struct SeparatorHost : testing::ScriptedHost {
  char decimalSeparator() const override { return separator; }
  char separator = '.';
};

struct EditorFixture {
  explicit EditorFixture(device::ServoFamily family = device::ServoFamily::Type3) {
    state.family = family;
    rules.showInitialValues();
  }

  device::ProgramState state;
  form::MainForm form;
  SeparatorHost host;
  EditorForm editor;
  EditorRules rules{editor, state, host};
  ParameterCodec codec{editor, form, state};
};

// A block whose every byte differs from its neighbours, so that a byte moved or lost shows.
template <std::size_t N>
std::array<std::uint8_t, N> patternBlock() {
  std::array<std::uint8_t, N> block{};
  for (std::size_t i = 0; i < N; ++i)
    block[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return block;
}

// One change to a baseline block, and what the editor then shows.
template <typename Block>
struct DecodeCase {
  const char* name;
  std::function<void(Block&)> change;
  std::function<void(const EditorForm&)> expect;
};

// Shows each case's block in a fresh editor for the family.
template <typename Block>
void expectDecodes(device::ServoFamily family, const Block& baseline,
                   const std::vector<DecodeCase<Block>>& cases) {
  for (const DecodeCase<Block>& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f(family);
    Block block = baseline;
    c.change(block);
    f.codec.decode(family, block);
    c.expect(f.editor);
  }
}

// One edit on top of a baseline block shown in the editor, and the bytes it encodes to.
struct EncodeCase {
  const char* name;
  std::function<void(EditorForm&)> edit;
  std::vector<std::pair<std::size_t, int>> bytes;  // offset, expected value
};

// Shows the baseline in a fresh editor for the family, applies each case's edit and encodes
// over the baseline.
template <typename Block>
void expectEncodes(device::ServoFamily family, const Block& baseline,
                   const std::vector<EncodeCase>& cases) {
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f(family);
    Block block = baseline;
    f.codec.decode(family, block);
    c.edit(f.editor);
    f.codec.encode(family, block);
    for (const auto& [offset, value] : c.bytes)
      EXPECT_EQ(block[offset], value) << "byte " << offset;
  }
}

}  // namespace servotune::params
