#include "tests/core/fault_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string_view>

#include "crypto/xaes.h"
#include "device/boot_protocol.h"
#include "device/protocol.h"
#include "firmware/intel_hex.h"
#include "firmware/package.h"
#include "params/legacy_layout.h"
#include "params/type3_layout.h"

namespace servotune::testing::faults {
namespace {

using device::ServoFamily;

constexpr const char* kPackageFile = "firmware.sfw";
constexpr const char* kImageFile = "servo.svc";
constexpr const char* kExportFile = "export.svc";
constexpr const char* kVersionLinePrefix = "Boot Version:";
constexpr std::uint8_t kModeAfterUpdate = device::kAdapterModeReady;

// For the type-3 servo: the header, one erase, three records of 16 bytes, the end record.
std::string packageText() {
  std::string text = "#A50FST-3015\r\n$0000\r\n";
  for (const int address : {0x0100, 0x0110, 0x0120}) {
    std::vector<std::uint8_t> data(16);
    for (std::size_t i = 0; i < data.size(); ++i)
      data[i] = static_cast<std::uint8_t>(address + 7 * i);
    text += firmware::dataRecordLine(static_cast<std::uint16_t>(address), data) + "\r\n";
  }
  return text + firmware::endOfFileLine() + "\r\n";
}

void writePackage(const fileio::TemporaryFolder& files) {
  const std::string plain = packageText();
  std::vector<std::uint8_t> container;
  crypto::TXAes().encryptToContainer(
      {reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()},
      core::Settings{}.packageKey.data(), container);
  fileio::writeBytes(files / kPackageFile, std::string(container.begin(), container.end()));
}

// The update's program commands in order: one per erase directive and one per data record.
struct ProgramCommand {
  std::size_t line;
  bool erase;
};

std::vector<ProgramCommand> programCommands(const std::string& text) {
  std::vector<ProgramCommand> commands;
  std::size_t line = 0;
  for (std::size_t start = 0; start < text.size(); ++line) {
    const std::size_t end = std::min(text.find("\r\n", start), text.size());
    const std::string_view content(text.data() + start, end - start);
    if (firmware::isEraseDirective(content))
      commands.push_back({line, true});
    if (firmware::isDataRecord(content))
      commands.push_back({line, false});
    start = end + 2;
  }
  return commands;
}

// The status reads decide; setting the mode counts once the adapter has taken it. A failed
// check logs nothing: an adapter that was ready stays connected and polled, but its removal
// goes unlogged. Either way the arrival has the servo reported as plugged in at the next tick.
Outcome adapterCheck(const Point& point, const Baseline& baseline) {
  if (point.code() == device::kCmdAdapterMode && carriedOut(point.fault))
    return baseline.succeeded();
  Outcome outcome = baseline.unchanged();
  outcome.announced = false;
  outcome.present = false;
  return outcome;
}

Outcome plugInTick(const Point& point, const Baseline& baseline) {
  if (point.code() == device::kCmdIdentify) {
    // A refused reply counts as no servo; a failed exchange ends the tick with the flag set.
    Outcome outcome = baseline.unchanged();
    outcome.busy = !answeredNo(point.fault);
    return outcome;
  }
  // The edge's work ends at the failed read; the plug-in line stays and the servo counts as
  // present. Only the legacy block read comes after the name is known.
  Outcome outcome = baseline.after;
  if (point.address() != device::kLegacyBlockAddress)
    outcome.servoName = baseline.before.servoName;
  return outcome;
}

Outcome steadyTick(const Point& point, const Baseline& baseline) {
  Outcome outcome = baseline.unchanged();
  if (answeredNo(point.fault)) {
    outcome.present = false;
    outcome.lines = {"Servo remove!"};
  } else {
    outcome.busy = true;
  }
  return outcome;
}

Outcome read(const Point& point, const Baseline& baseline) {
  if (point.code() == device::kCmdIdentify) {
    Outcome outcome = baseline.failed({"Error 02:Please check connect of module!"});
    outcome.family = ServoFamily::None;
    outcome.servoName.clear();
    return outcome;
  }
  // The family was recognised before the block read failed.
  Outcome outcome = baseline.failed({"Error 03:Can't read parameter!"});
  outcome.family = baseline.after.family;
  return outcome;
}

Outcome write(const Point& point, const Baseline& baseline) {
  if (point.code() == device::kCmdMemoryRead)
    return baseline.failed({"Error 04:Can't read parameter!"});
  if (writeHolds(point.fault))
    return baseline.succeeded();
  // The block as read and encoded stays in the working block.
  Outcome outcome = baseline.failed({"Error 06:Can't write parameter!"});
  outcome.blockAsFaultFree = true;
  return outcome;
}

Outcome writeImage(const Point& point, const Baseline& baseline) {
  if (writeHolds(point.fault))
    return baseline.succeeded();
  // The image's values stay in the working block.
  Outcome outcome = baseline.failed({"High Level Write Mode!", "Error 507:Can't write parameter!"});
  outcome.blockAsFaultFree = true;
  return outcome;
}

Outcome restoreDefaults(const Point&, const Baseline& baseline) {
  return baseline.failed({"Error! Can't set default!"});
}

class UpdateExpectation {
 public:
  explicit UpdateExpectation(std::vector<ProgramCommand> programs)
      : programs_(std::move(programs)) {}

