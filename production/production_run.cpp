/*
 * Runs the bench loop over one core: each pass clears the information labels, waits for a servo,
 * reads its name, date and firmware from the labels, writes the profile through the core's own
 * plan, write and verify steps, reports and logs the record, then waits for the servo to leave.
 * Every result string other than verified or written counts as failed. The summary lives in the
 * run and is returned once a stop is requested or a row cannot be appended.
 */
#include "production/production_run.h"

#include <algorithm>

#include "device/adapter_link.h"

namespace servotune::production {

namespace {

constexpr const char* kVerified = "verified";
constexpr const char* kWritten = "written";

// The label's text after its prefix ("Servo Name: "), without the blanks that pad a name.
std::string labelValue(const form::Label& label) {
  const std::string& text = label.text();
  const std::size_t colon = text.find(": ");
  std::string value = colon == std::string::npos ? std::string() : text.substr(colon + 2);
  // 'Servo Name: AB  ' gives 'AB'; a label without ': ' or with only blanks after it gives an
  // empty value.
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

std::string joined(const std::vector<std::string>& names, const char* separator) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : separator) + name;
  return text;
}

}  // namespace

ProductionRun::ProductionRun(core::Core& core, const Profile& profile, bool verify,
                             ProductionLog* log)
    : core_(core), profile_(profile), verify_(verify), log_(log) {}

ProductionSummary ProductionRun::run(const ProductionBench& bench) {
  const device::ProgramState& state = core_.state;
  for (;;) {
    // A unit whose information cannot be read must not show the one before it.
    device::resetServoInformation(core_.form);
    if (!tickUntil(bench, [&state] { return state.servoPresent; }))
      break;
    const UnitRecord record = produceUnit(bench);
    if (bench.unitDone)
      bench.unitDone(summary_.units, record);
    // A failed append keeps its reason in the summary and ends the run before waiting for removal.
    if (log_ != nullptr && !log_->append(record, summary_.logError))
      break;
    // Waiting for absence and an idle core keeps one servo from being produced twice.
    if (!tickUntil(bench, [&state] { return !state.servoPresent && !state.busy; }))
      break;
  }
  return summary_;
}

bool ProductionRun::tickUntil(const ProductionBench& bench,
                              const std::function<bool()>& condition) {
  // The stop is checked before the tick, so an already requested stop runs no tick.
  while (!bench.stopRequested()) {
    core_.form.pollTimer.fire();
    if (condition())
      return true;
    bench.pause();
  }
  return false;
}

UnitRecord ProductionRun::produceUnit(const ProductionBench& bench) {
  // Counted first, so refused units are numbered too and unitDone sees 1 for the first.
  ++summary_.units;
  form::MainForm& form = core_.form;
  const form::InformationLabels labels =
      form.informationLabels(form.parameterPages.activePage() == &form.reducedPage);
  UnitRecord record{bench.now(),
                    labelValue(labels.name),
                    labelValue(labels.manufacture),
                    labelValue(labels.firmware),
                    {},
                    {}};
  if (core_.state.family != profile_.family) {
    record.result = "other family: " + std::string(device::familyName(core_.state.family));
  } else {
    record.result = writeProfile(record);
  }
  if (record.result != kVerified && record.result != kWritten)
    ++summary_.failed;
  return record;
}

// Shows the profile in the editor as Open does, then writes it as Write does: the servo keeps
// every byte that the editor does not own.
std::string ProductionRun::writeProfile(UnitRecord& record) {
  const device::ServoFamily family = core_.state.family;
  // The editor sees the profile as Open would show it before the write plans its changes.
  std::copy(profile_.block.begin(), profile_.block.end(), core_.state.workingBlock.begin());
  core_.codec.decode(family, core_.state.workingBlock);

  const std::optional<params::BlockChanges> changes = core_.plannedWriteChanges();
  if (!changes)
    return "read failed";
  record.differed = params::changedNames(*changes);
  if (!core_.write().succeeded())
    return "write failed";
  if (!verify_)
    return kWritten;
  const params::Verification verification = core_.verifyWrite();
  if (!verification.readBack)
    return "verify failed: not read back";
  if (!verification.differing.empty())
    return "verify failed: " + joined(verification.differing, ";");
  return kVerified;
}

}  // namespace servotune::production
