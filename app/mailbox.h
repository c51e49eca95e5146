#pragma once

// Calls handed to one thread's event loop from any thread, run there one at a time in the order
// they were posted. They wait in a queue under a mutex and an eventfd wakes the loop, so that
// whatever a call carries crosses between the threads through that mutex alone: the one crossing
// that ThreadSanitizer sees, since Qt's own queues are built without it.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QSocketNotifier;

namespace servotune::app {

class Mailbox {
 public:
  Mailbox();
  ~Mailbox();
  Mailbox(const Mailbox&) = delete;
  Mailbox& operator=(const Mailbox&) = delete;

  // From now on the calls run on the event loop of the thread that calls this.
  void watch();
  // On the watching thread, from a call too: no call runs after the one running now.
  void close() { closed_ = true; }
  // On the watching thread, once its loop has ended, before the thread does.
  void unwatch();
  // From any thread.
  void post(std::function<void()> call);
  // Whether the calling thread is the one that runs the calls.
  bool onOwnThread() const { return owner_.load() == std::this_thread::get_id(); }

 private:
  void runPosted();

  std::mutex mutex_;
  std::deque<std::function<void()>> calls_;
  int wakeFd_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::atomic<std::thread::id> owner_{};
  bool closed_ = false;  // on the watching thread only
};

// Runs question on the mailbox's thread and waits for its answer (or what it threw); at once
// when called on that thread.
template <typename Answer>
Answer ask(Mailbox& mailbox, const std::function<Answer()>& question) {
  if (mailbox.onOwnThread())
    return question();
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  std::exception_ptr thrown;
  std::optional<std::conditional_t<std::is_void_v<Answer>, bool, Answer>> answer;
  mailbox.post([&] {
    try {
      if constexpr (std::is_void_v<Answer>)
        question();
      else
        answer.emplace(question());
    } catch (...) {
      thrown = std::current_exception();
    }
    const std::lock_guard lock(mutex);
    done = true;
    answered.notify_one();
  });
  std::unique_lock lock(mutex);
  answered.wait(lock, [&done] { return done; });
  if (thrown)
    std::rethrow_exception(thrown);
  if constexpr (!std::is_void_v<Answer>)
    return std::move(*answer);
}

}  // namespace servotune::app
