/*
 * Tests the simulated servo's boot loader as reached through the adapter. An update runs as enter
 * with its guard, then a challenge, then program payloads (an erase, then Intel HEX records), then
 * leave. The challenge reply gives the mask that every program payload must be XORed with. The
 * fixture builds raw boot reports, keeps the mask from its latest unlock for program(), and reads
 * the simulated flash directly to see what each step did. The tests cover the order of commands,
 * which runs let the firmware answer servo commands again, erase timing, record checksums,
 * state-folder files and injected faults.
 */
#include "sim/boot_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "device/boot_protocol.h"
#include "sim/servo_files.h"
#include "sim/state_folder.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/sim/sim_rig.h"

namespace servotune::sim {
namespace {

namespace fs = std::filesystem;
using device::ServoFamily;
using testing::command;
using testing::Exchange;
using testing::SimRig;
using Payload = std::array<std::uint8_t, device::kBootPayloadBytes>;

// The length byte is set apart from the payload's real size, so a test can send a mismatched
// length. Everything not written stays zero.
device::Report bootCommand(std::uint8_t code, std::span<const std::uint8_t> payload,
                           std::size_t length) {
  device::Report report{};
  report[0] = device::kReportId;
  report[device::kCommandByte] = code;
  report[device::kBootLengthByte] = static_cast<std::uint8_t>(length);
  std::copy(payload.begin(), payload.end(), report.begin() + device::kBootPayloadOffset);
  return report;
}

// Enter carries its guard with the enter payload length, not the full boot payload length; the
// wrong-length case below shows the full length is refused.
device::Report enterCommand() {
  return bootCommand(device::kBootCmdEnter, device::kBootEnterGuard,
                     device::kBootEnterPayloadBytes);
}

// The guard fills the front of the payload and the rest stays zero.
Payload leavePayload() {
  Payload payload{};
  std::copy(device::kBootLeaveGuard.begin(), device::kBootLeaveGuard.end(), payload.begin());
  return payload;
}

Payload erasePayload() {
  // After the erase mark come the same two bytes the default enter reply ends with, then 0x3C
  // filler to the end.
  Payload payload{device::kBootEraseMark, 0xA5, 0x0F};
  std::fill(payload.begin() + 3, payload.end(), 0x3C);
  return payload;
}

// As the update builds it from an Intel HEX line: the line's bytes after the mark, cut at 22,
// and filler where the line ends early (its checksum included).
Payload recordPayload(std::uint8_t count, std::uint16_t address, std::uint8_t type,
                      const std::vector<std::uint8_t>& data) {
  Payload payload{};
  // 0xEE is the filler that must never reach the flash.
  payload.fill(0xEE);
  payload[0] = device::kBootRecordMark;
  payload[1] = count;
  // The address goes high byte first, as in an Intel HEX line.
  payload[2] = static_cast<std::uint8_t>(address >> 8);
  payload[3] = static_cast<std::uint8_t>(address & 0xFF);
  payload[4] = type;
  // Five header bytes leave room for 17 data bytes, so a longer line loses its tail: 18 bytes
  // arrive as 17.
  std::copy_n(data.begin(), std::min<std::size_t>(data.size(), 17), payload.begin() + 5);
  return payload;
}

class BootLoader : public SimRig {
 protected:
  // Every test starts with a Type 3 servo in the socket.
  BootLoader() { adapter().servo = SimServo::make(ServoFamily::Type3); }

  SimBootLoader& loader() { return adapter().servo->bootLoader(); }

  Exchange boot(std::uint8_t code, const Payload& payload) {
    // Unlike enter, these commands always carry the full payload length.
    return exchange(bootCommand(code, payload, device::kBootPayloadBytes));
  }

  // Enters and sends a challenge; returns the mask the boot loader now holds.
  Payload unlock() {
    EXPECT_EQ(exchange(enterCommand()).ack(), 1);
    Payload challenge{};
    // This gives a challenge whose bytes vary, so the mask derived from it can be checked byte by
    // byte.
    for (std::size_t i = 0; i < challenge.size(); ++i)
      challenge[i] = static_cast<std::uint8_t>(17 * i + 3);
    const Exchange answered = boot(device::kBootCmdChallenge, challenge);
    EXPECT_TRUE(answered.read && answered.ack() == 1 && answered.status() == 0);
    Payload mask{};
    for (std::size_t i = 0; i < mask.size(); ++i)
      mask[i] = challenge[i] ^ answered.data(i);
    // program() uses this stored mask. Before any unlock it is all zero, and payloads go out
    // plain.
    mask_ = mask;
    return mask;
  }

