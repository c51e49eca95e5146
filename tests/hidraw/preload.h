#pragma once

// umockdev's preload library, which points /sys, /dev and udev's event socket of a process at the
// test bed named by UMOCKDEV_DIR. It must be loaded when a program starts: a test or benchmark
// starts itself again with it, and the programs it runs get it in their environment.

namespace servotune::emulation {

// Starts this program again under the preload, unless it runs under it already. Returns only
// when it does; ends the process with a message when the preload cannot be had. Call it first
// thing in main(), before any thread starts.
void runUnderPreload(char** argv);

}  // namespace servotune::emulation
