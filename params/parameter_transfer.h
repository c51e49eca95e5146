#pragma once

// The Read, Write and Default buttons: move a servo's parameter block between the servo and
// the editor, or make the servo restore its factory parameters. With Shift held, Read also
// exports the block as a service image and Write sends the values of one instead.

#include <cstdint>
#include <functional>
#include <span>

#include "device/clock.h"
#include "device/program_state.h"
#include "device/servo_poll.h"
#include "device/transport.h"
#include "form/host.h"
#include "form/main_form.h"
#include "params/parameter_codec.h"

namespace servotune::params {

// The identification read of Read: family code, then three version bytes.
constexpr std::uint16_t kIdentifyBytes = 4;

// The service image, which lives with the files: Read hands it the values it obtained, Write
// has it fill the start of the working block. Without them no image is made or taken.
struct ServiceImageHooks {
  std::function<void(std::span<const std::uint8_t> values)> exportValues;
  // False when cancelled or refused; the block is then unchanged.
  std::function<bool(std::span<std::uint8_t> block)> importInto;
};

class ParameterTransfer {
 public:
  ParameterTransfer(device::ProgramState& state, device::Transport& transport, device::Clock& clock,
                    form::MainForm& form, form::Host& host, device::ServoPoll& poll,
                    ParameterCodec& codec)
      : state_(state),
        transport_(transport),
        clock_(clock),
        form_(form),
        host_(host),
        poll_(poll),
        codec_(codec) {}

  // Read: identifies the servo again (except a legacy servo) and shows its block.
  void read();
  // Write: reads the servo's block, overlays the editor's fields and writes it back.
  void write();
  // Default: asks the servo to restore its factory parameters.
  void restoreDefaults();

  ServiceImageHooks serviceImage;

 private:
  void readLegacy(bool shift);
  bool identify();
  void showServoInformation(const std::uint8_t* block);
  void exportImage(std::span<const std::uint8_t> values);
  void writeImage();
  bool writeBack();

  device::ProgramState& state_;
  device::Transport& transport_;
  device::Clock& clock_;
  form::MainForm& form_;
  form::Host& host_;
  device::ServoPoll& poll_;
  ParameterCodec& codec_;
};

}  // namespace servotune::params
