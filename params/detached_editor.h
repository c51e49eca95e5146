#pragma once

// The editor of one servo family on its own, off the window, with its rules and codec: a block
// is shown in it as Open shows one, and its values read or encoded again. For comparing blocks,
// telling the keys' ranges and what a file holds.

#include <array>
#include <cstdint>
#include <span>

#include "device/program_state.h"
#include "device/servo_family.h"
#include "form/main_form.h"
#include "params/editor_form.h"
#include "params/editor_rules.h"
#include "params/parameter_codec.h"

namespace servotune::params {

class DetachedEditor {
 public:
  // The editor as the window starts it, with the family current.
  explicit DetachedEditor(device::ServoFamily family);
  DetachedEditor(const DetachedEditor&) = delete;
  DetachedEditor& operator=(const DetachedEditor&) = delete;

  // Shows a block of at most 95 bytes, as Open does.
  void show(std::span<const std::uint8_t> block);
  // Writes the editor's fields into the block; false for a family without an encoder.
  bool encode(std::span<std::uint8_t> block) const;

  EditorForm editor;

 private:
  device::ProgramState state_;
  form::MainForm form_;
  EditorRules rules_{editor, state_};
  ParameterCodec codec_{editor, form_, state_};
  std::array<std::uint8_t, device::kParameterBlockSize> block_{};
};

}  // namespace servotune::params
