/*
 * Wraps an adapter session for one command. The constructor hooks a LogPrinter to the form's log
 * and update progress, then starts the adapter. attach says on stderr why no adapter could be
 * used. attachServo also waits for a servo but succeeds on attachment alone, which leaves each
 * command to check what was identified.
 */
#include "cli/session.h"

#include <iostream>

#include "cli/event_wait.h"
#include "cli/terminal.h"
#include "core/printable_text.h"

namespace servotune::cli {

namespace {

// Why the adapter could not be used, for a person at the terminal; nothing when another program
// holds it, which the log has said.
void tellNoAdapter(const core::Attachment& attachment, const std::string& chosen) {
  using Result = core::Attachment::Result;
  switch (attachment.result) {
    case Result::Attached:
    case Result::InUse:
      return;
    case Result::SerialShared:
      std::cerr << attachment.sharingSerial << " adapters have the serial number "
                << core::printableText(chosen)
                << "; choose one by its path (servotune-cli list).\n";
      return;
    case Result::NotAnswering:
      std::cerr << "The servo programming adapter " << core::printableText(attachment.adapter)
                << " does not answer; unplug it and plug it in again.\n";
      return;
    case Result::NotFound:
      break;
  }
  // Reached only for NotFound; it names the adapter ids looked for and, when --adapter was given,
  // the path or serial number asked for.
  std::cerr << "No servo programming adapter found (" << attachment.adapterIds;
  if (!chosen.empty())
    std::cerr << ", path or serial number " << core::printableText(chosen);
  std::cerr << ").\n"
            << "Plug it in; if it is plugged in, install the udev rule 70-servotune.rules "
               "(see the README) so that your user may open it.\n";
}

}  // namespace

bool operationAvailable(const form::Button& button) {
  if (button.enabled())
    return true;
  std::cerr << "\"" << button.caption() << "\" is not available for this servo.\n";
  return false;
}

Session::Session(const GlobalOptions& options, std::ostream& logStream)
    : Session(options, logStream, systemClock_) {}

Session::Session(const GlobalOptions& options, std::ostream& logStream, device::Clock& clock)
    : chosenAdapter_(options.adapter), adapter_(options, clock, host_, waitForReadable) {
  core::Core& core = adapter_.core();
  printer_ = std::make_unique<LogPrinter>(core.form.log, core.form.updateProgress, logStream,
                                          writesToTerminal(logStream));
  // The printer is built before the subscriptions, since each change calls it through this. start
  // comes last, so log lines written while starting are printed too.
  core.form.log.subscribe([this] { printer_->logChanged(); });
  core.form.updateProgress.subscribe([this] { printer_->progressChanged(); });
  adapter_.start();
}

bool Session::attach() {
  const core::Attachment attachment = adapter_.attach();
  tellNoAdapter(attachment, chosenAdapter_);
  return static_cast<bool>(attachment);
}

bool Session::attachServo() {
  if (!attach())
    return false;
  // The wait's result is ignored: the command goes on even when no servo is identified.
  waitForServo();
  return true;
}

}  // namespace servotune::cli
