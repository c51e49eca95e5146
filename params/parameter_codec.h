#pragma once

// Chooses the decoder and encoder by servo family and binds them to the editor, the main
// window's service buttons and the production-date flag.

#include <cstddef>
#include <cstdint>
#include <span>

#include "device/program_state.h"
#include "device/servo_family.h"
#include "form/main_form.h"
#include "params/editor_form.h"

namespace servotune::params {

// The block size of a family: 22 bytes for the legacy servo, 95 for every other case.
std::size_t blockBytes(device::ServoFamily family);
// True for the families whose blocks the codec shows and writes: type-3, type-4 and legacy.
bool hasCodec(device::ServoFamily family);

class ParameterCodec {
 public:
  ParameterCodec(EditorForm& editor, form::MainForm& form, const device::ProgramState& state)
      : editor_(editor), form_(form), state_(state) {}

  // Shows the block in the editor; false for a family without a decoder (type-2, none).
  bool decode(device::ServoFamily family, std::span<const std::uint8_t> block);
  // Writes the editor's fields into the block; false for a family without an encoder.
  bool encode(device::ServoFamily family, std::span<std::uint8_t> block) const;

  void decodeType3(const std::uint8_t* block);
  void decodeType4(const std::uint8_t* block);
  void decodeLegacy(const std::uint8_t* block);

 private:
  EditorForm& editor_;
  form::MainForm& form_;
  const device::ProgramState& state_;
};

}  // namespace servotune::params
