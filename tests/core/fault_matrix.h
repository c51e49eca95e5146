#pragma once

// The fault matrix's harness. An operation runs once without faults, which tells how many
// exchanges it makes, what each one sends and what the servo holds before each. Then, on a
// fresh rig for every exchange and every fault kind of the simulator, it runs again with that
// one fault, is held against the outcome its expectation gives, and must work again after it.
// An operation with a recovery is also cut off at every exchange, as a killed program is: the
// servo must be kept as it was at that exchange, and the recovery must bring it back.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/protocol.h"
#include "sim/servo_files.h"
#include "sim/sim_adapter.h"
#include "sim/state_folder.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/support/rig.h"

namespace servotune::testing::faults {

using Lines = std::vector<std::string>;
using sim::Fault;

// The faults of the link. A servo that acknowledges a write but stores something else
// (WriteNotStored) looks like success to every operation: only write --verify can tell.
inline constexpr Fault kFaults[] = {Fault::WriteFails,    Fault::ReadFails, Fault::AckZero,
                                    Fault::StatusNonZero, Fault::NoReply,   Fault::Removal};

inline const char* faultName(Fault fault) {
  switch (fault) {
    case Fault::WriteFails:
      return "write fails";
    case Fault::ReadFails:
      return "read fails";
    case Fault::AckZero:
      return "acknowledge 0";
    case Fault::StatusNonZero:
      return "status non-zero";
    case Fault::NoReply:
      return "no reply";
    case Fault::Removal:
      return "adapter removed";
    case Fault::WriteNotStored:
      return "write not stored";
  }
  return "?";
}

// The device carried the command out, whatever became of its reply.
inline bool carriedOut(Fault fault) {
  return fault == Fault::ReadFails || fault == Fault::StatusNonZero || fault == Fault::NoReply;
}

// A write transaction does not look at the status byte: that fault alone leaves it standing.
inline bool writeHolds(Fault fault) {
  return fault == Fault::StatusNonZero;
}

// A reply came, and it says no.
inline bool answeredNo(Fault fault) {
  return fault == Fault::AckZero || fault == Fault::StatusNonZero;
}

// What an operation leaves behind, once the event loop has told of an adapter that vanished.
struct Outcome {
  Lines lines;  // the lines it wrote, or the whole log when it cleared the log
  bool announced = false;
  bool connected = false;
  bool pollOn = false;
  bool busy = false;
  bool present = false;
  device::ServoFamily family = device::ServoFamily::None;
  std::string servoName;
  bool bootLoaderEntered = false;  // not yet told to leave
  // The working block as the fault-free run leaves it, not as it was before.
  bool blockAsFaultFree = false;
  // The operation carries on past the fault as if it had not happened.
  bool goesOn = false;
  // Polling resumes only once the adapter is plugged in again.
  bool replug = false;
};

// The servo's memory and its boot loader's flash.
struct ServoState {
  std::vector<std::uint8_t> memory;
  std::vector<std::uint8_t> flash;
};

using WorkingBlock = std::array<std::uint8_t, device::kParameterBlockSize>;

// What the fault-free run showed.
struct Baseline {
  Outcome before;  // the state the action starts from, with no lines
  Outcome after;
  WorkingBlock blockBefore{};
  WorkingBlock blockAfter{};
  std::vector<device::Report> commands;  // one per exchange
  Lines lastLineAt;                      // the log's last line as each exchange went out
  std::vector<ServoState> servoAt;       // before each exchange, then once more at the end

  Outcome unchanged() const { return before; }
  Outcome succeeded() const {
    Outcome outcome = after;
    outcome.blockAsFaultFree = true;
    outcome.goesOn = true;
    return outcome;
  }
  Outcome failed(Lines lines) const {
    Outcome outcome = before;
    outcome.lines = std::move(lines);
    return outcome;
  }
};

// One exchange of an operation, spoilt by one fault.
struct Point {
  std::size_t exchange;
  const device::Report& command;  // as the fault-free run sent it
  Fault fault;

