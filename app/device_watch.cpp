#include "app/device_watch.h"

#include <QSocketNotifier>
#include <QTimer>

#include "app/control_bindings.h"

namespace servotune::app {

void watchDevices(core::Core& core, QObject& home, DeviceThread& thread) {
  device::HidController& controller = core.controller;
  auto* pollTimer = new QTimer(&home);
  pollTimer->setObjectName(QString::fromStdString(core.form.pollTimer.objectName()));
  followTimer(core.form.pollTimer, pollTimer);
  QObject::connect(pollTimer, &QTimer::timeout, pollTimer, [&core, &thread] {
    if (!thread.stopRequested())
      core.form.pollTimer.fire();
  });

  // This runs on the device thread, so the first enumeration runs after it, with the hot-plug
  // watch below armed already, and after what was sent to the thread before.
  thread.post([&core, &controller, &thread] {
    if (!thread.stopRequested())
      core.guarded([&controller] { controller.enumerate(); });
  });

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
}

}  // namespace servotune::app