  Exchange program(const Payload& plain) {
    Payload masked{};
    std::transform(plain.begin(), plain.end(), mask_.begin(), masked.begin(),
                   [](std::uint8_t byte, std::uint8_t mask) { return byte ^ mask; });
    return boot(device::kBootCmdProgram, masked);
  }

  Exchange leave() { return boot(device::kBootCmdLeave, leavePayload()); }

  std::uint8_t identifiedFamily() {
    return exchange(command(device::kCmdIdentify, 0, device::kProbeShort)).data(0);
  }

  std::vector<std::uint8_t> flash(std::size_t address, std::size_t length) {
    // This reads the simulated flash directly, bypassing the adapter. address plus length must
    // stay within the flash.
    const auto bytes = loader().flash().subspan(address, length);
    return {bytes.begin(), bytes.end()};
  }

  Payload mask_{};
};

TEST_F(BootLoader, EnterAnswersVersionTextAndBootIdentity) {
  const Exchange answered = exchange(enterCommand());

  ASSERT_TRUE(answered.read);
  EXPECT_EQ(answered.ack(), 1);
  EXPECT_EQ(answered.status(), 0);
  // Reply bytes 5 to 10 hold the version text and then the two identity bytes.
  const std::vector<std::uint8_t> expected = {'V', '1', '.', '3', 0xA5, 0x0F};
  EXPECT_EQ(std::vector(answered.reply.begin() + 5, answered.reply.begin() + 11), expected);

  // Changed settings show up in the very next enter reply.
  loader().setSettings({{'V', '0', '.', '2'}, {0x12, 0xEF}});
  const Exchange changed = exchange(enterCommand());
  const std::vector<std::uint8_t> old = {'V', '0', '.', '2', 0x12, 0xEF};
  EXPECT_EQ(std::vector(changed.reply.begin() + 5, changed.reply.begin() + 11), old);
}

TEST_F(BootLoader, RefusesAnEnterThatIsNotExactlyTheGuard) {
  struct Case {
    const char* what;
    device::Report report;
    bool servo = true;
  };
  device::Report wrongGuard = enterCommand();
  wrongGuard[device::kBootPayloadOffset + 3] ^= 0x01;
  device::Report wrongLength = enterCommand();
  // The full boot payload length replaces the enter length.
  wrongLength[device::kBootLengthByte] = device::kBootPayloadBytes;
  device::Report wrongReportId = enterCommand();
  wrongReportId[0] = 5;
  const Case cases[] = {
      {"wrong guard", wrongGuard},
      {"wrong length", wrongLength},
      {"report ID not 4", wrongReportId},
      {"no servo in the socket", enterCommand(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This is the last case, so removing the servo affects no other case.
    if (!c.servo)
      adapter().servo.reset();

    const Exchange refused = exchange(c.report);

    EXPECT_TRUE(refused.read);
    EXPECT_EQ(refused.ack(), 0);
    EXPECT_EQ(refused.data(0), 0);
    if (adapter().servo) {
      // A refused enter must not open a session.
      EXPECT_FALSE(loader().entered());
    }
  }
}

TEST_F(BootLoader, EachCommandWaitsForTheOneBeforeIt) {
  EXPECT_EQ(boot(device::kBootCmdChallenge, Payload{}).ack(), 0) << "challenge before enter";
  EXPECT_EQ(leave().ack(), 0) << "leave before enter";

  exchange(enterCommand());
  // The session is entered but has no mask yet, so program is refused.
  EXPECT_EQ(program(erasePayload()).ack(), 0) << "program before challenge";

  unlock();
  EXPECT_EQ(program(erasePayload()).ack(), 1);
  // Length 21 instead of the full payload length is refused even inside an unlocked session.
  EXPECT_EQ(exchange(bootCommand(device::kBootCmdProgram, Payload{}, 21)).ack(), 0)
      << "program of the wrong length";

  const Exchange left = leave();
  EXPECT_EQ(left.ack(), 1);
  EXPECT_EQ(left.data(0), device::kBootLeaveDone);
  // After leave the session is closed, so program and challenge are refused again.
  EXPECT_EQ(program(erasePayload()).ack(), 0) << "program after leave";
  EXPECT_EQ(boot(device::kBootCmdChallenge, Payload{}).ack(), 0) << "challenge after leave";
}

TEST_F(BootLoader, LeaveWithoutItsGuardIsRefusedAndTheUpdateGoesOn) {
  unlock();
  Payload wrong = leavePayload();
  // A single altered guard byte is enough to make the leave fail.
  wrong[2] ^= 0xFF;

  EXPECT_EQ(boot(device::kBootCmdLeave, wrong).ack(), 0);

  // The refused leave keeps the session open, and the erase still goes through.
  EXPECT_TRUE(loader().entered());
  EXPECT_EQ(program(erasePayload()).data(0), device::kBootEraseDone);
}

TEST_F(BootLoader, ResponsesRepeatFromServoToServoAndProgramPayloadsAreUnmasked) {
  const Payload mask = unlock();
  adapter().servo = SimServo::make(ServoFamily::Type4);
  // A fresh servo of another family answers the same challenge with the same mask, so the mask
  // depends on the challenge alone.
  EXPECT_EQ(unlock(), mask);
  EXPECT_GT(std::set(mask.begin(), mask.end()).size(), 1u) << "a response that varies";

  // The same erase sent unmasked starts with another byte, which the boot loader refuses.
  const Exchange unmasked = boot(device::kBootCmdProgram, erasePayload());
  EXPECT_EQ(unmasked.ack(), 0);
  // The first flash byte keeps its factory value of 0, so the unmasked erase changed nothing.
  EXPECT_EQ(flash(0, 1), std::vector<std::uint8_t>{0});

  const Exchange erased = program(erasePayload());
  EXPECT_EQ(erased.ack(), 1);
  EXPECT_EQ(erased.data(0), device::kBootEraseDone);
}

TEST_F(BootLoader, EraseClearsTheWholeFlashFromItsFactoryPattern) {
  EXPECT_EQ(std::count(loader().flash().begin(), loader().flash().end(), 0xFF), 0);
  unlock();

  const Exchange erased = program(erasePayload());

  EXPECT_EQ(erased.data(0), 0x55);
  // The flash is 0x10000 bytes, and every one reads 0xFF after the erase.
  EXPECT_EQ(loader().flash().size(), 0x10000u);
  EXPECT_EQ(std::count(loader().flash().begin(), loader().flash().end(), 0xFF), 0x10000);
}

TEST_F(BootLoader, EraseReplyIsReadyOnlyOnceTheEraseTimeHasPassed) {
  BootSettings slow;
  // The erase is made to take longer than one report read waits.
  slow.eraseMs = 2500;
  loader().setSettings(slow);
  unlock();
  // This drops the pauses recorded during unlock, so only the erase's pauses are compared.
  clock.pauses.clear();

  // program's own read times out because the erase is still running.
  EXPECT_FALSE(program(erasePayload()).read);
  device::Report reply{};
  ASSERT_TRUE(device->readReport(reply, 2000));

  EXPECT_EQ(reply[device::kDataOffset], device::kBootEraseDone);
  // The first pause is the read timeout that expired. The second is the 1500 ms that remained of
  // the 2500 ms erase.
  EXPECT_EQ(clock.pauses, (std::vector<int>{device::kReportReadTimeoutMs, 1500}));
  EXPECT_EQ(std::count(loader().flash().begin(), loader().flash().end(), 0xFF), 0x10000);
}

TEST_F(BootLoader, RecordWritesTheDataItCarriesAndAnswersItsChecksum) {
  const std::vector<std::uint8_t> line = {0x21, 0x46, 0x01, 0x36, 0x01, 0x21, 0x47, 0x01, 0x36,
                                          0x00, 0x7E, 0xFE, 0x09, 0xD2, 0x19, 0x01, 0x40};
  std::vector<std::uint8_t> eighteen(18);
  for (std::size_t i = 0; i < eighteen.size(); ++i)
    eighteen[i] = static_cast<std::uint8_t>(0x80 + i);
  struct Case {
    const char* what;
    Payload payload;
    std::uint16_t address;
    std::vector<std::uint8_t> written;
    std::uint8_t checksum;
  };
  const std::vector<std::uint8_t> sixteen(line.begin(), line.begin() + 16);
  const std::vector<std::uint8_t> seventeen(eighteen.begin(), eighteen.begin() + 17);
  // The reply is the Intel HEX checksum over the header and the data bytes actually carried. For
  // 0x5A at 0x2000: 0x01+0x20+0x00+0x00+0x5A = 0x7B, and its two's complement is 0x85. The 18-byte
  // case counts its count byte of 18 but only the 17 carried bytes, giving 0xA6.
  const Case cases[] = {
      // The classic Intel HEX example line, whose own checksum is 0x40.
      {"16 bytes", recordPayload(0x10, 0x0100, 0, line), 0x0100, sixteen, 0x40},
      {"one byte", recordPayload(1, 0x2000, 0, {0x5A}), 0x2000, {0x5A}, 0x85},
      {"17 bytes, all in the payload", recordPayload(17, 0x3000, 0, seventeen), 0x3000, seventeen,
       0xB7},
      {"18 bytes, the last cut off", recordPayload(18, 0x4000, 0, eighteen), 0x4000, seventeen,
       0xA6},
      {"no data at the last address", recordPayload(0, 0xFFFF, 0, {}), 0xFFFF, {}, 0x02},
      {"ending at the last address", recordPayload(16, 0xFFF0, 0, sixteen), 0xFFF0, sixteen, 0x52},
  };
  // The erase makes the whole flash 0xFF, so written bytes and stray filler both stand out. All
  // cases run in this one session at separate addresses.
  unlock();
  program(erasePayload());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);

    const Exchange answered = program(c.payload);

    EXPECT_EQ(answered.ack(), 1);
    EXPECT_EQ(answered.status(), 0);
    EXPECT_EQ(answered.data(0), c.checksum);
    EXPECT_EQ(flash(c.address, c.written.size()), c.written);
    // When data ends exactly at the top of the flash, no byte follows it to check.
    if (c.address + c.written.size() < 0x10000) {
      // The 0xEE filler after the data must not reach the flash.
      EXPECT_EQ(flash(c.address + c.written.size(), 1), std::vector<std::uint8_t>{0xFF})
          << "the filler after the data stays out of the flash";
    }
  }
}

TEST_F(BootLoader, RefusesRecordsItCannotWriteAndPayloadsItDoesNotKnow) {
  struct Case {
    const char* what;
    Payload payload;
  };
  Payload unknown = erasePayload();
  unknown[0] = 0x0B;
  // The cases cover records running past 0xFFFF, record types 1 and 4, and a payload whose first
  // byte is neither mark; all are refused.
  const Case cases[] = {
      {"past the last address", recordPayload(2, 0xFFFF, 0, {0x11, 0x22})},
      {"17 bytes past the last address",
       recordPayload(17, 0xFFF0, 0, std::vector<std::uint8_t>(17))},
      {"end-of-file record", recordPayload(0, 0, 0x01, {})},
      {"extended address record", recordPayload(2, 0, 0x04, {0x00, 0x01})},
      {"unknown first byte", unknown},
  };
  unlock();
  program(erasePayload());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);

