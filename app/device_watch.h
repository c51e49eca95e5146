#pragma once

// What the core needs of the device thread's event loop: the poll timer, the hot-plug
// notifier and the first enumeration once the loop runs. Once the program is ending, neither
// the poll nor a hot-plug event is taken any more, so that the end waits at most for the
// exchange under way.

#include <QObject>

#include "app/device_thread.h"
#include "core/core.h"

namespace servotune::app {

// On the device thread; the timer and the notifier hang on home.
void watchDevices(core::Core& core, QObject& home, DeviceThread& thread);

}  // namespace servotune::app
