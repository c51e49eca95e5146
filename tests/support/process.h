#pragma once

// Runs one of our programs as its own process, as a user or a script does, and collects its
// exit status and output.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace servotune::testing {

struct ProcessRun {
  std::vector<std::string> arguments;
  std::filesystem::path workingFolder = ".";
  std::vector<std::string> unsetVariables;
  std::optional<rlim_t> fileSizeLimit;  // bytes any file may grow to: a full disk
  unsigned timeoutS = 30;               // then the process is killed: a hang fails, not blocks
  std::string interruptWhenOutputHas;   // once stdout holds this, the process gets a Ctrl-C
};

struct ProcessResult {
  int exitCode = -1;  // -1 when a signal ended the process
  std::string out;
  std::string err;
};

// Between fork and exec: system calls only, nothing that allocates.
[[noreturn]] inline void execChild(const std::string& program, const ProcessRun& run,
                                   std::vector<char*>& argv, int outFd, int errFd) {
  ::dup2(outFd, STDOUT_FILENO);
  ::dup2(errFd, STDERR_FILENO);
  if (::chdir(run.workingFolder.c_str()) != 0)
    ::_exit(127);
  for (const std::string& name : run.unsetVariables)
    ::unsetenv(name.c_str());
  if (run.fileSizeLimit) {
    // The program must keep the limit from killing it by itself.
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{*run.fileSizeLimit, *run.fileSizeLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ::alarm(run.timeoutS);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

inline ProcessResult runProcess(const std::string& program, const ProcessRun& run) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), run.arguments.begin(), run.arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  int outPipe[2];
  int errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
    return {};
  const pid_t child = ::fork();
  if (child == 0)
    execChild(program, run, argv, outPipe[1], errPipe[1]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);

  ProcessResult result;
  std::pair<int, std::string*> streams[] = {{outPipe[0], &result.out}, {errPipe[0], &result.err}};
  int open = 2;
  bool interrupted = false;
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
        if (!interrupted && !run.interruptWhenOutputHas.empty() &&
            result.out.find(run.interruptWhenOutputHas) != std::string::npos) {
          ::kill(child, SIGINT);
          interrupted = true;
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
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace servotune::testing
