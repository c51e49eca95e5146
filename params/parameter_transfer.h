#pragma once

// The Read, Write and Default buttons: move a servo's parameter block between the servo and
// the editor, or make the servo restore its factory parameters.

#include "device/clock.h"
#include "device/program_state.h"
#include "device/servo_poll.h"
#include "device/transport.h"
#include "form/main_form.h"
#include "params/parameter_codec.h"

namespace servotune::params {

// The identification read of Read: family code, then three version bytes.
constexpr std::uint16_t kIdentifyBytes = 4;

class ParameterTransfer {
 public:
  ParameterTransfer(device::ProgramState& state, device::Transport& transport, device::Clock& clock,
                    form::MainForm& form, device::ServoPoll& poll, ParameterCodec& codec)
      : state_(state),
        transport_(transport),
        clock_(clock),
        form_(form),
        poll_(poll),
        codec_(codec) {}

  // Read: identifies the servo again (except a legacy servo) and shows its block.
  void read();
  // Write: reads the servo's block, overlays the editor's fields and writes it back.
  void write();
  // Default: asks the servo to restore its factory parameters.
  void restoreDefaults();

 private:
  void readLegacy();
  bool identify();
  void showServoInformation(const std::uint8_t* block);
  bool writeBack();

  device::ProgramState& state_;
  device::Transport& transport_;
  device::Clock& clock_;
  form::MainForm& form_;
  device::ServoPoll& poll_;
  ParameterCodec& codec_;
};

}  // namespace servotune::params