    EXPECT_EQ(program(c.payload).ack(), 0);

    // Each refused payload leaves the flash fully erased.
    EXPECT_EQ(std::count(loader().flash().begin(), loader().flash().end(), 0xFF), 0x10000);
  }
}

TEST_F(BootLoader, ErasedFirmwareHidesTheServo) {
  unlock();
  program(erasePayload());

  // With the firmware erased, identification answers family 0 and servo commands are refused.
  EXPECT_EQ(identifiedFamily(), 0);
  EXPECT_EQ(exchange(command(device::kCmdMemoryRead, 0, 10)).ack(), 0);
  EXPECT_EQ(exchange(command(device::kCmdRestoreDefaults, 0, 1)).ack(), 0);
  program(recordPayload(1, 0, 0, {0x01}));
  // A record alone does not restart the firmware; only leave can.
  EXPECT_EQ(identifiedFamily(), 0) << "still in the boot loader";
}

// Only a leave after an erase and records that all went through, in one session of the boot
// loader, lets the firmware run again.
TEST_F(BootLoader, FirmwareRunsAgainOnlyAfterASoundRunOfRecords) {
  const Payload record = recordPayload(1, 0, 0, {0x01});
  const Payload pastTheTop = recordPayload(2, 0xFFFF, 0, {0x11, 0x22});
  struct Case {
    const char* what;
    std::function<void()> run;
    bool runs;
  };
  // Entering and leaving without an erase leaves the firmware intact. Each run that erases needs
  // at least one record after the erase and no failed one, all in the same session.
  const Case cases[] = {
      {"entered and left alone", [&] { unlock(); }, true},
      {"an erase with no record", [&] { unlock(), program(erasePayload()); }, false},
      {"a record before the erase", [&] { unlock(), program(record), program(erasePayload()); },
       false},
      {"records after the erase", [&] { unlock(), program(erasePayload()), program(record); },
       true},
      {"a record refused after one taken",
       [&] { unlock(), program(erasePayload()), program(record), program(pastTheTop); }, false},
      {"a record whose reply was lost",
       [&] {
         unlock(), program(erasePayload());
         // The record's reply is lost, and the run then counts as unsound.
         adapter().injectFault(Fault::ReadFails);
         program(record);
       },
       false},
      {"a run cut off, then entered again",
       [&] { unlock(), program(erasePayload()), program(record), unlock(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh servo, so no earlier run carries over.
    adapter().servo = SimServo::make(ServoFamily::Type3);
    c.run();

    // Leave is acknowledged in every case; only identification shows whether the firmware came
    // back.
    EXPECT_EQ(leave().ack(), 1);

    EXPECT_EQ(identifiedFamily(), c.runs ? 3 : 0);
    EXPECT_EQ(exchange(command(device::kCmdMemoryRead, 0, 10)).ack(), c.runs ? 1 : 0);
  }
}

// A servo kept in a state folder has every step of an update there as it is taken.
TEST_F(BootLoader, AnUpdateIsInTheStateFilesAsItGoes) {
  const fileio::TemporaryFolder folder;
  auto files = std::make_shared<ServoFiles>(StateFolder::open(folder.path()));
  std::string error;
  // Loading ties the socket's servo to the folder, so later boot steps are written there.
  ASSERT_TRUE(files->load(*adapter().servo, error)) << error;
  const auto flashFile = [&folder] { return fileio::readBytes(folder / "flash.bin"); };
  const std::vector<std::uint8_t> data(16, 0x5A);
  unlock();

  program(erasePayload());
  // This marker exists for as long as the firmware is erased.
  EXPECT_TRUE(fs::exists(folder / "firmware-gone"));
  EXPECT_EQ(flashFile(), std::string(0x10000, '\xFF'));

  // The second record crosses a page of the file.
  program(recordPayload(16, 0x0100, 0, data));
  // 0x0FF8 plus 16 runs past 0x1000, so the write spans two pages.
  program(recordPayload(16, 0x0FF8, 0, data));
  std::string expected(0x10000, '\xFF');
  expected.replace(0x0100, 16, 16, '\x5A');
  expected.replace(0x0FF8, 16, 16, '\x5A');
  EXPECT_EQ(flashFile(), expected);
  EXPECT_TRUE(fs::exists(folder / "firmware-gone"));

  leave();
  // A sound leave removes the marker, leaving only the two files.
  EXPECT_FALSE(fs::exists(folder / "firmware-gone"));
  EXPECT_EQ(folder.entries(), 2u) << "params.bin and flash.bin, nothing left beside them";
}

TEST_F(BootLoader, FaultsStrikeBootCommandsAsAnyOther) {
  struct Case {
    Fault fault;
    bool written;
    bool read;
    std::uint8_t ack;
    bool statusNonZero;
    bool erased;
  };
  // Each case records whether the report went out, whether a reply was read, the ack, whether
  // status was non-zero, and whether the erase took place. With ReadFails and NoReply the erase
  // happens although no reply is read.
  const Case cases[] = {
      {Fault::WriteFails, false, false, 0, false, false},
      {Fault::ReadFails, true, false, 0, false, true},
      {Fault::AckZero, true, true, 0, false, false},
      {Fault::StatusNonZero, true, true, 1, true, true},
      {Fault::NoReply, true, false, 0, false, true},
      {Fault::Removal, false, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    // Replugging and checking the adapter out again gives each case a new connection.
    controller.unplugAdapter();
    controller.plugAdapter();
    device = controller.checkOutById(device::kAdapterVendorId, device::kAdapterProductId);
    adapter().servo = SimServo::make(ServoFamily::Type3);
    unlock();
    adapter().injectFault(c.fault);

    const Exchange erase = program(erasePayload());

    EXPECT_EQ(erase.written, c.written);
    EXPECT_EQ(erase.read, c.read);
    if (erase.read) {
      EXPECT_EQ(erase.ack(), c.ack);
      EXPECT_EQ(erase.status() != 0, c.statusNonZero);
    }
    // The first flash byte is 0 before an erase and 0xFF after one.
    EXPECT_EQ(loader().flash()[0] == 0xFF, c.erased);
    // Processing events lets the controller handle the unplug and the removal fault before the
    // next case.
    controller.processEvents();
  }
}

TEST_F(BootLoader, BootCommandsPassTheAdapterInEitherMode) {
  adapter().setMode(0);
  // Boot commands are accepted in mode 0, while servo commands still wait for mode 1.
  EXPECT_EQ(exchange(enterCommand()).ack(), 1);
  EXPECT_EQ(identifiedFamily(), 0) << "servo commands wait for mode 1";
}

}  // namespace
}  // namespace servotune::sim
