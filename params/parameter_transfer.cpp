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
constexpr const char* kReadSuccess = "Success read parameter!";
}  // namespace

void ParameterTransfer::read() {
  if (!state_.adapterConnected || state_.busy) {
    form_.log.append("Error 01:Please check connect of module!");
    return;
  }
  const bool shift = host_.shiftHeld();
  // Only the poll recognises a legacy servo; Read takes its word for it.
  if (state_.family == ServoFamily::Legacy) {
    readLegacy(shift);
    return;
  }
  if (!identify())
    return;
  clock_.sleepMs(device::kChunkPauseMs);
  std::array<std::uint8_t, type3::kBlockBytes> block{};
  if (!transport_.readMemory(device::kCmdMemoryRead, type3::kBlockAddress, block.size(),
                             block.data())) {
    form_.log.append("Error 03:Can't read parameter!");
    return;
  }
  if (state_.family == ServoFamily::Type3) {
    showServoInformation(block.data());
    codec_.decodeType3(block.data());
    form_.log.append(kReadSuccess);
    if (shift)
      exportImage(block);
  } else if (state_.family == ServoFamily::Type4) {
    state_.servoName = device::servoNameFrom(block.data() + device::kBlockNameOffset);
    state_.productionDateOk = false;
    codec_.decodeType4(block.data());
    form_.log.append(kReadSuccess);
  }
}

void ParameterTransfer::readLegacy(bool shift) {
  std::array<std::uint8_t, legacy::kBlockBytes> block{};
  if (!transport_.readMemory(device::kCmdMemoryRead, legacy::kBlockAddress, block.size(),
                             block.data())) {
    form_.log.append("Error 03:Can't read parameter!");
    return;
  }
  codec_.decodeLegacy(block.data());
  form_.log.append(kReadSuccess);
  // The image holds what Write frames: the block without its last byte.
  if (shift)
    exportImage(std::span(block).first(legacy::kFramedBlockBytes));
}

void ParameterTransfer::exportImage(std::span<const std::uint8_t> values) {
  form_.log.append("High Level Read Mode!");
  if (serviceImage.exportValues)
    serviceImage.exportValues(values);
}

// The reply bytes decide, whether or not the transaction went through: a failed one leaves
// zeros, which name no family.
bool ParameterTransfer::identify() {
  std::array<std::uint8_t, kIdentifyBytes> reply{};
  transport_.readMemory(device::kCmdIdentify, 0, kIdentifyBytes, reply.data());
  const bool released = reply[2] == 1;
  if (reply[0] == device::kFamilyCodeType3 && released) {
    state_.family = ServoFamily::Type3;
  } else if (reply[0] == device::kFamilyCodeType2 && released) {
    state_.family = ServoFamily::Type2;
  } else if (reply[0] == device::kFamilyCodeType4) {
    state_.family = ServoFamily::Type4;
  } else {
    form_.log.append("Error 02:Please check connect of module!");
    state_.family = ServoFamily::None;
    state_.servoName.clear();
    device::resetServoInformation(form_);
    return false;
  }
  form_.firmwareLabel.setText("Firmware: " + device::versionText(reply[1], reply[2], reply[3]));
  return true;
}

void ParameterTransfer::showServoInformation(const std::uint8_t* block) {
  poll_.showNameAndDate(block, form_.informationLabels(false));
  poll_.recordProductionDate(block);
}

void ParameterTransfer::write() {
  if (!state_.adapterConnected || state_.family == ServoFamily::None || state_.busy) {
    form_.log.append("Error 05:Please check connect or module");
    return;
  }
  if (host_.shiftHeld()) {
    writeImage();
    return;
  }
  const bool isLegacy = state_.family == ServoFamily::Legacy;
  const std::uint16_t address = isLegacy ? legacy::kBlockAddress : type3::kBlockAddress;
  const auto length = static_cast<std::uint16_t>(blockBytes(state_.family));
  std::array<std::uint8_t, type3::kBlockBytes> servoBlock{};
  if (!transport_.readMemory(device::kCmdMemoryRead, address, length, servoBlock.data())) {
    form_.log.append("Error 04:Can't read parameter!");
    return;
  }
  std::copy_n(servoBlock.begin(), length, state_.workingBlock.begin());
  codec_.encode(state_.family, state_.workingBlock);
  form_.log.append(writeBack() ? "Success write parameter!" : "Error 06:Can't write parameter!");
}

// The image's values go out as they are, without reading the servo or asking the editor.
void ParameterTransfer::writeImage() {
  form_.log.append("High Level Write Mode!");
  if (!serviceImage.importInto || !serviceImage.importInto(state_.workingBlock)) {
    form_.log.append("Error 506:Can't write parameter!");
    return;
  }
  form_.log.append(writeBack() ? "Success write parameter!" : "Error 507:Can't write parameter!");
}

// The legacy servo takes its block as a frame; the working block keeps the block itself, so a
// later Save stores parameters, not the frame.
bool ParameterTransfer::writeBack() {
  if (state_.family != ServoFamily::Legacy) {
    return transport_.writeMemory(device::kCmdMemoryWrite, type3::kBlockAddress, type3::kBlockBytes,
                                  state_.workingBlock.data());
  }
  const LegacyFrame frame =
      legacyWriteFrame(LegacyBlock(state_.workingBlock.data(), legacy::kBlockBytes));
  return transport_.writeMemory(device::kCmdMemoryWrite, legacy::kFrameAddress, legacy::kFrameBytes,
                                frame.data());
}

void ParameterTransfer::restoreDefaults() {
  if (!state_.adapterConnected || state_.busy)
    return;
  std::uint8_t reply = 0;
  transport_.readMemory(device::kCmdRestoreDefaults, 0, 1, &reply);
  form_.log.append(reply == device::kRestoreDoneByte ? "Success to default!"
                                                     : "Error! Can't set default!");
}

}  // namespace servotune::params
