#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "cli/stop_signals.h"
#include "core/servo_change.h"
#include "core/signal_actions.h"

namespace servotune::cli {

namespace {

std::atomic<bool> onlyRequestStop{false};
std::atomic<bool> stopSignalled{false};
std::atomic<bool> interruptTold{false};
// Whether a question waits for its answer; it says itself what a stop signal does to it.
std::atomic<bool> questionWaits{false};
// A byte comes through this pipe for each stop signal held, to wake a waiting question.
int heldNotice[2] = {-1, -1};

sigset_t stopSignalSet() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : core::kStopSignals)
    sigaddset(&signals, signal);
  return signals;
}

// Ends the process as the signal's default action does, so that the shell sees 128 + signal.
[[noreturn]] void endWithSignal(int signal) {
  core::setSignalAction(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

// The output of the operation that has just ended is written before the program ends.
[[noreturn]] void releaseHeldSignal(int signal) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  endWithSignal(signal);
}

void tellInterruptHeld() {
  if (interruptTold.exchange(true) || ::isatty(STDERR_FILENO) != 1)
    return;
  // This thread shares stderr with the one that logs: one write, not a stream.
  [[maybe_unused]] const ssize_t written =
      ::write(STDERR_FILENO, kFinishingFirst.data(), kFinishingFirst.size());
}

void takeStopSignal(int signal) {
  if (onlyRequestStop.load()) {
    stopSignalled.store(true);
    return;
  }
  if (!core::holdStopSignal(signal))
    endWithSignal(signal);
  const char notice = 1;
  [[maybe_unused]] const ssize_t written = ::write(heldNotice[1], &notice, 1);
  if ((signal == SIGINT || signal == SIGQUIT) && !questionWaits.load())
    tellInterruptHeld();
}

}  // namespace

void watchStopSignals() {
  const sigset_t signals = stopSignalSet();
  ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  if (::pipe2(heldNotice, O_CLOEXEC | O_NONBLOCK) != 0)
    heldNotice[0] = heldNotice[1] = -1;
  // A reader that goes away is no stop: what can no longer be written is dropped, the command
  // does its work, and the lost output makes its exit status 1 (finishStandardOutput).
  core::setSignalAction(SIGPIPE, SIG_IGN);
  core::setHeldSignalRelease(releaseHeldSignal);
  std::thread([signals] {
    for (;;) {
      int signal = 0;
      if (::sigwait(&signals, &signal) == 0)
        takeStopSignal(signal);
    }
  }).detach();
}

void requestStopOnSignal() {
  onlyRequestStop.store(true);
}

bool stopRequested() {
  return stopSignalled.load();
}

PendingQuestion::PendingQuestion() {
  questionWaits.store(true);
}

PendingQuestion::~PendingQuestion() {
  questionWaits.store(false);
}

std::optional<std::string> PendingQuestion::readLine() {
  // On a terminal, standard input becomes readable once a whole line was typed.
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {heldNotice[0], POLLIN, 0}};
  while (::poll(watched, 2, -1) < 0 && errno == EINTR) {
  }
  if (watched[1].revents != 0)
    return std::nullopt;
  std::string line;
  std::getline(std::cin, line);
  return line;
}

}  // namespace servotune::cli
