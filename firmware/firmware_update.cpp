/*
 * Runs a firmware update as one sequence. Polling stops, the boot loader is entered and its
 * version checked, and a package is read. A challenge then yields the mask, the header is checked,
 * and each package step is erased and written before complete resumes polling. Refusals before
 * programming end through endWith; a cancelled dialog and programming failures end through abort.
 */
#include "firmware/firmware_update.h"

#include <cstdio>
#include <string>

#include "fileio/utf8_path.h"
#include "files/dialog_filters.h"
#include "firmware/header_check.h"
#include "firmware/payloads.h"

namespace servotune::firmware {

namespace {

constexpr std::uint8_t kAdapterModeForUpdate = 0;
constexpr std::uint8_t kAdapterModeAfterUpdate = 1;
// Adapters with this in their product name need the update mode while no servo is known.
constexpr const char* kModeSwitchingAdapter = "1.2";

std::string rejectedRecord(std::uint8_t reply, std::size_t line) {
  char text[64];
  std::snprintf(text, sizeof text, "-->0x%.2x at %zu line", reply, line);
  return text;
}

// Shows the progress bar while it lives.
class ProgressShown {
 public:
  explicit ProgressShown(form::ProgressBar& bar) : bar_(bar) {
    bar_.setPercent(0);
    bar_.setVisible(true);
  }
  ~ProgressShown() { bar_.setVisible(false); }
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;