  std::uint8_t code() const { return command[device::kCommandByte]; }
  std::uint16_t address() const {
    return static_cast<std::uint16_t>(command[device::kAddressHighByte] << 8 |
                                      command[device::kAddressLowByte]);
  }
};

struct MatrixRig : Rig {
  explicit MatrixRig(const fileio::TemporaryFolder& files) : files(files) {
    core.random.seed(1);
    core.form.log.subscribe([this] {
      if (core.form.log.lastChange() == form::Memo::Change::Clear)
        actionLinesFrom = 0;
    });
  }

  sim::SimServo& servo() { return *sim.adapter().servo; }
  bool servoFirmwareRuns() { return sim.adapter().servo && servo().bootLoader().firmwareRuns(); }
  ServoState servoState() {
    if (!sim.adapter().servo)
      return {};
    const auto flash = servo().bootLoader().flash();
    return {servo().read(0, sim::SimServo::kMemoryBytes), {flash.begin(), flash.end()}};
  }

  // Runs an action with the log watched; what it throws past the handler is reported.
  std::optional<std::string> run(const std::function<void(MatrixRig&)>& action) {
    actionLinesFrom = log().size();
    try {
      action(*this);
    } catch (const std::exception& error) {
      return std::string("threw ") + error.what();
    } catch (...) {
      return std::string("threw");
    }
    return std::nullopt;
  }
  Lines actionLines() const {
    return {log().begin() + static_cast<std::ptrdiff_t>(std::min(actionLinesFrom, log().size())),
            log().end()};
  }
  Outcome observe() {
    const device::ProgramState& state = core.state;
    return {actionLines(),
            state.adapterAnnounced,
            state.adapterConnected,
            core.form.pollTimer.enabled(),
            state.busy,
            state.servoPresent,
            state.family,
            state.servoName,
            sim.adapter().servo && servo().bootLoader().entered()};
  }
  // Ticks once, and again while no servo is seen, as long as a legacy servo may need.
  void tickUntilPresent() {
    tick();
    for (int i = 0; i < 2 && !core.state.servoPresent; ++i)
      tick();
  }
  // Takes out every adapter, so that the one with the servo is the one claimed.
  void replugAdapter() {
    sim.unplugSecondAdapter();
    sim.unplugAdapter();
    plugAdapter();
  }

  const fileio::TemporaryFolder& files;
  std::size_t actionLinesFrom = 0;
};

struct Operation {
  std::string name;
  std::function<void(MatrixRig&)> setup;    // from a fresh rig to the session before the action
  std::function<void(MatrixRig&)> prepare;  // what every attempt needs just before it; may be empty
  std::function<void(MatrixRig&)> action;
  std::function<Outcome(const Point&, const Baseline&)> expect;
  device::ServoFamily pollFinds;  // once all works again; None: the poll recognises no servo
  const char* lastLine;           // of the fault-free run; nullptr when it writes none
};

inline std::string joined(const Lines& lines) {
  std::string text = "[";
  for (const std::string& line : lines)
    text += (text.size() > 1 ? " | " : "") + line;
  return text + "]";
}

inline std::string shown(bool value) {
  return value ? "true" : "false";
}
inline std::string shown(device::ServoFamily family) {
  return std::string(device::familyName(family));
}
inline std::string shown(const std::string& text) {
  return '"' + text + '"';
}
inline std::string shown(const Lines& lines) {
  return joined(lines);
}

class Mismatches {
 public:
  template <typename T>
  void compare(const char* what, const T& seen, const T& expected) {
    if (!(seen == expected))
      add(std::string(what) + " " + shown(seen) + ", expected " + shown(expected));
  }
  void compareBytes(const char* what, const std::vector<std::uint8_t>& seen,
                    const std::vector<std::uint8_t>& expected) {
    for (std::size_t at = 0; at < std::max(seen.size(), expected.size()); ++at) {
      if (at >= seen.size() || at >= expected.size() || seen[at] != expected[at]) {
        char text[96];
        std::snprintf(text, sizeof text, "%s differs from what it should hold at 0x%04zX", what,
                      at);
        add(text);
        return;
      }
    }
  }
  void add(std::string text) { texts_.push_back(std::move(text)); }
  void addIf(const std::optional<std::string>& text, const std::string& context) {
    if (text)
      add(context + *text);
  }
  const Lines& texts() const { return texts_; }

