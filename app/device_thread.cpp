#include "app/device_thread.h"

#include <QEventLoop>

namespace servotune::app {

void DeviceThread::stop() {
  if (!thread_.joinable())
    return;
  requestStop();
  quit();
  join();
}

void DeviceThread::start(std::function<void(QObject& home)> setUp) {
  thread_ = std::thread([this, setUp = std::move(setUp)] { run(setUp); });
}

void DeviceThread::run(const std::function<void(QObject&)>& setUp) {
  QEventLoop loop;
  loop_ = &loop;
  home_ = std::make_unique<QObject>();
  setUp(*home_);
  // Calls posted before the loop runs now, the quit among them perhaps.
  mailbox_.watch();
  if (!quitting_)
    loop.exec();
  mailbox_.unwatch();
  // The timers and notifiers go on the thread they belong to.
  home_.reset();
  loop_ = nullptr;
}

void DeviceThread::quit() {
  post([this] {
    mailbox_.close();
    quitting_ = true;
    loop_->quit();
  });
}

void DeviceThread::join() {
  if (thread_.joinable())
    thread_.join();
}

}  // namespace servotune::app
