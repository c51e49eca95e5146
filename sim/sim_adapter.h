#pragma once

// The virtual programming adapter: its mode and status block, its product string, the servo
// plugged into it, and the exchanges of command and reply reports, with a per-report delay
// and faults injected at any exchange. An exchange is one command report written plus the
// read of its reply. A command report whose byte 0 is not the report ID 4 is refused. Boot
// commands (0x80..0x83) go to the boot loader of the servo in the socket in every adapter
// mode; with no servo there is no boot loader, and they are refused.
//
// A read waits on the clock as hidraw's does: for a reply the servo is still working on, up
// to the read's time-out, and the whole time-out when no reply is coming. A silent adapter,
// as a hung one, takes every report and answers none.

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/hid.h"
#include "device/protocol.h"
#include "sim/report_pacer.h"
#include "sim/sim_servo.h"

namespace servotune::sim {

enum class Fault {
  WriteFails,     // the command report is not taken
  ReadFails,      // the command is carried out but reading its reply fails
  AckZero,        // the command is refused: acknowledge 0, nothing done
  StatusNonZero,  // the command is carried out; the reply's status byte is not 0
  NoReply,        // the command is carried out; its reply comes late, after the read gave up
  Removal,        // the adapter vanishes: this write and everything after it fails
  // The next memory write from this exchange on is acknowledged, but the servo keeps what it
  // held: it stores something other than it was sent.
  WriteNotStored,
};

class SimAdapter {
 public:
  explicit SimAdapter(device::Clock& clock);

  std::uint8_t mode() const { return status_[0]; }
  void setMode(std::uint8_t mode) { status_[0] = mode; }
  const std::string& productName() const { return productName_; }
  void setProductName(std::string name) { productName_ = std::move(name); }
  // Empty: the adapter has none. Takes effect at the next plug.
  const std::string& serialNumber() const { return serialNumber_; }
  void setSerialNumber(std::string serial) { serialNumber_ = std::move(serial); }

  // The servo in the adapter's socket: assign SimServo::make(...) to plug one in, reset()
  // to take it out.
  std::optional<SimServo> servo;
  // Where a servo put into the socket keeps its memory between runs (--sim-state), or none.
  std::shared_ptr<NonVolatileMemory> servoMemory;

  // 0 is the next exchange, 1 the one after it, and so on.
  void injectFault(Fault fault, int exchangesFromNow = 0);

  // Every command report taken, in order, while the record is kept (from the start, unless
  // switched off: a program that polls for hours keeps none).
  const std::vector<device::Report>& commands() const { return commands_; }
  void clearCommands() { commands_.clear(); }
  void keepCommandRecord(bool keep) { keepsCommandRecord_ = keep; }

  // The adapter takes this long, on the clock, for each report it takes or gives.
  void setReportDelayMs(int ms) { reportDelayMs_ = ms; }
  // Each report taken or given also takes this much real time, on the steady clock or on the
  // time given; zero takes none.
  void setReportTime(std::chrono::microseconds perReport);
  void setReportTime(std::chrono::microseconds perReport, PacerTime& time);

  // A silent adapter takes every report, carries out nothing and answers nothing.
  bool answers();
  // Silent or answering from now on; either ends a silence that was set to come later.
  void setAnswers(bool answers);
  // Falls silent this long from now, on the steady clock or on the time given.
  void silenceAfter(std::chrono::milliseconds delay);
  void silenceAfter(std::chrono::milliseconds delay, PacerTime& time);

  // When set and it returns a reply, that reply is given instead and the command is not
  // carried out.
  std::function<std::optional<device::Report>(const device::Report& command)> intercept;

  // The device side of the link, used by the controller's device objects.
  bool takeCommand(const device::Report& command);
  // Waits on the clock for the next reply, up to timeoutMs; false when none came.
  bool giveReply(device::Report& reply, int timeoutMs);
  // How long until a read finds the next reply, or the failure in its place: 0 when it would now,
  // the time the servo still works on it otherwise; nothing when no reply is coming.
  std::optional<int> replyDueInMs() const;
  void dropPendingReplies() { replies_.clear(); }
  // A fresh USB link: nothing queued, and an adapter that vanished is back.
  void resetLink();
  // Called when the Removal fault makes the adapter vanish.
  void setVanishHandler(std::function<void()> handler) { onVanish_ = std::move(handler); }

 private:
  enum class Delivery { Ready, Late, Fails };
  struct PendingReply {
    device::Report report;
    Delivery delivery;
    int workMs;  // until the reply is ready
  };
  struct ScheduledFault {
    Fault fault;
    long exchange;
  };

  bool carryOut(const device::Report& command, long exchange);
  bool takeFault(Fault fault, long exchange);
  bool takeWriteNotStored(const device::Report& command, long exchange);
  device::Report replyWithFaults(const device::Report& command, long exchange, int& workMs);
  Delivery deliveryOf(long exchange);
  device::Report answer(const device::Report& command, int& workMs);
  void waitMs(int ms);
  void answerAdapterCommand(const device::Report& command, device::Report& reply);
  void pause();

  device::Clock& clock_;
  std::array<std::uint8_t, device::kAdapterStatusBytes> status_{};
  std::string productName_ = "USB Servo Programmer V1.2";
  std::string serialNumber_;
  std::vector<ScheduledFault> faults_;
  long exchangeCount_ = 0;
  std::vector<device::Report> commands_;
  bool keepsCommandRecord_ = true;
  std::deque<PendingReply> replies_;
  int reportDelayMs_ = 0;
  SteadyPacerTime steadyTime_;
  std::optional<ReportPacer> pacer_;
  bool vanished_ = false;
  std::function<void()> onVanish_;
  bool answers_ = true;
  PacerTime* silenceTime_ = nullptr;
  PacerTime::TimePoint silentFrom_{};
};

}  // namespace servotune::sim
