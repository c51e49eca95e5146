/*
 * Runs one identification exchange per tick and turns its reply into the shared presence, family
 * and active page, logging plug-in and removal edges. pollTick calls chooseProbe, then decide;
 * only on an absent-to-present edge does plugInEdge read the servo's information and parameter
 * block through the transport and hand the block to the matching decoder. chooseProbe and decide
 * share probePhase, and decide reads it after chooseProbe has already toggled it.
 */
#include "device/servo_poll.h"

#include "device/protocol.h"
#include "device/servo_info.h"

namespace servotune::device {

namespace {
// An empty decoder is skipped, so leaving one unset only means the block is not handed on.
void run(const std::function<void(const std::uint8_t*)>& decoder, const std::uint8_t* block) {
  if (decoder)
    decoder(block);
}
}  // namespace

void ServoPoll::pollTick() {
  if (!state_.adapterConnected) {
    state_.busy = false;
    return;
  }
  state_.busy = true;
  Report request{};
  request[0] = kReportId;
  request[kCommandByte] = kCmdIdentify;
  // The probe value rides in the length byte of an otherwise empty identify report.
  request[kLengthByte] = chooseProbe();
  Report reply{};
  // A failed exchange ends the tick and leaves the busy flag set until a tick completes.
  if (!transport_.exchange(request, reply))
    return;
  decide(reply);
  // previousPresence holds the last completed tick's result, so each edge is handled once; it is
  // updated only after both tests.
  if (!state_.previousPresence && state_.servoPresent)
    plugInEdge(reply);
  if (state_.previousPresence && !state_.servoPresent)
    form_.log.append("Servo remove!");
  state_.previousPresence = state_.servoPresent;
  state_.busy = false;
}

// While a servo is present the probe follows its family: Type3 and Type4 get the short probe, any
// other the legacy one. While none is present the probes alternate: phase 0 sends the short probe
// and moves to phase 1, phase 1 sends the legacy probe and moves back to phase 0.
std::uint8_t ServoPoll::chooseProbe() {
  if (state_.servoPresent) {
    const bool shortProbe =
        state_.family == ServoFamily::Type3 || state_.family == ServoFamily::Type4;
    return shortProbe ? kProbeShort : kProbeLegacy;
  }
  const bool first = state_.probePhase == 0;
  state_.probePhase = first ? 1 : 0;
  return first ? kProbeShort : kProbeLegacy;
}

void ServoPoll::decide(const Report& reply) {
  // Without an ack of 1 and a status of 0 only presence is cleared; family and page keep their
  // last values.
  if (reply[kReplyAckByte] != 1 || reply[kReplyStatusByte] != 0) {
    state_.servoPresent = false;
    return;
  }
  const std::uint8_t code = reply[kReplyFamilyByte];
  // Byte 7, the middle version byte, must be 1 for a type-3 or type-4 servo to count.
  const bool released = reply[kReplyVersionByte + 1] == 1;
  state_.servoPresent = true;
  if (code == kFamilyCodeType3 && released) {
    state_.family = ServoFamily::Type3;
  } else if (code == kFamilyCodeType4 && released) {
    state_.family = ServoFamily::Type4;
  } else if (code == kFamilyCodeLegacy && state_.probePhase == 0) {
    state_.family = ServoFamily::Legacy;
  } else {
    // A type-2 code, a type-3 or type-4 whose byte 7 is not 1, or a legacy code answering the
    // short probe all count as no servo.
    state_.servoPresent = false;
    state_.family = ServoFamily::None;
  }
  // Only Type4 gets the reduced page; every other family, None included, shows the full page.
  form_.parameterPages.setActivePage(state_.family == ServoFamily::Type4 ? form_.reducedPage
                                                                         : form_.fullPage);
}

void ServoPoll::plugInEdge(const Report& reply) {
  const std::uint8_t* version = reply.data() + kReplyVersionByte;
  // Byte 7 of 1 sends the reply down the type-3/type-4 path, byte 6 of 1 with the legacy code down
  // the legacy path; any other reply logs nothing.
  if (version[1] == 1) {
    // This pause comes on top of the 25 ms that chunkExchange waits before its first chunk.
    clock_.sleepMs(kChunkPauseMs);
    form_.log.append("Servo plug-in!");
    readBlockInformation(reply);
  } else if (reply[kReplyFamilyByte] == kFamilyCodeLegacy && version[0] == 1) {
    clock_.sleepMs(kChunkPauseMs);
    form_.log.append("Servo plug-in!");
    readLegacyInformation();
  }
}

void ServoPoll::readBlockInformation(const Report& reply) {
  const bool type3 = state_.family == ServoFamily::Type3;
  // A legacy servo whose byte 7 is 1 ends here, with only the plug-in logged.
  if (!type3 && state_.family != ServoFamily::Type4)
    return;
  // The argument picks the type-4 page's own set of information labels over the type-3 set.
  const form::InformationLabels labels = form_.informationLabels(!type3);
  const std::uint8_t* version = reply.data() + kReplyVersionByte;
  // Set before the block read, so the firmware text shows even when that read fails and the name
  // and date keep their old text.
  labels.firmware.setText("Firmware: " + versionText(version[0], version[1], version[2]));
  std::uint8_t block[kParameterBlockSize] = {};
  // Address 0, 95 bytes: two chunks of 59 and 36.
  if (!transport_.readMemory(kCmdMemoryRead, 0, kParameterBlockSize, block))
    return;
  showNameAndDate(block, labels);
  if (type3) {
    recordProductionDate(block);
    run(decoders.type3, block);
  } else {
    // Type-4 servos get no production-date check: the flag is cleared and the default button
    // disabled.
    state_.productionDateOk = false;
    form_.defaultButton.setEnabled(false);
    run(decoders.type4, block);
  }
}

void ServoPoll::showNameAndDate(const std::uint8_t* block, const form::InformationLabels& labels) {
  state_.servoName = servoNameFrom(block + kBlockNameOffset);
  labels.name.setText("Servo Name: " + state_.servoName);
  labels.manufacture.setText("Manufacture: " + dateText(blockManufactureDate(block)));
}

void ServoPoll::readLegacyInformation() {
  std::uint8_t info[kLegacyInfoBytes] = {};
  // If the information read fails, no label changes and the parameter block is not read.
  if (!transport_.readMemory(kCmdMemoryRead, kLegacyInfoAddress, kLegacyInfoBytes, info))
    return;
  state_.servoName = servoNameFrom(info);
  form_.servoNameLabel.setText("Servo Name: " + state_.servoName);
  // Bytes 10 and 11 of the information block; the name comes from bytes 0 to 7 and the date from
  // bytes 8 and 9.
  const std::uint8_t* version = info + kLegacyInfoVersionByte;
  form_.firmwareLabel.setText("Firmware: " + legacyVersionText(version[0], version[1]));
  const ManufactureDate made =
      unpackLegacyDate(info[kLegacyInfoDateByte], info[kLegacyInfoDateByte + 1]);
  form_.manufactureLabel.setText("Manufacture: " + dateText(made));
  std::uint8_t block[kLegacyBlockBytes] = {};
  // The information labels are already set, whatever this read returns; the decoder runs only
  // after a full 22-byte read.
  if (transport_.readMemory(kCmdMemoryRead, kLegacyBlockAddress, kLegacyBlockBytes, block)) {
    run(decoders.legacy, block);
  }
}

void ServoPoll::recordProductionDate(const std::uint8_t* block) {
  // A stored date that is no calendar date leaves the flag false.
  state_.productionDateOk = madeOnOrAfterProductionChange(blockManufactureDate(block));
}

}  // namespace servotune::device
