#pragma once

// One plugged-in adapter as the kernel shows it, from the plug to the removal: its devices in
// /sys, /dev/hidrawN, and the handler that umockdev's preload sends the node's read, write and
// ioctl to. A report written goes to the simulated adapter; its replies come back as input
// reports in order, each once it is there: a reply the servo works on (an erase) after that
// work's time, one that comes late after the next command, none from a silent adapter. A node
// that was removed keeps answering the files still open on it as the kernel does: writes fail
// with ENODEV, reads with EIO, ioctls with ENODEV.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/sim_adapter.h"
#include "tests/hidraw/adapter_devices.h"
#include "tests/hidraw/poll_readiness.h"

typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;

namespace servotune::emulation {

// What the bed's nodes share. umockdev answers the nodes on a thread of its own; the mutex keeps
// each request, each plug and unplug, and the bed's user's look at the adapters apart.
struct BedState {
  std::mutex mutex;
  std::condition_variable changed;  // after each request answered, each plug and unplug
  UMockdevTestbed* testbed = nullptr;
};

class HidrawNode : public std::enable_shared_from_this<HidrawNode> {
 public:
  // With the bed's mutex held. Throws std::runtime_error when the node cannot be made.
  static std::shared_ptr<HidrawNode> plug(std::shared_ptr<BedState> bed, sim::SimAdapter& device,
                                          AdapterIdentity identity);
  ~HidrawNode();
  HidrawNode(const HidrawNode&) = delete;
  HidrawNode& operator=(const HidrawNode&) = delete;

  const std::string& path() const { return path_; }
  int number() const { return identity_.node; }
  bool present() const { return present_; }

  // The rest with the bed's mutex held.
  void unplug();
  void refuseOpening(bool refuse) { readiness_.refuseOpening(refuse); }
  // The bed goes: requests that still come are left to umockdev.
  void disconnect();

 private:
  HidrawNode(std::shared_ptr<BedState> bed, sim::SimAdapter& device, AdapterIdentity identity);
  using Answer = void (HidrawNode::*)(UMockdevIoctlClient*);
  struct Connection;
  static int dispatch(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, void* connection);
  void attach();
  void connect(const char* signal, Answer answer);

  void answerWrite(UMockdevIoctlClient* client);
  void answerRead(UMockdevIoctlClient* client);
  void answerIoctl(UMockdevIoctlClient* client);
  // Wakes up on the bed's thread once the servo's work on the reply is done.
  void awaitWork(int workMs);
  bool replyThere() const;
  void showWhetherReadable();

  std::shared_ptr<BedState> bed_;
  sim::SimAdapter& device_;
  AdapterIdentity identity_;
  std::string path_;
  PollReadiness readiness_;
  AdapterDevices devices_;
  UMockdevIoctlBase* handler_ = nullptr;
  std::vector<unsigned long> signals_;
  bool present_ = false;
  bool working_ = false;  // on the reply ahead, until the wake-up
};

}  // namespace servotune::emulation
