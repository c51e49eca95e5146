/*
 * Turns stop signals into calls on the window's thread through a pipe. The handler writes each
 * signal's number as one byte; a notifier on the read end calls readSignals, which drains the pipe
 * and calls stopSignal_ for each byte. The destructor restores the default actions before closing
 * the pipe.
 */
#include "app/signal_pipe.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <stdexcept>

#include "core/signal_actions.h"

namespace servotune::app {

namespace {

// A global, because a signal handler can reach no object. It holds -1 whenever no pipe is open.
std::atomic<int> writeEnd{-1};

// Only what a signal handler may do: one write, errno as it was.
void writeSignal(int signal) {
  const int saved = errno;
  const auto number = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(writeEnd.load(), &number, 1);
  errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(std::function<void(int signal)> stopSignal)
    : stopSignal_(std::move(stopSignal)) {
  if (::pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("Cannot create the pipe for the stop signals");
  writeEnd.store(ends_[1]);
  notifier_ = std::make_unique<QSocketNotifier>(ends_[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readSignals(); });
  for (const int signal : core::kStopSignals)
    core::setSignalAction(signal, writeSignal);
  core::setSignalAction(SIGPIPE, SIG_IGN);
}

SignalPipe::~SignalPipe() {
  for (const int signal : core::kStopSignals)
    core::setSignalAction(signal, SIG_DFL);
  // The default actions are restored first, so no handler writes after the descriptors are closed.
  writeEnd.store(-1);
  notifier_.reset();
  ::close(ends_[0]);
  ::close(ends_[1]);
}

void SignalPipe::readSignals() {
  unsigned char number = 0;
  // Reads until read fails. O_NONBLOCK makes an empty pipe return -1 instead of blocking.
  while (::read(ends_[0], &number, 1) == 1)
    stopSignal_(number);
}

}  // namespace servotune::app
