/*
 * Carries the Read, Write, service-image and Default actions between the servo (through the
 * transport) and the editor and main form, with the program state's family choosing each path.
 * Read identifies the family unless it is legacy, reads and decodes the block and, in service
 * mode, passes the block to the export hook. Write reads the servo's block again, has the codec
 * overlay the editor into the state's working block, and writes that back. writeImage skips both
 * the read and the editor and fills the working block from the import hook. Each refused or failed
 * step logs a fixed message and returns a failed outcome.
 */
#include "params/parameter_transfer.h"

#include <algorithm>
#include <array>

#include "device/adapter_link.h"
#include "device/protocol.h"
#include "device/servo_info.h"
#include "params/legacy_codec.h"
#include "params/type3_layout.h"

namespace servotune::params {

using device::ServoFamily;

namespace {

using form::failWith;
using form::Outcome;

constexpr const char* kReadSuccess = "Success read parameter!";
constexpr const char* kReadRefused = "Error 01:Please check connect of module!";
constexpr const char* kNoFamily = "Error 02:Please check connect of module!";
constexpr const char* kReadFailed = "Error 03:Can't read parameter!";
constexpr const char* kServiceRead = "High Level Read Mode!";
constexpr const char* kWriteRefused = "Error 05:Please check connect or module";
constexpr const char* kReadBeforeWriteFailed = "Error 04:Can't read parameter!";
constexpr const char* kWriteFailed = "Error 06:Can't write parameter!";
constexpr const char* kServiceWrite = "High Level Write Mode!";
constexpr const char* kImageRefused = "Error 506:Can't write parameter!";
constexpr const char* kImageWriteFailed = "Error 507:Can't write parameter!";
constexpr const char* kWriteSuccess = "Success write parameter!";
constexpr const char* kDefaultDone = "Success to default!";
constexpr const char* kDefaultFailed = "Error! Can't set default!";

}  // namespace

Outcome ParameterTransfer::read(bool serviceMode, const form::GivenFile& imageFile) {
  if (!state_.adapterConnected || state_.busy)
    return failWith(form_.log, kReadRefused);
  // Only the poll recognises a legacy servo; Read takes its word for it.
  if (state_.family == ServoFamily::Legacy)
    return readLegacy(serviceMode, imageFile);
  if (!identify())
    return Outcome::failed(form::Failure::logged(kNoFamily));
  clock_.sleepMs(device::kChunkPauseMs);
  // The type-3 size serves type-2 and type-4 as well, since identify lets only those three
  // families reach here.
  std::array<std::uint8_t, type3::kBlockBytes> block{};
  if (!transport_.readMemory(device::kCmdMemoryRead, type3::kBlockAddress, block.size(),
                             block.data()))
    return failWith(form_.log, kReadFailed);
  // Only type-3 shows name and date, records the production date and can export a service image.
  if (state_.family == ServoFamily::Type3) {
    showServoInformation(block.data());
    codec_.decodeType3(block.data());
    form_.log.append(kReadSuccess);
    return readDone(serviceMode, imageFile, block);
  }
  if (state_.family == ServoFamily::Type4) {
    state_.servoName = device::servoNameFrom(block.data() + device::kBlockNameOffset);
    // The type-3 decoder enables Default and firmware update only while this flag is set, and a
    // type-4 read clears it.
    state_.productionDateOk = false;
    codec_.decodeType4(block.data());
    form_.log.append(kReadSuccess);
  }
  // A type-4 servo has no service image, and the block of a type-2 servo is not shown.
  return serviceMode ? Outcome::failed({}) : Outcome::success();
}

Outcome ParameterTransfer::readLegacy(bool serviceMode, const form::GivenFile& imageFile) {
  std::array<std::uint8_t, legacy::kBlockBytes> block{};
  if (!transport_.readMemory(device::kCmdMemoryRead, legacy::kBlockAddress, block.size(),
                             block.data()))
    return failWith(form_.log, kReadFailed);
  codec_.decodeLegacy(block.data());
  form_.log.append(kReadSuccess);
  // The image holds what Write frames: the block without its last byte.
  return readDone(serviceMode, imageFile, std::span(block).first(legacy::kFramedBlockBytes));
}

Outcome ParameterTransfer::readDone(bool serviceMode, const form::GivenFile& imageFile,
                                    std::span<const std::uint8_t> imageValues) {
  if (!serviceMode)
    return Outcome::success();
  form_.log.append(kServiceRead);
  // Without an export hook, service Read fails silently after the block has already been shown.
  if (!serviceImage.exportValues)
    return Outcome::failed({});
  // A false from the hook is reported as cancelled, not failed.
  return serviceImage.exportValues(imageValues, imageFile) ? Outcome::success()
                                                           : Outcome::cancelled();
}

// The reply bytes decide, whether or not the transaction went through: a failed one leaves
// zeros, which name no family.
bool ParameterTransfer::identify() {
  std::array<std::uint8_t, kIdentifyBytes> reply{};
  transport_.readMemory(device::kCmdIdentify, 0, kIdentifyBytes, reply.data());
  // Type-3 and type-2 need reply[2] to equal 1, while type-4 matches on the family code alone.
  const bool released = reply[2] == 1;
  if (reply[0] == device::kFamilyCodeType3 && released) {
    state_.family = ServoFamily::Type3;
  } else if (reply[0] == device::kFamilyCodeType2 && released) {
    state_.family = ServoFamily::Type2;
  } else if (reply[0] == device::kFamilyCodeType4) {
    state_.family = ServoFamily::Type4;
  } else {
    form_.log.append(kNoFamily);
    // On failure the family, name and shown information are reset, and the None family then makes
    // writable() refuse Write.
    state_.family = ServoFamily::None;
    state_.servoName.clear();
    device::resetServoInformation(form_);
    return false;
  }
  // The version text comes from reply bytes 1 to 3; byte 2 is also the one tested above.
  form_.firmwareLabel.setText("Firmware: " + device::versionText(reply[1], reply[2], reply[3]));
  return true;
}

void ParameterTransfer::showServoInformation(const std::uint8_t* block) {
  poll_.showNameAndDate(block, form_.informationLabels(false));
  poll_.recordProductionDate(block);
}

bool ParameterTransfer::writable() const {
  return state_.adapterConnected && state_.family != ServoFamily::None && !state_.busy;
}

Outcome ParameterTransfer::write() {
  if (!writable())
    return failWith(form_.log, kWriteRefused);
  std::array<std::uint8_t, type3::kBlockBytes> servoBlock{};
  // The result lands in the state's working block, and servoBlock only receives the servo's bytes.
  if (!planWrite(servoBlock, state_.workingBlock))
    return failWith(form_.log, kReadBeforeWriteFailed);
  if (!writeBack())
    return failWith(form_.log, kWriteFailed);
  form_.log.append(kWriteSuccess);
  return Outcome::success();
}

bool ParameterTransfer::readBlock(std::span<std::uint8_t> block) {
  const bool isLegacy = state_.family == ServoFamily::Legacy;
  const std::uint16_t address = isLegacy ? legacy::kBlockAddress : type3::kBlockAddress;
  // The length comes from blockBytes, so type-2 and type-4 read the type-3 size.
  const auto length = static_cast<std::uint16_t>(blockBytes(state_.family));
  return transport_.readMemory(device::kCmdMemoryRead, address, length, block.data());
}

bool ParameterTransfer::planWrite(std::span<std::uint8_t> servoBlock,
                                  std::span<std::uint8_t> toWrite) {
  if (!readBlock(servoBlock))
    return false;
  // Only blockBytes bytes are copied, so for legacy the rest of toWrite keeps what it held before.
  std::copy_n(servoBlock.begin(), blockBytes(state_.family), toWrite.begin());
  codec_.encode(state_.family, toWrite);
  return true;
}

// The image's values go out as they are, without reading the servo or asking the editor.
Outcome ParameterTransfer::writeImage(const form::GivenFile& imageFile) {
  if (!writable())
    return failWith(form_.log, kWriteRefused);
  form_.log.append(kServiceWrite);
  // A missing hook counts as refused, the same as a hook that returns false.
  if (!serviceImage.importInto || !serviceImage.importInto(state_.workingBlock, imageFile))
    return failWith(form_.log, kImageRefused);
  if (!writeBack())
    return failWith(form_.log, kImageWriteFailed);
  form_.log.append(kWriteSuccess);
  return Outcome::success();
}

// The legacy servo takes its block as a frame; the working block keeps the block itself, so a
// later Save stores parameters, not the frame.
bool ParameterTransfer::writeBack() {
  if (state_.family != ServoFamily::Legacy) {
    // Every non-legacy family writes the full type-3-sized working block at the type-3 address.
    return transport_.writeMemory(device::kCmdMemoryWrite, type3::kBlockAddress, type3::kBlockBytes,
                                  state_.workingBlock.data());
  }
  const LegacyFrame frame =
      legacyWriteFrame(LegacyBlock(state_.workingBlock.data(), legacy::kBlockBytes));
  return transport_.writeMemory(device::kCmdMemoryWrite, legacy::kFrameAddress, legacy::kFrameBytes,
                                frame.data());
}

Outcome ParameterTransfer::restoreDefaults() {
  if (!state_.adapterConnected || state_.busy)
    return Outcome::failed({});
  std::uint8_t reply = 0;
  transport_.readMemory(device::kCmdRestoreDefaults, 0, 1, &reply);
  // Success is decided by the reply byte alone; the transport's own result is not used.
  if (reply != device::kRestoreDoneByte)
    return failWith(form_.log, kDefaultFailed);
  form_.log.append(kDefaultDone);
  return Outcome::success();
}

}  // namespace servotune::params
