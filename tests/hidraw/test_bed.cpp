/*
 * Emulates plugging and pulling simulated adapters on a umockdev test bed whose state (the bed
 * handle, one mutex and one condition variable) is shared with every HidrawNode it makes. Each
 * change to the node list happens under that mutex and wakes waiters afterwards, so waitUntil can
 * recheck its condition. Nodes stay in the list after removal, and paths resolve only to present
 * nodes.
 */
#include "tests/hidraw/test_bed.h"

#include <umockdev.h>

#include <algorithm>
#include <stdexcept>

#include "tests/hidraw/hidraw_node.h"

namespace servotune::emulation {

TestBed::TestBed() : state_(std::make_shared<BedState>()) {
  state_->testbed = umockdev_testbed_new();
  // umockdev reaches the bed's /sys through its own preload, and announces each device added only
  // when this holds; asked once the bed exists, it does under the preload.
  if (!umockdev_in_mock_environment()) {
    g_object_unref(state_->testbed);
    throw std::runtime_error("An emulated adapter needs umockdev's preload (see preload.h)");
  }
}

TestBed::~TestBed() {
  {
    const std::lock_guard lock(state_->mutex);
    for (const auto& node : nodes_) {
      node->unplug();
      node->disconnect();
    }
  }
  // The nodes are unplugged and disconnected under the lock first, so none is still answering when
  // the list and then the bed go away.
  nodes_.clear();
  g_object_unref(state_->testbed);
  state_->testbed = nullptr;
}

std::mutex& TestBed::mutex() {
  return state_->mutex;
}

std::string TestBed::plug(sim::SimAdapter& device) {
  std::string path;
  {
    const std::lock_guard lock(state_->mutex);
    AdapterIdentity identity;
    // Picks the lowest number no present node holds, counting up from the identity's starting
    // number: with hidraw0 pulled out and hidraw1 still in, the next plug gets 0 again. A removed
    // node keeps its number but does not block it.
    while (std::ranges::any_of(nodes_, [&](const auto& node) {
      return node->present() && node->number() == identity.node;
    }))
      ++identity.node;
    identity.usbPort = identity.node + 1;
    // The sequence only ever grows, so a re-used node number still gets a new HID sequence.
    identity.hidSequence = ++plugs_;
    identity.product = device.productName();
    identity.serial = device.serialNumber();
    nodes_.push_back(HidrawNode::plug(state_, device, identity));
    path = nodes_.back()->path();
  }
  // Notified after the lock is released, so a woken waitUntil can take the mutex at once.
  state_->changed.notify_all();
  return path;
}

void TestBed::unplug(const std::string& node) {
  {
    const std::lock_guard lock(state_->mutex);
    presentNode(node)->unplug();
  }
  state_->changed.notify_all();
}

void TestBed::refuseOpening(const std::string& node, bool refuse) {
  const std::lock_guard lock(state_->mutex);
  presentNode(node)->refuseOpening(refuse);
}

bool TestBed::waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  // The predicate runs under the mutex. At the timeout it is checked once more, so the result is
  // whether it held at the end.
  return state_->changed.wait_for(lock, timeout, ready);
}

// Callers hold the mutex. Only present nodes match, so a path that was freed and plugged again
// names the newer node.
std::shared_ptr<HidrawNode> TestBed::presentNode(const std::string& node) const {
  const auto found = std::ranges::find_if(
      nodes_, [&](const auto& plugged) { return plugged->present() && plugged->path() == node; });
  if (found == nodes_.end())
    throw std::invalid_argument("No adapter is plugged in at " + node);
  return *found;
}

}  // namespace servotune::emulation