  Outcome operator()(const Point& point, const Baseline& baseline) const {
    const Lines& done = baseline.after.lines;
    const auto version = std::find_if(done.begin(), done.end(), [](const std::string& line) {
      return line.starts_with(kVersionLinePrefix);
    });
    const Ended ended{baseline, Lines(done.begin(), version), switchesAdapter(baseline)};
    Outcome outcome = endsAs(point, baseline, ended, version);
    outcome.bootLoaderEntered = staysEntered(point, baseline);
    return outcome;
  }

 private:
  // A failed update: what the update's own Read wrote comes first, and the name is as that Read
  // left it. An adapter switched for the update stays in that mode.
  struct Ended {
    const Baseline& baseline;
    Lines prelude;
    bool switched;

    Outcome failed(const Lines& lines, bool pollsAgain) const {
      Lines all = prelude;
      all.insert(all.end(), lines.begin(), lines.end());
      Outcome outcome = baseline.failed(all);
      outcome.servoName = baseline.after.servoName;
      outcome.pollOn = pollsAgain;
      outcome.replug = switched;
      return outcome;
    }
  };

  Outcome endsAs(const Point& point, const Baseline& baseline, const Ended& ended,
                 Lines::const_iterator version) const {
    const std::uint8_t code = point.code();
    if (code == device::kCmdAdapterMode &&
        point.command[device::kAddressHighByte] == kModeAfterUpdate) {
      // Its reply is not looked at; an adapter that did not take it passes no servo command.
      Outcome outcome = baseline.succeeded();
      outcome.replug = !carriedOut(point.fault);
      return outcome;
    }
    if (code == device::kCmdAdapterMode || code == device::kCmdIdentify)
      return beforeEntering(point, baseline, ended, version);
    if (code == device::kBootCmdEnter)
      return ended.failed({"Boot Version:ERROR!"}, true);
    if (code == device::kBootCmdChallenge)
      return ended.failed({*version, "Error Update-01 please check connect."}, true);
    if (code == device::kBootCmdProgram)
      return programRefused(point, baseline, ended, *version);
    return baseline.succeeded();  // the leave command's reply is not looked at
  }

  // Every run that entered the boot loader tells it to leave; only a leave command the adapter
  // did not pass on, or an adapter gone since the enter, leaves it entered.
  static bool staysEntered(const Point& point, const Baseline& baseline) {
    if (point.fault == Fault::Removal)
      return point.exchange > indexOf(baseline, device::kBootCmdEnter);
    return point.code() == device::kBootCmdLeave && !carriedOut(point.fault);
  }

  static std::size_t indexOf(const Baseline& baseline, std::uint8_t code) {
    const auto found =
        std::find_if(baseline.commands.begin(), baseline.commands.end(),
                     [code](const auto& command) { return command[device::kCommandByte] == code; });
    return static_cast<std::size_t>(found - baseline.commands.begin());
  }

  static bool switchesAdapter(const Baseline& baseline) {
    return std::any_of(baseline.commands.begin(), baseline.commands.end(), [](const auto& c) {
      return c[device::kCommandByte] == device::kCmdAdapterMode &&
             c[device::kAddressHighByte] != kModeAfterUpdate;
    });
  }

  // The mode switch and the Read after it: their outcomes are not looked at.
  static Outcome beforeEntering(const Point& point, const Baseline& baseline, const Ended& ended,
                                Lines::const_iterator version) {
    if (point.fault == Fault::Removal)
      return ended.failed({"Boot Version:ERROR!"}, true);
    if (point.code() != device::kCmdAdapterMode || carriedOut(point.fault))
      return baseline.succeeded();
    // The adapter stayed ready, so Read recognises the servo and no question is asked.
    Outcome outcome = baseline.succeeded();
    outcome.lines = {"Success read parameter!"};
    outcome.lines.insert(outcome.lines.end(), version, baseline.after.lines.cend());
    outcome.servoName = baseline.before.servoName;
    return outcome;
  }

