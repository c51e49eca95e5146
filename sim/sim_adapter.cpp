/*
 * Simulates the USB adapter and the servo behind it. takeCommand numbers each exchange, carries it
 * out and queues a reply, which giveReply later hands over, delays or drops. Faults injected for
 * an exchange number strike on the way in, in the reply or in its delivery, and each is used up
 * when taken. Boot commands go to the servo's boot loader, servo commands to answerServoCommand
 * only in ready mode, and the rest to the adapter's own status and mode. Pacing, a fixed
 * per-report delay and a scheduled silence slow or stop the answers.
 */
#include "sim/sim_adapter.h"

#include <algorithm>

#include "sim/boot_loader.h"
#include "sim/servo_commands.h"
#include "sim/sim_protocol.h"

namespace servotune::sim {

using device::Report;

SimAdapter::SimAdapter(device::Clock& clock) : clock_(clock) {
  status_[0] = device::kAdapterModeReady;
}

// exchangeCount_ is the number the next command will get, so 0, or any negative offset, strikes
// the next exchange.
void SimAdapter::injectFault(Fault fault, int exchangesFromNow) {
  faults_.push_back({fault, exchangeCount_ + std::max(exchangesFromNow, 0)});
}

// Only a fault scheduled exactly for this exchange matches, and it is removed so it strikes once;
// one whose exchange passed unmatched stays in the list.
bool SimAdapter::takeFault(Fault fault, long exchange) {
  const auto found = std::find_if(faults_.begin(), faults_.end(), [&](const auto& scheduled) {
    return scheduled.fault == fault && scheduled.exchange == exchange;
  });
  if (found == faults_.end())
    return false;
  faults_.erase(found);
  return true;
}

// Unlike the others, WriteNotStored waits for the first memory write at or after its exchange,
// which is then acknowledged without reaching the servo.
bool SimAdapter::takeWriteNotStored(const Report& command, long exchange) {
  if (command[device::kCommandByte] != device::kCmdMemoryWrite)
    return false;
  const auto found = std::find_if(faults_.begin(), faults_.end(), [&](const auto& scheduled) {
    return scheduled.fault == Fault::WriteNotStored && scheduled.exchange <= exchange;
  });
  if (found == faults_.end())
    return false;
  faults_.erase(found);
  return true;
}

void SimAdapter::resetLink() {
  // Pending replies, late ones included, go with the vanished state.
  replies_.clear();
  vanished_ = false;
}

void SimAdapter::setReportTime(std::chrono::microseconds perReport) {
  setReportTime(perReport, steadyTime_);
}

void SimAdapter::setReportTime(std::chrono::microseconds perReport, PacerTime& time) {
  // Zero or less turns pacing off; any change starts a fresh pacer with no schedule.
  if (perReport.count() > 0)
    pacer_.emplace(perReport, time);
  else
    pacer_.reset();
}

bool SimAdapter::answers() {
  // A scheduled silence takes hold the first time answers is asked after it falls due, then acts
  // as setAnswers(false).
  if (silenceTime_ != nullptr && silenceTime_->now() >= silentFrom_) {
    answers_ = false;
    silenceTime_ = nullptr;
  }
  return answers_;
}

void SimAdapter::setAnswers(bool answers) {
  answers_ = answers;
  // Also cancels any silence still scheduled.
  silenceTime_ = nullptr;
}

void SimAdapter::silenceAfter(std::chrono::milliseconds delay) {
  silenceAfter(delay, steadyTime_);
}

void SimAdapter::silenceAfter(std::chrono::milliseconds delay, PacerTime& time) {
  silenceTime_ = &time;
  silentFrom_ = time.now() + delay;
}

void SimAdapter::waitMs(int ms) {
  if (ms > 0)
    clock_.sleepMs(ms);
}

void SimAdapter::pause() {
  if (reportDelayMs_ > 0)
    clock_.sleepMs(reportDelayMs_);
  if (pacer_)
    pacer_->paceReport();
}

bool SimAdapter::takeCommand(const Report& command) {
  const long exchange = exchangeCount_++;
  // Checked before carryOut, which removes the faults it takes; WriteNotStored does not count, as
  // its write still goes through.
  const bool faulted = std::any_of(faults_.begin(), faults_.end(), [exchange](const auto& f) {
    return f.exchange == exchange && f.fault != Fault::WriteNotStored;
  });
  const bool taken = carryOut(command, exchange);
  // The programmer gives up on a run whose program command did not go through whole.
  if (faulted && command[device::kCommandByte] == device::kBootCmdProgram && servo)
    servo->bootLoader().spoilProgramming();
  return taken;
}

bool SimAdapter::carryOut(const Report& command, long exchange) {
  // After a removal every command fails until resetLink.
  if (vanished_)
    return false;
  // Removal is checked first: the command is lost, queued replies with it, and onVanish_ is called
  // if set.
  if (takeFault(Fault::Removal, exchange)) {
    vanished_ = true;
    replies_.clear();
    if (onVanish_)
      onVanish_();
    return false;
  }
  // A failed write never reaches the servo and takes no pacing time.
  if (takeFault(Fault::WriteFails, exchange))
    return false;
  pause();
  if (keepsCommandRecord_)
    commands_.push_back(command);
  // A silent adapter still takes and records the command and reports success, but queues no reply.
  if (!answers())
    return true;
  // A reply that came after its read gave up is waiting now, ahead of this one.
  for (auto& pending : replies_)
    if (pending.delivery == Delivery::Late)
      pending.delivery = Delivery::Ready;

  // Stays 0 unless the boot loader reports work time.
  int workMs = 0;
  const Report reply = replyWithFaults(command, exchange, workMs);
  replies_.push_back({reply, deliveryOf(exchange), workMs});
  return true;
}

Report SimAdapter::replyWithFaults(const Report& command, long exchange, int& workMs) {
  Report reply{};
  reply[0] = device::kReportId;
  // AckZero replaces the answer: the command is never carried out and the reply carries only the
  // refusal.
  if (takeFault(Fault::AckZero, exchange)) {
    reply[device::kReplyAckByte] = kAckRefused;
  } else if (takeWriteNotStored(command, exchange)) {
    acknowledge(reply);
  } else {
    reply = answer(command, workMs);
  }
  // Applied on top of whichever reply was built, a done one included.
  if (takeFault(Fault::StatusNonZero, exchange))
    reply[device::kReplyStatusByte] = kStatusFault;
  return reply;
}

SimAdapter::Delivery SimAdapter::deliveryOf(long exchange) {
  // ReadFails wins when both are scheduled for one exchange; the NoReply then stays in the list.
  if (takeFault(Fault::ReadFails, exchange))
    return Delivery::Fails;
  if (takeFault(Fault::NoReply, exchange))
    return Delivery::Late;
  return Delivery::Ready;
}

bool SimAdapter::giveReply(Report& reply, int timeoutMs) {
  if (vanished_)
    return false;
  // The read waits its whole timeout and fails; a late reply stays at the front, blocking those
  // behind it until the next command turns it ready.
  if (replies_.empty() || replies_.front().delivery == Delivery::Late) {
    waitMs(timeoutMs);
    return false;
  }
  PendingReply& next = replies_.front();
  // A failed read uses up its reply at once, without waiting.
  if (next.delivery == Delivery::Fails) {
    replies_.pop_front();
    return false;
  }
  // The servo is still at work: the read gives up, and the reply comes later.
  if (next.workMs > timeoutMs) {
    // With 2500 ms of work and a 1000 ms timeout, two reads fail and leave 500, and the third
    // waits 500 and gets the reply.
    waitMs(timeoutMs);
    next.workMs -= timeoutMs;
    return false;
  }
  waitMs(next.workMs);
  reply = next.report;
  replies_.pop_front();
  // Reading the reply takes a report span too, as writing the command did.
  pause();
  return true;
}

// A read that will fail is due at once; a late or missing reply has no due time.
std::optional<int> SimAdapter::replyDueInMs() const {
  if (vanished_ || replies_.empty() || replies_.front().delivery == Delivery::Late)
    return std::nullopt;
  return replies_.front().delivery == Delivery::Fails ? 0 : replies_.front().workMs;
}

Report SimAdapter::answer(const Report& command, int& workMs) {
  // A report from intercept skips every check below, report ID and mode included, though faults
  // still apply to it.
  if (intercept) {
    if (auto replaced = intercept(command))
      return *replaced;
  }
  Report reply{};
  reply[0] = device::kReportId;
  // A command of another report ID gets only the ID, all other bytes zero.
  if (command[0] != device::kReportId)
    return reply;
  const std::uint8_t code = command[device::kCommandByte];
  if (isBootCommand(code)) {
    // With no servo, boot commands get the bare reply; the firmware state does not stop the boot
    // loader.
    if (servo)
      workMs = servo->bootLoader().answer(command, reply);
  } else if (isServoCommand(code)) {
    // Servo commands go through only while the adapter is ready for them.
    if (mode() == device::kAdapterModeReady)
      answerServoCommand(servo, command, reply);
  } else {
    answerAdapterCommand(command, reply);
  }
  return reply;
}

// Status read (0x91) and set mode (0x90); every other code is refused.
void SimAdapter::answerAdapterCommand(const Report& command, Report& reply) {
  const std::uint8_t code = command[device::kCommandByte];
  if (code == device::kCmdAdapterStatus) {
    // The length byte picks how many status bytes come back, capped at the status size, so asking
    // for 255 gives kAdapterStatusBytes.
    const std::size_t length =
        std::min<std::size_t>(command[device::kLengthByte], device::kAdapterStatusBytes);
    std::copy_n(status_.begin(), length, reply.begin() + device::kDataOffset);
    reply[device::kReplyAckByte] = kAckDone;
  } else if (code == device::kCmdAdapterMode) {
    const std::uint8_t mode = command[device::kAddressHighByte];
    // A mode above the highest changes nothing and leaves the reply unacknowledged.
    if (mode > kAdapterModeHighest)
      return;
    setMode(mode);
    reply[device::kReplyAckByte] = kAckDone;
  }
}

}  // namespace servotune::sim
