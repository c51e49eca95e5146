#pragma once

// The editor with its rules and codec, without a device: what the decoders and encoders
// work on.

#include <array>
#include <cstdint>
#include <string>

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

}  // namespace servotune::params