 private:
  Lines texts_;
};

inline Baseline runBaseline(const Operation& operation, const fileio::TemporaryFolder& files,
                            Mismatches& wrong) {
  MatrixRig rig(files);
  operation.setup(rig);
  if (operation.prepare)
    operation.prepare(rig);
  Baseline baseline;
  baseline.before = rig.observe();
  baseline.before.lines.clear();
  baseline.blockBefore = rig.core.state.workingBlock;
  rig.sim.adapter().clearCommands();
  rig.sim.adapter().intercept = [&](const device::Report&) -> std::optional<device::Report> {
    baseline.servoAt.push_back(rig.servoState());
    baseline.lastLineAt.push_back(rig.log().empty() ? std::string() : rig.log().back());
    return std::nullopt;
  };
  wrong.addIf(rig.run(operation.action), "");
  rig.sim.adapter().intercept = nullptr;
  rig.sim.processEvents();
  baseline.commands = rig.sim.adapter().commands();
  baseline.servoAt.push_back(rig.servoState());
  baseline.after = rig.observe();
  baseline.blockAfter = rig.core.state.workingBlock;

  const Lines& lines = baseline.after.lines;
  if (operation.lastLine ? lines.empty() || lines.back() != operation.lastLine : !lines.empty())
    wrong.add("fault-free run wrote " + joined(lines));
  if (baseline.commands.empty())
    wrong.add("fault-free run made no exchange");
  wrong.compare("fault-free run's error boxes", rig.host.errors, Lines{});
  return baseline;
}

// The event loop has told of the removal: the adapter is dropped and polling stops.
inline Outcome toldRemoval(Outcome outcome) {
  if (outcome.announced)
    outcome.lines.push_back("Adapter remove!");
  outcome.connected = false;
  outcome.pollOn = false;
  outcome.present = false;
  outcome.replug = true;
  return outcome;
}

inline void compareOutcome(const Outcome& seen, const Outcome& expected, Mismatches& wrong) {
  wrong.compare("log", seen.lines, expected.lines);
  wrong.compare("adapter announced", seen.announced, expected.announced);
  wrong.compare("adapter connected", seen.connected, expected.connected);
  wrong.compare("poll timer on", seen.pollOn, expected.pollOn);
  wrong.compare("busy", seen.busy, expected.busy);
  wrong.compare("servo present", seen.present, expected.present);
  wrong.compare("family", seen.family, expected.family);
  wrong.compare("servo name", seen.servoName, expected.servoName);
  wrong.compare("boot loader entered", seen.bootLoaderEntered, expected.bootLoaderEntered);
}

// The poll finds the servo again (unless its firmware is gone, which only an update mends) and
// a tick completes.
inline void expectPollWorks(const Operation& operation, MatrixRig& rig, const char* when,
                            Mismatches& wrong) {
  rig.tickUntilPresent();
  const std::string context = std::string(when) + ": ";
  if (rig.core.state.busy)
    wrong.add(context + "a tick left the busy flag set");
  if (operation.pollFinds == device::ServoFamily::None || !rig.servoFirmwareRuns())
    return;
  if (!rig.core.state.servoPresent || rig.core.state.family != operation.pollFinds)
    wrong.add(context + "the poll does not find the " + shown(operation.pollFinds) + " servo");
}

// As the user goes on: plugs the adapter in again where polling waits for that, lets the poll
// run, and does the same thing once more without a fault.
inline void expectRecovery(const Operation& operation, const Baseline& baseline,
                           const Outcome& expected, MatrixRig& rig, Mismatches& wrong) {
  if (expected.replug || !expected.connected || !expected.pollOn)
    rig.replugAdapter();
  expectPollWorks(operation, rig, "after the fault", wrong);
  if (operation.prepare)
    operation.prepare(rig);
  wrong.addIf(rig.run(operation.action), "again: ");
  if (rig.actionLines() != baseline.after.lines)
    wrong.add("again: log " + joined(rig.actionLines()) + ", expected " +
              joined(baseline.after.lines));
  wrong.compare("again: error boxes", rig.host.errors, Lines{});
  expectPollWorks(operation, rig, "after doing it again", wrong);
}

inline Lines runPoint(const Operation& operation, const Baseline& baseline, const Point& point,
                      const fileio::TemporaryFolder& files) {
  Mismatches wrong;
  MatrixRig rig(files);
  operation.setup(rig);
  if (operation.prepare)
    operation.prepare(rig);
  rig.sim.adapter().injectFault(point.fault, static_cast<int>(point.exchange));
  wrong.addIf(rig.run(operation.action), "");
  rig.sim.processEvents();

  Outcome expected = operation.expect(point, baseline);
  if (point.fault == Fault::Removal)
    expected = toldRemoval(expected);
  compareOutcome(rig.observe(), expected, wrong);
  wrong.compare("error boxes", rig.host.errors, Lines{});
  rig.host.errors.clear();
  if (rig.core.state.workingBlock !=
      (expected.blockAsFaultFree ? baseline.blockAfter : baseline.blockBefore))
    wrong.add("working block changed where it should not");
  const std::size_t servoAt = expected.goesOn ? baseline.servoAt.size() - 1
                                              : point.exchange + (carriedOut(point.fault) ? 1 : 0);
  const ServoState servo = rig.servoState();
  wrong.compareBytes("servo memory", servo.memory, baseline.servoAt[servoAt].memory);
  wrong.compareBytes("flash", servo.flash, baseline.servoAt[servoAt].flash);

  expectRecovery(operation, baseline, expected, rig, wrong);
  return wrong.texts();
}

// An operation cut off at one exchange as a killed program is cut off: that exchange and all
// after it never happen. The servo is kept in a state folder meanwhile, and recover is what the
// user does next, in a new program on the servo as the folder keeps it.
struct Recovery {
  std::string operation;
  device::ServoFamily family;               // of the servo the operation works on
  std::function<void(MatrixRig&)> recover;  // from the adapter plugged in and polled
  const char* lastLine;                     // of a recovery that works
};

struct Interrupted {};

inline Lines runInterruptedPoint(const Operation& operation, const Recovery& recovery,
                                 const Baseline& baseline, std::size_t exchange,
                                 const fileio::TemporaryFolder& files) {
  Mismatches wrong;
  const fileio::TemporaryFolder state;
  std::string error;
  {
    MatrixRig rig(files);
    operation.setup(rig);
    if (operation.prepare)
      operation.prepare(rig);
    const auto kept = std::make_shared<sim::ServoFiles>(sim::StateFolder::open(state.path()));
    if (!kept->load(rig.servo(), error))
      wrong.add("the servo could not be kept: " + error);
    std::size_t sent = 0;
    rig.sim.adapter().intercept = [&](const device::Report&) -> std::optional<device::Report> {
      if (sent++ == exchange)
        throw Interrupted{};
      return std::nullopt;
    };
    if (!rig.run(operation.action))
      wrong.add("it was not cut off");
    rig.sim.adapter().intercept = nullptr;
  }
  MatrixRig next(files);
  next.insertServo(recovery.family);
  const auto kept = std::make_shared<sim::ServoFiles>(sim::StateFolder::open(state.path()));
  if (!kept->load(next.servo(), error))
    wrong.add("the kept servo could not be loaded: " + error);
  const ServoState cutAt = baseline.servoAt[exchange];
  wrong.compareBytes("flash kept", next.servoState().flash, cutAt.flash);
  const auto block = next.servo().parameterBlock();
  const std::size_t blockAt = next.servo().parameterAddress();
  wrong.compareBytes("parameters kept", {block.begin(), block.end()},
                     {cutAt.memory.begin() + static_cast<std::ptrdiff_t>(blockAt),
                      cutAt.memory.begin() + static_cast<std::ptrdiff_t>(blockAt + block.size())});
  // An erase leaves nothing but 0xFF in the flash; the leave comes last.
  const bool erased =
      std::any_of(baseline.servoAt.begin() + 1,
                  baseline.servoAt.begin() + static_cast<std::ptrdiff_t>(exchange) + 1,
                  [](const ServoState& servo) {
                    return std::all_of(servo.flash.begin(), servo.flash.end(),
                                       [](std::uint8_t byte) { return byte == 0xFF; });
                  });
  next.plugAdapter();
  next.tickUntilPresent();
  if (next.core.state.servoPresent == erased)
    wrong.add(erased ? "a servo without firmware answers" : "the servo does not answer");

  recovery.recover(next);
  if (next.log().empty() || next.log().back() != recovery.lastLine)
    wrong.add("recovery ended with " + (next.log().empty() ? "no line" : next.log().back()));
  wrong.compareBytes("flash after recovery", next.servoState().flash,
                     baseline.servoAt.back().flash);
  next.tickUntilPresent();
  if (!next.core.state.servoPresent || next.core.state.family != recovery.family)
    wrong.add("the poll does not find the servo after recovery");
  wrong.compare("error boxes", next.host.errors, Lines{});
  return wrong.texts();
}

struct MatrixResult {
  std::size_t points = 0;
  Lines failures;        // one per point that did not hold
  Lines baselineFaults;  // fault-free runs that did not end as they should
};

inline std::string describe(const Operation& operation, const Point& point) {
  char text[160];
  std::snprintf(text, sizeof text, "%s, exchange %zu (0x%02X), %s", operation.name.c_str(),
                point.exchange, point.code(), faultName(point.fault));
  return text;
}

// Every fault kind at every exchange that the fault-free run made; and, for the operations
// that have a recovery, a cut at every exchange.
inline MatrixResult runMatrix(const std::vector<Operation>& operations,
                              const std::vector<Recovery>& recoveries,
                              const fileio::TemporaryFolder& files) {
  MatrixResult result;
  for (const Operation& operation : operations) {
    Mismatches baselineWrong;
    const Baseline baseline = runBaseline(operation, files, baselineWrong);
    for (const std::string& text : baselineWrong.texts())
      result.baselineFaults.push_back(operation.name + ": " + text);
    const auto recovery =
        std::find_if(recoveries.begin(), recoveries.end(),
                     [&](const Recovery& each) { return each.operation == operation.name; });
    for (std::size_t exchange = 0;
         recovery != recoveries.end() && exchange < baseline.commands.size(); ++exchange) {
      ++result.points;
      const Lines wrong = baselineWrong.texts().empty()
                              ? runInterruptedPoint(operation, *recovery, baseline, exchange, files)
                              : Lines{"the fault-free run did not end as it should"};
      if (!wrong.empty()) {
        result.failures.push_back(operation.name + ", cut off at exchange " +
                                  std::to_string(exchange) + ": " + joined(wrong));
      }
    }
    for (std::size_t exchange = 0; exchange < baseline.commands.size(); ++exchange) {
      for (const Fault fault : kFaults) {
        const Point point{exchange, baseline.commands[exchange], fault};
        ++result.points;
        // Without a sound fault-free run there is nothing to hold the point against.
        const Lines wrong = baselineWrong.texts().empty()
                                ? runPoint(operation, baseline, point, files)
                                : Lines{"the fault-free run did not end as it should"};
        if (!wrong.empty())
          result.failures.push_back(describe(operation, point) + ": " + joined(wrong));
      }
    }
  }
  return result;
}

}  // namespace servotune::testing::faults
