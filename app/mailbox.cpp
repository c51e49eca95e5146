#include "app/mailbox.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cstdint>
#include <stdexcept>

namespace servotune::app {

Mailbox::Mailbox() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wakeFd_ < 0)
    throw std::runtime_error("Cannot create the event descriptor between the threads");
}

Mailbox::~Mailbox() {
  notifier_.reset();
  ::close(wakeFd_);
}

void Mailbox::watch() {
  owner_.store(std::this_thread::get_id());
  notifier_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { runPosted(); });
  // Calls posted before the watch wait already.
  runPosted();
}

void Mailbox::unwatch() {
  notifier_.reset();
  owner_.store(std::thread::id{});
}

void Mailbox::post(std::function<void()> call) {
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

// The wake-up is taken before the queue is looked at, so a call posted meanwhile wakes the loop
// again rather than being missed. One call at a time: a call may run a nested event loop (a
// dialog), in which the calls after it run.
void Mailbox::runPosted() {
  std::uint64_t wakes = 0;
  [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &wakes, sizeof wakes);
  for (;;) {
    std::function<void()> call;
    {
      const std::lock_guard lock(mutex_);
      if (calls_.empty() || closed_)
        return;
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    call();
  }
}

}  // namespace servotune::app
