#pragma once

// The window's buttons clicked from the command line, and whether their action went through.

#include <string>

#include "cli/cli_host.h"
#include "cli/session.h"
#include "core/core.h"
#include "form/controls.h"

namespace servotune::cli {

// A log line that reports a failure.
bool isErrorLine(const std::string& line);

// Whether an error line logged on the way fails the action. The firmware update reads the
// servo first and goes on when that read fails; its success line alone tells.
enum class ErrorLines { Fail, Tolerated };

// Clicks a button as the user would and tells whether its action went through: nothing
// refused it, no error line was logged (unless tolerated), no toolkit error was raised and,
// where the action names its success, that line was logged.
bool runAction(core::Core& core, CliHost& host, form::Button& button,
               const std::string& successLine = "", ErrorLines errorLines = ErrorLines::Fail);

// The same with Shift held, as the service mode asks.
bool runWithShift(core::Core& core, CliHost& host, form::Button& button,
                  const std::string& successLine);

// Waits for the adapter and for the poll to identify a servo, as the info command does. A
// servo the poll does not know (type-2) is left to the operation, which identifies it itself
// or logs why it cannot.
bool attachServo(Session& session);

}  // namespace servotune::cli