  Outcome programRefused(const Point& point, const Baseline& baseline, const Ended& ended,
                         const std::string& versionLine) const {
    const ProgramCommand& program =
        programs_.at(point.exchange - indexOf(baseline, device::kBootCmdProgram));
    Lines lines{versionLine, baseline.lastLineAt[point.exchange]};
    if (program.erase) {
      lines.push_back("Error Update-02 Erase error.");
    } else {
      lines.push_back("Error Update-02 Write error.");
      lines.push_back("-->0x00 at " + std::to_string(program.line) + " line");
    }
    lines.push_back("Error Update,please check connect.");
    return ended.failed(lines, false);
  }

  std::vector<ProgramCommand> programs_;
};

void toggleInversion(MatrixRig& rig, ServoFamily family) {
  form::CheckBox& box = family == ServoFamily::Type4 ? rig.core.editor.reducedInversionBox
                                                     : rig.core.editor.inversionBox;
  box.setChecked(!box.checked());
}

void withShift(MatrixRig& rig, form::Button& button) {
  rig.host.shift = true;
  button.click();
  rig.host.shift = false;
}

void choose(std::deque<std::optional<form::FileChoice>>& answers, const std::filesystem::path& path,
            int filterIndex) {
  answers = {form::FileChoice{path.string(), filterIndex}};
}

ServoFamily recognisedByThePoll(ServoFamily family) {
  return family == ServoFamily::Type2 ? ServoFamily::None : family;
}

Operation adapterCheckOperation(std::uint8_t mode) {
  return {"adapter check, adapter in mode " + std::to_string(mode),
          [](MatrixRig& rig) { rig.insertServo(ServoFamily::Type3); },
          [mode](MatrixRig& rig) {
            rig.sim.unplugAdapter();
            rig.sim.adapter().setMode(mode);
          },
          [](MatrixRig& rig) { rig.plugAdapter(); },
          adapterCheck,
          ServoFamily::Type3,
          "Adapter plug-in!"};
}

Operation adapterCheckAgainOperation() {
  return {"adapter check again, as a second adapter arrives",
          [](MatrixRig& rig) { rig.attach(ServoFamily::Type3); },
          [](MatrixRig& rig) { rig.sim.unplugSecondAdapter(); },
          [](MatrixRig& rig) { rig.sim.plugSecondAdapter(); },
          adapterCheck,
          ServoFamily::Type3,
          "Adapter plug-in!"};
}

Operation plugInTickOperation(ServoFamily family) {
  return {"poll tick with the plug-in edge, " + shown(family),
          [family](MatrixRig& rig) { rig.insertServo(family); },
          [family](MatrixRig& rig) {
            rig.replugAdapter();
            // A legacy servo answers only the probe that every other tick sends.
            if (family == ServoFamily::Legacy && rig.core.state.probePhase == 0)
              rig.tick();
          },
          [](MatrixRig& rig) { rig.tick(); },
          plugInTick,
          family,
          "Servo plug-in!"};
}

Operation readOperation(ServoFamily family) {
  return {"Read, " + shown(family),
          [family](MatrixRig& rig) { rig.attach(family); },
          {},
          [](MatrixRig& rig) { rig.core.form.readButton.click(); },
          read,
          recognisedByThePoll(family),
          family == ServoFamily::Type2 ? nullptr : "Success read parameter!"};
}

Operation writeOperation(ServoFamily family) {
  return {"Write, " + shown(family),
          [family](MatrixRig& rig) {
            rig.attach(family);
            toggleInversion(rig, family);
          },
          [family](MatrixRig& rig) {
            // Only Read recognises a type-2 servo, and the poll forgets it again.
            if (family == ServoFamily::Type2)
              rig.core.form.readButton.click();
          },
          [](MatrixRig& rig) { rig.core.form.writeButton.click(); },
          write,
          recognisedByThePoll(family),
          "Success write parameter!"};
}

Operation shiftReadOperation(ServoFamily family) {
  return {"Shift-held Read, " + shown(family),
          [family](MatrixRig& rig) { rig.attach(family); },
          [](MatrixRig& rig) { choose(rig.host.saveAnswers, rig.files / kExportFile, 2); },
          [](MatrixRig& rig) { withShift(rig, rig.core.form.readButton); },
          read,
          family,
          "High Level Read Mode!"};
}

Operation shiftWriteOperation(ServoFamily family) {
  return {"Shift-held Write, " + shown(family),
          [family](MatrixRig& rig) {
            rig.attach(family);
            choose(rig.host.saveAnswers, rig.files / kImageFile, 2);
            withShift(rig, rig.core.form.readButton);
            // The servo has changed since, at both ends of what the image holds.
            const std::size_t values = family == ServoFamily::Legacy
                                           ? params::legacy::kFramedBlockBytes
                                           : params::type3::kBlockBytes;
            rig.servo().parameterBlock()[0] ^= 0x5A;
            rig.servo().parameterBlock()[values - 1] ^= 0x5A;
          },
          [](MatrixRig& rig) { choose(rig.host.openAnswers, rig.files / kImageFile, 3); },
          [](MatrixRig& rig) { withShift(rig, rig.core.form.writeButton); },
          writeImage,
          family,
          "Success write parameter!"};
}

Operation defaultOperation() {
  return {"Default, type3",
          [](MatrixRig& rig) {
            rig.attach(ServoFamily::Type3);
            rig.servo().parameterBlock()[4] = 100;
          },
          {},
          [](MatrixRig& rig) { rig.core.form.defaultButton.click(); },
          restoreDefaults,
          ServoFamily::Type3,
          "Success to default!"};
}

void choosePackage(MatrixRig& rig) {
  choose(rig.host.openAnswers, rig.files / kPackageFile, 2);
}

void pressUpdate(MatrixRig& rig) {
  rig.core.form.firmwareButton.click();
}

// An adapter that needs no mode switch: the update goes straight to the boot loader, also when
// the family is forgotten.
Operation updateOperation() {
  return {"firmware update",
          [](MatrixRig& rig) {
            rig.sim.adapter().setProductName("USB Servo Programmer V2.0");
            rig.attach(ServoFamily::Type3);
          },
          choosePackage,
          pressUpdate,
          UpdateExpectation(programCommands(packageText())),
          ServoFamily::Type3,
          "Success Update!"};
}

// Right after an update the family is forgotten: an adapter of the switching kind then goes to
// the update mode for the next update, which runs Read first and asks before it programs.
Operation switchingUpdateOperation() {
  return {"firmware update switching the adapter",
          [](MatrixRig& rig) {
            rig.attach(ServoFamily::Type3);
            rig.host.confirmAnswer = true;
          },
          [](MatrixRig& rig) {
            choosePackage(rig);
            pressUpdate(rig);
            choosePackage(rig);
          },
          pressUpdate,
          UpdateExpectation(programCommands(packageText())),
          ServoFamily::Type3,
          "Success Update!"};
}

std::vector<Operation> operations() {
  std::vector<Operation> all{adapterCheckOperation(1), adapterCheckOperation(0),
                             adapterCheckAgainOperation()};
  for (const ServoFamily family : {ServoFamily::Type3, ServoFamily::Type4, ServoFamily::Legacy})
    all.push_back(plugInTickOperation(family));
  all.push_back({"poll tick, servo present",
                 [](MatrixRig& rig) { rig.attach(ServoFamily::Type3); },
                 {},
                 [](MatrixRig& rig) { rig.tick(); },
                 steadyTick,
                 ServoFamily::Type3,
                 nullptr});
  for (const ServoFamily family :
       {ServoFamily::Type3, ServoFamily::Type4, ServoFamily::Type2, ServoFamily::Legacy}) {
    all.push_back(readOperation(family));
    all.push_back(writeOperation(family));
  }
  all.push_back(defaultOperation());
  for (const ServoFamily family : {ServoFamily::Type3, ServoFamily::Legacy}) {
    all.push_back(shiftReadOperation(family));
    all.push_back(shiftWriteOperation(family));
  }
  all.push_back(updateOperation());
  all.push_back(switchingUpdateOperation());
  return all;
}

// A servo whose update was cut off is updated again; it has no name to check the package
// against when its firmware is gone, so the user is asked and answers yes.
std::vector<Recovery> recoveries() {
  const auto updateAgain = [](const char* adapterName) {
    return [adapterName](MatrixRig& rig) {
      rig.sim.adapter().setProductName(adapterName);
      rig.host.confirmAnswer = true;
      choosePackage(rig);
      pressUpdate(rig);
    };
  };
  return {{"firmware update", ServoFamily::Type3, updateAgain("USB Servo Programmer V2.0"),
           "Success Update!"},
          {"firmware update switching the adapter", ServoFamily::Type3,
           updateAgain("USB Servo Programmer V1.2"), "Success Update!"}};
}

TEST(FaultMatrix, EveryFaultAtEveryExchangeEndsAsItShouldAndTheWindowWorksOnAfter) {
  const fileio::TemporaryFolder files;
  writePackage(files);

  const MatrixResult result = runMatrix(operations(), recoveries(), files);

  std::cout << "fault matrix: " << result.points - result.failures.size() << " of " << result.points
            << " points held\n";
  for (const std::string& failure : result.failures)
    std::cout << "  " << failure << "\n";
  for (const std::string& fault : result.baselineFaults)
    ADD_FAILURE() << fault;
  EXPECT_TRUE(result.failures.empty());
}

}  // namespace
}  // namespace servotune::testing::faults
