/*
 * Runs a program as a child through fork and execv, with stdout on a pipe and stderr on a pipe or
 * a pseudo-terminal. The test reads both with poll until each ends, appending to the result. On
 * the way it may run the test's action, send the chosen signal, or close stdout's reading end once
 * the output holds a given text, each at most once. execChild sets the child's folder, limits and
 * timeout alarm before exec, and waitpid then gives the exit code or ending signal.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "tests/support/process.h"

namespace servotune::testing {

// The signals themselves, sent with kill.
const int kCtrlC = SIGINT;
const int kQuitKey = SIGQUIT;
const int kTerminalClosed = SIGHUP;
const int kKill = SIGKILL;

namespace {

// Between fork and exec: system calls only, nothing that allocates.
[[noreturn]] void execChild(const std::string& program, const ProcessRun& run,
                            std::vector<char*>& argv, int outFd, int errFd) {
  // Exits with 127, as after a failed execv, so a failed start shows as that status.
  if (::chdir(run.workingFolder.c_str()) != 0)
    ::_exit(127);
  // The pipe's write end is O_CLOEXEC and closes at exec, so with an output file the test's stdout
  // reader sees end of file.
  if (!run.outputFile.empty())
    outFd = ::open(run.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(outFd, STDOUT_FILENO);
  ::dup2(errFd, STDERR_FILENO);
  // Closed after dup2, so the program starts without these descriptors.
  for (const int descriptor : run.closedDescriptors)
    ::close(descriptor);
  // The stop signals come as they would from a shell, whatever the test's process blocks.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const std::string& name : run.unsetVariables)
    ::unsetenv(name.c_str());
  if (run.fileSizeLimit) {
    // The program must keep the limit from killing it by itself.
    ::signal(SIGXFSZ, SIG_DFL);
    const auto bytes = static_cast<rlim_t>(*run.fileSizeLimit);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // A program that a test ends with SIGQUIT leaves no core file behind.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  ::alarm(run.timeoutS);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// stderr's two ends: a pipe, or a pseudo-terminal's master and its terminal.
bool openErrors(const ProcessRun& run, int ends[2]) {
  if (!run.errorsOnTerminal)
    return ::pipe2(ends, O_CLOEXEC) == 0;
  // The master end stays with the test for reading; the terminal end becomes the child's stderr.
  ends[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (ends[0] < 0 || ::grantpt(ends[0]) != 0 || ::unlockpt(ends[0]) != 0)
    return false;
  // O_NOCTTY keeps the terminal from becoming the test's controlling terminal.
  ends[1] = ::open(::ptsname(ends[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
  return ends[1] >= 0;
}

}  // namespace

ProcessResult runProcess(const std::string& program, const ProcessRun& run) {
  // argv points into words, which must live until execv; the program's path is also argv[0].
  std::vector<std::string> words = {program};
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  int outPipe[2];
  int errPipe[2];
  // A failed setup gives a result with exitCode -1.
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || !openErrors(run, errPipe))
    return {};
  // Closed before fork, so no process holds the reading end and the child's writes to stdout meet
  // a broken pipe.
  if (run.outputReaderGone)
    ::close(outPipe[0]);
  const pid_t child = ::fork();
  if (child == 0)
    execChild(program, run, argv, outPipe[1], errPipe[1]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);

  ProcessResult result;
  std::pair<int, std::string*> streams[] = {{run.outputReaderGone ? -1 : outPipe[0], &result.out},
                                            {errPipe[0], &result.err}};
  // open counts streams still read; the loop ends when none is left.
  int open = run.outputReaderGone ? 1 : 2;
  bool interrupted = false;
  bool acted = false;
  // Empty text never matches, so a trigger left empty never fires.
  const auto outputHas = [&result](const std::string& text) {
    return !text.empty() && (result.out.find(text) != std::string::npos ||
                             result.err.find(text) != std::string::npos);
  };
  while (open > 0) {
    pollfd watched[2] = {{streams[0].first, POLLIN, 0}, {streams[1].first, POLLIN, 0}};
    ::poll(watched, 2, -1);
    for (int i = 0; i < 2; ++i) {
      if (streams[i].first < 0 || watched[i].revents == 0)
        continue;
      char buffer[4096];
      const ssize_t got = ::read(streams[i].first, buffer, sizeof buffer);
      if (got > 0) {
        streams[i].second->append(buffer, static_cast<std::size_t>(got));
        if (!acted && outputHas(run.actWhenOutputHas)) {
          acted = true;
          run.action(static_cast<ProcessId>(child));
        }
        if (!interrupted && outputHas(run.interruptWhenOutputHas)) {
          ::kill(child, run.interruptSignal);
          interrupted = true;
        }
        // Closing stdout's reading end makes the child's later writes to it fail; that stream no
        // longer counts.
        if (streams[0].first >= 0 && outputHas(run.closeOutputWhenItHas)) {
          ::close(streams[0].first);
          streams[0].first = -1;
          --open;
        }
      } else {
        ::close(streams[i].first);
        streams[i].first = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // exitCode is -1 and signal set when a signal ended the child; otherwise signal is 0.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return result;
}

bool endedBy(const ProcessResult& result, int sent) {
  return result.signal == sent;
}

bool stillRunning(ProcessId process) {
  siginfo_t info{};
  // WNOWAIT leaves an ended child unreaped; si_pid stays 0 from the zeroed info when no state
  // change is waiting, that is while it runs.
  return ::waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

}  // namespace servotune::testing
