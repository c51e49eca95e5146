#include "app/device_watch.h"

#include <QSocketNotifier>
#include <QTimer>

#include "app/control_bindings.h"

namespace servotune::app {

void watchDevices(core::Core& core, QObject& home, DeviceThread& thread) {
  auto* pollTimer = new QTimer(&home);
  pollTimer->setObjectName(QString::fromStdString(core.form.pollTimer.objectName()));
  followTimer(core.form.pollTimer, pollTimer);
  QObject::connect(pollTimer, &QTimer::timeout, pollTimer, [&core, &thread] {
    if (!thread.stopRequested())
      core.form.pollTimer.fire();
  });

  device::HidController& controller = core.controller;
  if (const int fd = controller.eventFd(); fd >= 0) {
    auto* deviceEvents = new QSocketNotifier(fd, QSocketNotifier::Read, &home);
    QObject::connect(deviceEvents, &QSocketNotifier::activated, deviceEvents,
                     [&core, &controller, &thread, deviceEvents] {
                       if (thread.stopRequested())
                         deviceEvents->setEnabled(false);
                       else
                         core.guarded([&controller] { controller.processEvents(); });
                     });
  }
  // After what was sent to the thread before, with the hot-plug watch armed already.
  thread.post([&core, &controller, &thread] {
    if (!thread.stopRequested())
      core.guarded([&controller] { controller.enumerate(); });
  });
}

}  // namespace servotune::app
