#pragma once

// The boot loader inside a simulated servo, as the update reaches it through the adapter.
// A boot command report is byte 0 the report ID 4, byte 1 the command, byte 2 the payload
// length, the payload from byte 3; a reply that counts has acknowledge 1 and status 0 and
// carries its payload from byte 5. Anything refused is answered with acknowledge 0 and changes
// nothing. The adapter passes boot commands in either mode; with no servo in its socket there
// is no boot loader, and it refuses them. Its injected faults strike boot commands as any other.
//
//  0x80 enter      length 4, payload kBootEnterGuard. Answered with 6 bytes: the 4 characters
//                  of version text, then the 2 boot identity bytes. Entering again starts over:
//                  the mask is gone until the next challenge.
//  0x81 challenge  length 22, only once entered. Answered with a 22-byte response from a
//                  generator seeded the same in every servo, so runs repeat; from then on the
//                  mask is challenge[i] XOR response[i].
//  0x82 program    length 22, only after a challenge; the payload is unmasked first.
//                  Erase (0x0A, then 2 bytes it does not look at): the whole flash becomes 0xFF;
//                  answered 0x55 once the erase time of its settings has passed.
//                  Record (':', LL, address high, address low, type 0, data): the data bytes
//                  the payload carries, min(LL, 17) of them from payload byte 5, are written at
//                  the address; answered with the Intel HEX checksum of what came: the two's
//                  complement of the sum of LL, both address bytes, the type and those data
//                  bytes. A record of another type, or whose data would run past 0xFFFF, is
//                  refused rather than wrapped.
//                  Any other first byte is refused.
//  0x83 leave      length 22, payload starting with kBootLeaveGuard, only once entered.
//                  Answered with the byte kBootLeaveDone; the boot loader is left, and the next
//                  update must enter again.
//
// The servo's firmware is gone from an erase until a leave that follows a sound programming run:
// the erase and then records, every one taken, with no program command refused, no exchange of
// one spoilt on the link and no new enter since the erase. Meanwhile the servo answers no
// identification and no memory command, as an empty socket does, while its boot loader keeps
// answering. A leave after a failed or cut run leaves the firmware gone: only a new update
// brings it back.

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "device/boot_protocol.h"
#include "device/hid.h"
#include "sim/boot_settings.h"
#include "sim/non_volatile_memory.h"

namespace servotune::sim {

bool isBootCommand(std::uint8_t command);

class SimBootLoader {
 public:
  static constexpr std::size_t kFlashBytes = 0x10000;

  // Version "V1.3", identity A5 0F, and the flash holding the factory pattern: the byte at
  // address a is a mod 251, so it never holds 0xFF and an erase shows at every address.
  SimBootLoader();

  const BootSettings& settings() const { return settings_; }
  void setSettings(const BootSettings& settings) { settings_ = settings; }

  std::span<const std::uint8_t> flash() const { return flash_; }
  std::span<std::uint8_t> flash() { return flash_; }

  bool firmwareRuns() const { return firmwareRuns_; }
  // As the servo was kept between runs.
  void setFirmwareRuns(bool runs) { firmwareRuns_ = runs; }
  bool entered() const { return stage_ != Stage::Idle; }

  // A program command's exchange failed on the link: the programmer gives up on this run, so
  // its records cannot all have arrived.
  void spoilProgramming() { run_ = Run::None; }

  // Every change to the flash and to the firmware's state is kept there from now on; one that
  // cannot be kept is refused.
  void keepChangesIn(std::shared_ptr<NonVolatileMemory> memory) {
    nonVolatile_ = std::move(memory);
  }

  // Fills reply bytes 1 onward for a boot command; returns how long, in ms, the boot loader
  // works before that reply is ready (the erase time after an erase, else 0).
  int answer(const device::Report& command, device::Report& reply);

 private:
  enum class Stage { Idle, Entered, Unlocked };
  // How far a sound programming run has come: erased, then records written; None once anything
  // spoilt it.
  enum class Run { None, Erased, Written };
  using Payload = std::span<const std::uint8_t>;

  void enter(Payload payload, device::Report& reply);
  void challenge(Payload payload, device::Report& reply);
  int program(Payload masked, device::Report& reply);
  void erase(device::Report& reply);
  bool keepFirmwareGone(bool gone);
  void writeRecord(const std::array<std::uint8_t, device::kBootPayloadBytes>& record,
                   device::Report& reply);
  void leave(Payload payload, device::Report& reply);

  BootSettings settings_;
  std::vector<std::uint8_t> flash_;
  Stage stage_ = Stage::Idle;
  std::array<std::uint8_t, device::kBootPayloadBytes> mask_{};
  std::minstd_rand random_;
  bool firmwareRuns_ = true;
  Run run_ = Run::None;
  std::shared_ptr<NonVolatileMemory> nonVolatile_;
};

}  // namespace servotune::sim
