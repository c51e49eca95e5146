#pragma once

// An emulated kernel for the real device path: a umockdev test bed (its own /sys, udev's
// uevents and /dev nodes) in which simulated adapters are plugged in as USB HID devices with
// hidraw nodes. hidapi and libudev, in a process under umockdev's preload (see preload.h) with
// this bed's UMOCKDEV_DIR, find, watch and open them as real adapters, and each report goes to
// the simulated adapter (sim/) behind the node: its servo, boot loader, faults and report time.
// The bed answers the nodes on a thread of its own.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/sim_adapter.h"

namespace servotune::emulation {

class HidrawNode;
struct BedState;

class TestBed {
 public:
  // Makes the bed and points this process's UMOCKDEV_DIR at it, for itself and the programs it
  // starts. This process must run under the preload; std::runtime_error otherwise.
  TestBed();
  // Unplugs every adapter. The simulated adapters must outlive the bed.
  ~TestBed();
  TestBed(const TestBed&) = delete;
  TestBed& operator=(const TestBed&) = delete;

  // Plugs in an adapter that `device` answers, with its product string and serial number; its
  // node is /dev/hidrawN with the lowest N free, as the kernel gives it. Returns the node. The
  // node waits out the servo's work on a reply in real time itself: `device` must wait on a
  // clock that does not sleep, such as device::RecordingClock.
  std::string plug(sim::SimAdapter& device);
  // What the kernel does when the adapter is pulled out: files open on the node hang up (writes
  // fail with ENODEV, reads with EIO), then udev monitors hear of the removal.
  void unplug(const std::string& node);
  // Permission bits with which only root may open the node, as without the udev rule; a thread
  // that has root's capabilities opens it all the same.
  void refuseOpening(const std::string& node, bool refuse);

  // Runs `use` while no request to a node is answered, so that the simulated adapters can be
  // looked at or changed from this thread.
  template <typename Use>
  decltype(auto) withDevices(Use&& use) {
    const std::lock_guard lock(mutex());
    return use();
  }
  // Waits until `ready` holds, checked (with the devices to itself) whenever a node has answered
  // a request or was plugged or unplugged; false when timeout passed first.
  bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout);

 private:
  std::mutex& mutex();
  std::shared_ptr<HidrawNode> presentNode(const std::string& node) const;

  std::shared_ptr<BedState> state_;
  // Every node plugged in, removed ones too: files may still be open on them.
  std::vector<std::shared_ptr<HidrawNode>> nodes_;
  int plugs_ = 0;
};

}  // namespace servotune::emulation