 private:
  form::ProgressBar& bar_;
};

}  // namespace

FirmwareUpdate::FirmwareUpdate(const Parts& parts)
    : state_(parts.state),
      form_(parts.form),
      host_(parts.host),
      parameters_(parts.parameters),
      cipher_(parts.cipher),
      key_(parts.key),
      random_(parts.random),
      boot_(parts.state, parts.transport, parts.clock) {}

form::Outcome FirmwareUpdate::run(const form::GivenFile& package) {
  form_.pollTimer.setEnabled(false);
  if (!state_.adapterConnected || state_.busy)
    return form::failWith(form_.log, "Error :Please check connect of module!");
  const bool adapterSwitched = switchAdapterForUpdate();
  const auto entered = boot_.enter();
  // The first reply byte must be the version mark. The version text is the first kBootVersionBytes
  // bytes, and the two bytes after it are the boot identity the package must match.
  if (!entered || (*entered)[0] != device::kBootVersionMark)
    return endWith("Boot Version:ERROR!");
  const std::string version(entered->begin(), entered->begin() + device::kBootVersionBytes);
  const EraseBytes bootIdentity{(*entered)[device::kBootVersionBytes],
                                (*entered)[device::kBootVersionBytes + 1]};
  form_.log.append("Boot Version:" + version);
  // A version text whose second character is '0' and fourth is '2', as in "v0.2", is refused as
  // too old.
  if (version[1] == '0' && version[3] == '2')
    return endWith("Boot Version is too old, Can't update.Please use v1.1 software to update.");
  const auto path = form::fileToOpen(host_, package, files::kOpenDialogFilter, kPackageFilterIndex);
  if (!path)
    return form::Outcome::cancelled(abort());
  const PackageReading reading = readPackage(fileio::pathFromUtf8(*path), cipher_, key_);
  if (!reading.package)
    return endWith(reading.refusal);
  BootPayload mask{};
  if (!challenge(mask))
    return endWith("Error Update-01 please check connect.");
  const HeaderCheck check = checkPackageHeader(
      *reading.package, bootIdentity, state_.servoName, state_.family,
      [this](const std::string& question) { return host_.confirm(question, kQuestionOffset); });
  if (!check.accepted)
    return endWith(check.refusal);
  if (!program(*reading.package, mask))
    return form::Outcome::failed(abort());
  complete(adapterSwitched);
  return form::Outcome::success();
}

// While no servo is known, an adapter of this kind goes to mode 0 for the update, and Read runs
// once more to learn what the servo is.
bool FirmwareUpdate::switchAdapterForUpdate() {
  // The switch happens only when no family is known, an adapter object exists and its product name
  // contains kModeSwitchingAdapter. The result later tells complete to set mode 1 again.
  if (state_.family != device::ServoFamily::None || !state_.adapter ||
      state_.adapter->productName().find(kModeSwitchingAdapter) == std::string::npos)
    return false;
  boot_.setAdapterMode(kAdapterModeForUpdate);
  // Read runs as its button does, in service mode while Shift is held.
  parameters_.read(host_.shiftHeld());
  return true;
}

bool FirmwareUpdate::challenge(BootPayload& mask) {
  const BootPayload challenge = challengePayload(random_);
  BootPayload response{};
  if (!boot_.command(device::kBootCmdChallenge, challenge, response))
    return false;
  // The mask is the challenge XOR the response, byte by byte: challenge 0x5A and response 0x0F
  // give 0x55. Every erase and write payload is masked with it.
  for (std::size_t i = 0; i < mask.size(); ++i)
    mask[i] = challenge[i] ^ response[i];
  return true;
}

bool FirmwareUpdate::program(const Package& package, const BootPayload& mask) {
  form_.log.append("Update....Don't Remove device!");
  const ProgressShown shown(form_.updateProgress);
  const std::size_t lines = package.lineCount;
  auto step = package.steps.begin();
  // Every package line is walked, and step advances only when it reaches its own line, so steps
  // must be in line order. A line without a step only moves the progress. A step may erase, write,
  // or both, erasing first.
  for (std::size_t j = 0; j < lines; ++j) {
    if (step != package.steps.end() && step->line == j) {
      if (step->erase && !erase(*step->erase, mask))
        return false;
      if (step->recordPairs > 0 && !writeRecord(package.record(*step), j, mask))
        return false;
      ++step;
    }
    showProgress(j, lines);
  }
  return true;
}

bool FirmwareUpdate::erase(const EraseBytes& bytes, const BootPayload& mask) {
  std::uint8_t reply = 0;
  // Erasing uses the program command with an erase payload and the longer erase timeout. It
  // succeeds only when the single reply byte equals kBootEraseDone.
  if (boot_.command(device::kBootCmdProgram, masked(erasePayload(bytes, random_), mask),
                    {&reply, 1}, device::kBootEraseReplyTimeoutMs) &&
      reply == device::kBootEraseDone)
    return true;
  form_.log.append("Error Update-02 Erase error.");
  return false;
}

bool FirmwareUpdate::writeRecord(std::span<const std::uint8_t> pairs, std::size_t line,
                                 const BootPayload& mask) {
  const RecordPayload record = recordPayload(pairs, random_);
  std::uint8_t reply = 0;
  // The boot loader answers a record with one byte that must equal the checksum recordPayload
  // computed.
  if (boot_.command(device::kBootCmdProgram, masked(record.payload, mask), {&reply, 1}) &&
      reply == record.checksum)
    return true;
  form_.log.append("Error Update-02 Write error.");
  form_.log.append(rejectedRecord(reply, line));
  return false;
}

// The log and the bar tell their observers only when the percent has changed.
void FirmwareUpdate::showProgress(std::size_t line, std::size_t lines) {
  // The percent comes from the line index, so with 200 lines the last line shows 199*100/200 = 99%
  // before the bar is hidden.
  const auto percent = static_cast<int>(line * 100 / lines);
  form_.log.replaceLast(std::to_string(percent) + "%");
  form_.updateProgress.setPercent(percent);
}

void FirmwareUpdate::complete(bool adapterSwitched) {
  if (adapterSwitched)
    boot_.setAdapterMode(kAdapterModeAfterUpdate);
  boot_.leave();
  // The next tick meets the servo as newly plugged in and reads its information anew.
  state_.busy = false;
  state_.servoPresent = false;
  state_.previousPresence = false;
  state_.family = device::ServoFamily::None;
  form_.pollTimer.setEnabled(true);
  form_.log.append("Success Update!");
}

form::Outcome FirmwareUpdate::endWith(const std::string& line) {
  boot_.leave();
  form_.pollTimer.setEnabled(true);
  // An empty line, as a header without the marker gives, fails without logging.
  if (line.empty())
    return form::Outcome::failed({});
  return form::failWith(form_.log, line);
}

form::Failure FirmwareUpdate::abort() {
  boot_.leave();
  constexpr const char* kAborted = "Error Update,please check connect.";
  form_.log.append(kAborted);
  return form::Failure::logged(kAborted);
}

}  // namespace servotune::firmware
