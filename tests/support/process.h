#pragma once

// Runs one of our programs as its own process, as a user or a script does, and collects its
// exit status and output. Each platform starts and stops it its own way.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace servotune::testing {

// A process's id, as the platform numbers processes.
using ProcessId = std::int64_t;

// What a test may send a process, as the platform sends it. On Linux the signals themselves; on
// Windows the console's events and TerminateProcess.
extern const int kCtrlC;           // SIGINT; Ctrl+C
extern const int kQuitKey;         // SIGQUIT (Ctrl-\); Ctrl+Break
extern const int kTerminalClosed;  // SIGHUP; the console closed
extern const int kKill;            // SIGKILL; TerminateProcess

struct ProcessRun {
  std::vector<std::string> arguments;
  std::filesystem::path workingFolder = ".";
  std::vector<std::string> unsetVariables;
  // Bytes any file may grow to, a full disk: Linux only (RLIMIT_FSIZE), Windows has no such limit.
  std::optional<std::uint64_t> fileSizeLimit;
  unsigned timeoutS = 30;              // then the process is killed: a hang fails, not blocks
  std::string interruptWhenOutputHas;  // once stdout or stderr holds this, the process gets
  int interruptSignal = kCtrlC;        // this
  // Once stdout or stderr holds this, the reading end of stdout is closed: a broken pipe.
  std::string closeOutputWhenItHas;
  bool outputReaderGone = false;  // stdout is a pipe whose reader left before the program began
  // Once stdout or stderr holds this, action runs, given the process's id.
  std::string actWhenOutputHas;
  std::function<void(ProcessId)> action;
  std::vector<int> closedDescriptors;  // started without these (of 0, 1 and 2)
  std::string outputFile;              // stdout goes to this file instead of the pipe
  // stderr is a terminal (a pseudo-terminal's): Linux only.
  bool errorsOnTerminal = false;
};

struct ProcessResult {
  int exitCode = -1;  // -1 when a signal ended the process
  int signal = 0;     // the signal that ended it (Linux)
  std::string out;
  std::string err;
};

ProcessResult runProcess(const std::string& program, const ProcessRun& run);

// Whether the process ended as a program ends on what was sent (kCtrlC, ...): by that signal on
// Linux; on Windows with the status its console events end a program with, or TerminateProcess's.
bool endedBy(const ProcessResult& result, int sent);

// Whether the process is still running, without reaping it.
bool stillRunning(ProcessId process);

}  // namespace servotune::testing
