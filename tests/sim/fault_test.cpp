/*
 * Tests fault injection on the simulated adapter through SimRig's raw exchanges. A fault armed
 * with injectFault spoils one exchange; the optional count is how many exchanges pass untouched
 * first. The faults are a failed write, a failed or missing read, a zero ack, a non-zero status, a
 * removal and an ignored memory write. Other tests cover command recording, report delays spent on
 * the RecordingClock, silencing the adapter and replacing replies through intercept.
 */
#include <gtest/gtest.h>

#include "tests/sim/sim_rig.h"

namespace servotune::sim {
namespace {

using device::ServoFamily;
using testing::command;
using testing::SimRig;

class Faults : public SimRig {
 protected:
  // Every test starts with a type-3 servo inserted, so memory commands are accepted.
  Faults() { adapter().servo = SimServo::make(ServoFamily::Type3); }

  // One-byte memory write at 0x0100; storedByte reads that byte straight from the servo, not
  // through the adapter, to see whether a write took effect.
  device::Report writeByte(std::uint8_t value) {
    return command(device::kCmdMemoryWrite, 0x0100, 1, std::array{value});
  }
  std::uint8_t storedByte() { return adapter().servo->read(0x0100, 1)[0]; }
};

TEST_F(Faults, EachFaultSpoilsOnlyItsExchange) {
  // Expected outcome per fault: whether the write and the read succeed, the reply's ack and
  // whether its status is non-zero (checked only when a reply was read), and whether the servo
  // stored the byte.
  struct Case {
    Fault fault;
    bool written;
    bool read;
    std::uint8_t ack;
    bool statusNonZero;
    bool carriedOut;
  };
  // ReadFails and NoReply still carry the write out though no reply is read, while WriteFails and
  // AckZero leave the byte unstored.
  const Case cases[] = {
      {Fault::WriteFails, false, false, 0, false, false},
      {Fault::ReadFails, true, false, 0, false, true},
      {Fault::AckZero, true, true, 0, false, false},
      {Fault::StatusNonZero, true, true, 1, true, true},
      {Fault::NoReply, true, false, 0, false, true},
  };
  // value is raised before the faulted write and again before the follow-up write, so the byte
  // always differs from what is stored: 2 then 3 in the first case, 4 then 5 in the next.
  std::uint8_t value = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    adapter().injectFault(c.fault);
    ++value;

    const auto done = exchange(writeByte(value));

    EXPECT_EQ(done.written, c.written);
    EXPECT_EQ(done.read, c.read);
    if (done.read) {
      EXPECT_EQ(done.ack(), c.ack);
      EXPECT_EQ(done.status() != 0, c.statusNonZero);
    }
    EXPECT_EQ(storedByte() == value, c.carriedOut);

    // Drops any reply a faulted exchange left waiting, so the follow-up reads its own reply and
    // shows the fault spoiled only one exchange.
    device->dropPendingInput();
    const auto next = exchange(writeByte(++value));
    EXPECT_TRUE(next.read && next.ack() == 1 && next.status() == 0);
    EXPECT_EQ(storedByte(), value);
  }
}

TEST_F(Faults, FaultLandsOnTheExchangeItWasAimedAt) {
  // With a count of 2, the first two exchanges pass, the third gets ack 0 and the fourth is normal
  // again.
  adapter().injectFault(Fault::AckZero, 2);

  EXPECT_EQ(exchange(command(device::kCmdIdentify, 0, 4)).ack(), 1);
  EXPECT_EQ(exchange(command(device::kCmdIdentify, 0, 4)).ack(), 1);
  EXPECT_EQ(exchange(command(device::kCmdIdentify, 0, 4)).ack(), 0);
  EXPECT_EQ(exchange(command(device::kCmdIdentify, 0, 4)).ack(), 1);
}

TEST_F(Faults, LateReplyIsSeenByTheNextExchangeUnlessInputIsDropped) {
  adapter().injectFault(Fault::NoReply);
  EXPECT_FALSE(exchange(command(device::kCmdAdapterStatus, 0, 32)).read);

  // After NoReply, this exchange reads the status reply that was held back instead of its own.
  const auto stale = exchange(command(device::kCmdIdentify, 0, 4));
  EXPECT_EQ(stale.data(0), 1) << "the status block's mode, not a family code";
  device->dropPendingInput();

  // This time the pending reply is dropped before identifying, so data(0) is the type-3 family
  // code 3.
  adapter().injectFault(Fault::NoReply);
  exchange(command(device::kCmdAdapterStatus, 0, 32));
  device->dropPendingInput();
  const auto fresh = exchange(command(device::kCmdIdentify, 0, 4));
  EXPECT_EQ(fresh.data(0), 3);
}

TEST_F(Faults, RemovalFailsEveryExchangeAndIsToldAtTheNextProcessEvents) {
  std::vector<std::string> removed;
  controller.setRemovalHandler(
      [&](const device::DeviceInfo& info) { removed.push_back(info.identity); });
  // Count 1 lets the write of 7 through. After that every write fails and the adapter can't be
  // claimed, but the removal handler runs only at processEvents, and only once.
  adapter().injectFault(Fault::Removal, 1);
  EXPECT_TRUE(exchange(writeByte(7)).read);

  EXPECT_FALSE(exchange(writeByte(8)).written);
  EXPECT_FALSE(exchange(writeByte(9)).written);
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(controller.checkOutById(device::kAdapterVendorId, device::kAdapterProductId), nullptr);

  controller.processEvents();
  EXPECT_EQ(removed, std::vector<std::string>{"sim:adapter"});
  EXPECT_EQ(storedByte(), 7);
  controller.processEvents();
  EXPECT_EQ(removed.size(), 1u);
}

// The fault ignores the identify, which still answers 3, and hits the next memory write: it is
// acknowledged with status 0 but 5 stays stored, and the write after it stores normally.
TEST_F(Faults, WriteNotStoredWaitsForAMemoryWriteAndAcknowledgesItWithoutStoring) {
  EXPECT_EQ(exchange(writeByte(5)).ack(), 1);
  adapter().injectFault(Fault::WriteNotStored);

  EXPECT_EQ(exchange(command(device::kCmdIdentify, 0, 4)).data(0), 3);
  const auto ignored = exchange(writeByte(6));
  EXPECT_TRUE(ignored.read && ignored.ack() == 1 && ignored.status() == 0);
  EXPECT_EQ(storedByte(), 5);

  EXPECT_EQ(exchange(writeByte(7)).ack(), 1);
  EXPECT_EQ(storedByte(), 7);
}

TEST_F(Faults, CommandsAreRecordedOnlyWhenTaken) {
  // The first identify is taken, the 254-byte one fails to write and is not recorded, and the
  // status command is recorded second.
  adapter().injectFault(Fault::WriteFails, 1);

  exchange(command(device::kCmdIdentify, 0, 4));
  exchange(command(device::kCmdIdentify, 0, 254));
  exchange(command(device::kCmdAdapterStatus, 0, 32));

  ASSERT_EQ(adapter().commands().size(), 2u);
  EXPECT_EQ(adapter().commands()[0][device::kLengthByte], 4);
  EXPECT_EQ(adapter().commands()[1][device::kCommandByte], device::kCmdAdapterStatus);
  adapter().clearCommands();
  EXPECT_TRUE(adapter().commands().empty());
}

// Each written and each read report pauses 3 ms, so two exchanges give four pauses. The NoReply
// exchange pauses 3 for its write and then the whole read timeout.
TEST_F(Faults, ReportDelayIsSpentOnTheClockForEachReportAndAMissingReplyForTheTimeOut) {
  exchange(command(device::kCmdIdentify, 0, 4));
  EXPECT_TRUE(clock.pauses.empty());

  adapter().setReportDelayMs(3);
  exchange(command(device::kCmdIdentify, 0, 4));
  adapter().injectFault(Fault::NoReply);
  exchange(command(device::kCmdIdentify, 0, 4));

  EXPECT_EQ(clock.pauses, (std::vector<int>{3, 3, 3, device::kReportReadTimeoutMs}));
}

// Time that moves only when the test says.
struct SteppedTime : PacerTime {
  TimePoint now() override { return now_; }
  // Never moves time back: a deadline already past leaves now_ as it is.
  void sleepUntil(TimePoint deadline) override { now_ = std::max(now_, deadline); }
  TimePoint now_{};
};

TEST_F(Faults, SilentAdapterTakesEveryReportAndEachReadWaitsItsWholeTimeOut) {
  using namespace std::chrono_literals;
  SteppedTime time;
  // Answers until the stepped time is 50 ms past where it stood.
  adapter().silenceAfter(50ms, time);
  EXPECT_EQ(exchange(writeByte(5)).ack(), 1);

  time.now_ += 50ms;
  // Once silent, the adapter still takes and records each report (three commands in all) but
  // replies to none. Each read costs the full timeout on the clock and nothing is stored;
  // setAnswers switches answering directly.
  const auto unanswered = exchange(writeByte(6));
  const auto again = exchange(command(device::kCmdIdentify, 0, 4));

  EXPECT_TRUE(unanswered.written && again.written);
  EXPECT_FALSE(unanswered.read || again.read);
  EXPECT_EQ(clock.pauses,
            (std::vector<int>{device::kReportReadTimeoutMs, device::kReportReadTimeoutMs}));
  EXPECT_EQ(storedByte(), 5) << "a silent adapter carries out nothing";
  EXPECT_EQ(adapter().commands().size(), 3u);
  EXPECT_FALSE(adapter().answers());

  adapter().setAnswers(true);
  EXPECT_EQ(exchange(writeByte(7)).ack(), 1);
  EXPECT_EQ(storedByte(), 7);
  adapter().setAnswers(false);
  EXPECT_FALSE(exchange(writeByte(8)).read);
}

TEST_F(Faults, InterceptReplacesTheReplyAndTheCommandIsNotCarriedOut) {
  // Returning a report replaces the reply and skips the command, so the write of 42 answers status
  // 9 and is not stored, while nullopt lets identify run as usual.
  adapter().intercept = [](const device::Report& command) -> std::optional<device::Report> {
    if (command[device::kCommandByte] != device::kCmdMemoryWrite)
      return std::nullopt;
    device::Report reply{};
    reply[device::kReplyAckByte] = 1;
    reply[device::kReplyStatusByte] = 9;
    return reply;
  };

  EXPECT_EQ(exchange(writeByte(42)).status(), 9);
  EXPECT_NE(storedByte(), 42);
  EXPECT_EQ(exchange(command(device::kCmdIdentify, 0, 4)).data(0), 3);
}

}  // namespace
}  // namespace servotune::sim
