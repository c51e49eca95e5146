#pragma once

// The Read, Write and Default buttons: move a servo's parameter block between the servo and
// the editor, or make the servo restore its factory parameters. In service mode (Shift held),
// Read also exports the block as a service image and Write sends the values of one instead.
// Each logs what the Parts log and says how it ended.

#include <cstdint>
#include <functional>
#include <span>

#include "device/clock.h"
#include "device/program_state.h"
#include "device/servo_poll.h"
#include "device/transport.h"
#include "form/host.h"
#include "form/main_form.h"
#include "form/outcome.h"
#include "params/parameter_codec.h"

namespace servotune::params {

// The identification read of Read: family code, then three version bytes.
constexpr std::uint16_t kIdentifyBytes = 4;

// The service image, which lives with the files: Read hands it the values it obtained, Write
// has it fill the start of the working block. Without them no image is made or taken.
// The image's file is the one given, else the one the user chooses in a dialog.
struct ServiceImageHooks {
  // False when the user cancelled its dialog.
  std::function<bool(std::span<const std::uint8_t> values, const form::GivenFile& file)>
      exportValues;
  // False when cancelled or refused; the block is then unchanged.
  std::function<bool(std::span<std::uint8_t> block, const form::GivenFile& file)> importInto;
};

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

  // Read: identifies the servo again (except a legacy servo) and shows its block. In service
  // mode it then exports the block as a service image (to imageFile when given), and succeeds
  // once the image is saved; a type-4 or type-2 servo has none.
  form::Outcome read(bool serviceMode = false, const form::GivenFile& imageFile = {});
  // Write: reads the servo's block, overlays the editor's fields and writes it back.
  form::Outcome write();
  // Write in service mode: sends the values of a service image (imageFile when given) as they
  // are.
  form::Outcome writeImage(const form::GivenFile& imageFile = {});
  // Default: asks the servo to restore its factory parameters; refused without a word while no
  // adapter is connected or the poll is busy.
  form::Outcome restoreDefaults();

  // Reads the current family's block from the servo into the start of block, which holds
  // 95 bytes; the legacy servo's is 22 bytes. False when the read fails.
  bool readBlock(std::span<std::uint8_t> block);
  // What Write sends, without sending it: the servo's block as it reads now (in servoBlock),
  // copied to the start of toWrite with the editor's fields overlaid. Both hold 95 bytes.
  // False, with toWrite unchanged, when the read fails.
  bool planWrite(std::span<std::uint8_t> servoBlock, std::span<std::uint8_t> toWrite);

  ServiceImageHooks serviceImage;

 private:
  form::Outcome readLegacy(bool serviceMode, const form::GivenFile& imageFile);
  bool identify();
  void showServoInformation(const std::uint8_t* block);
  form::Outcome readDone(bool serviceMode, const form::GivenFile& imageFile,
                         std::span<const std::uint8_t> imageValues);
  bool writable() const;
  bool writeBack();

  device::ProgramState& state_;
  device::Transport& transport_;
  device::Clock& clock_;
  form::MainForm& form_;
  device::ServoPoll& poll_;
  ParameterCodec& codec_;
};

}  // namespace servotune::params
