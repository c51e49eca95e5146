/*
 * Serves one emulated /dev/hidrawN for the life of a plug. plug() builds the node, attaches a
 * umockdev ioctl handler whose write, read and ioctl signals reach the answer methods through
 * dispatch, and adds the adapter's devices. Writes hand the report to the simulated adapter and
 * reads take its replies; every answer recomputes poll readiness under the bed's mutex and then
 * wakes waiters on the bed's condition variable. A reply that needs work time is held back by
 * working_ until a GLib timeout clears it. unplug() hangs up readiness, removes the devices and
 * detaches the handler.
 */
#include "tests/hidraw/hidraw_node.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace servotune::emulation {

namespace {

// The result handed back with an errno when a request is not served.
constexpr long kFailed = -1;

}  // namespace

// Owns a reference to the node for as long as the signal stays connected; the destroy notify given
// in connect() deletes it when the handler lets the signal go.
struct HidrawNode::Connection {
  std::shared_ptr<HidrawNode> node;
  Answer answer;
};

std::shared_ptr<HidrawNode> HidrawNode::plug(std::shared_ptr<BedState> bed, sim::SimAdapter& device,
                                             AdapterIdentity identity) {
  // The constructor is private, so the node is owned by a shared_ptr before attach() runs, which
  // shared_from_this in connect() needs.
  std::shared_ptr<HidrawNode> node(new HidrawNode(std::move(bed), device, std::move(identity)));
  node->attach();
  device.resetLink();
  // The removal fault strikes inside a write that this node is answering.
  device.setVanishHandler([weak = std::weak_ptr<HidrawNode>(node)] {
    if (const auto vanished = weak.lock())
      vanished->unplug();
  });
  // present_ is set only after the devices exist, and readiness is then shown for any reply
  // already due.
  node->devices_ = addAdapterDevices(node->bed_->testbed, node->identity_);
  node->present_ = true;
  node->showWhetherReadable();
  return node;
}

HidrawNode::HidrawNode(std::shared_ptr<BedState> bed, sim::SimAdapter& device,
                       AdapterIdentity identity)
    : bed_(std::move(bed)),
      device_(device),
      identity_(std::move(identity)),
      path_("/dev/hidraw" + std::to_string(identity_.node)) {
  // The identity carries the readiness terminal's path and device numbers, so the devices added
  // for it refer to that terminal.
  identity_.terminal = readiness_.path();
  identity_.terminalMajor = readiness_.majorNumber();
  identity_.terminalMinor = readiness_.minorNumber();
}

HidrawNode::~HidrawNode() {
  if (handler_ != nullptr)
    g_object_unref(handler_);
}

void HidrawNode::attach() {
  handler_ = umockdev_ioctl_base_new();
  connect("handle-write", &HidrawNode::answerWrite);
  connect("handle-read", &HidrawNode::answerRead);
  connect("handle-ioctl", &HidrawNode::answerIoctl);
  GError* error = nullptr;
  // On failure the signals are disconnected, which deletes each Connection and its reference, so
  // the node is not kept alive by its own handler.
  if (!umockdev_testbed_attach_ioctl(bed_->testbed, path_.c_str(), handler_, &error)) {
    const std::string reason = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    disconnect();
    throw std::runtime_error("Cannot answer " + path_ + ": " + reason);
  }
}

// Each connection keeps the node alive for as long as umockdev may call it.
void HidrawNode::connect(const char* signal, Answer answer) {
  auto* connection = new Connection{shared_from_this(), answer};
  signals_.push_back(g_signal_connect_data(
      handler_, signal, G_CALLBACK(dispatch), connection,
      [](gpointer data, GClosure*) { delete static_cast<Connection*>(data); }, GConnectFlags{}));
}

// Calls the answer through the member pointer, then wakes whoever waits on the bed for a change;
// TRUE tells umockdev the request was handled.
int HidrawNode::dispatch(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* connection) {
  const auto& [node, answer] = *static_cast<Connection*>(connection);
  ((*node).*answer)(client);
  node->bed_->changed.notify_all();
  return TRUE;
}

void HidrawNode::disconnect() {
  for (const unsigned long signal : signals_)
    g_signal_handler_disconnect(handler_, signal);
  signals_.clear();
}

// A second call, such as a removal fault followed by the bed's own unplug, returns at once.
void HidrawNode::unplug() {
  if (!present_)
    return;
  present_ = false;
  readiness_.hangUp();
  removeAdapterDevices(bed_->testbed, devices_);
  umockdev_testbed_detach_ioctl(bed_->testbed, path_.c_str(), nullptr);
}

void HidrawNode::answerWrite(UMockdevIoctlClient* client) {
  const UMockdevIoctlData* written = umockdev_ioctl_client_get_arg(client);
  long result = kFailed;
  int error = ENODEV;
  {
    const std::lock_guard lock(bed_->mutex);
    if (present_) {
      device::Report report{};
      std::copy_n(written->data, std::min<std::size_t>(written->data_len, report.size()),
                  report.begin());
      // takeCommand can unplug the node through the vanish handler; in that case present_ is false
      // and the error stays ENODEV.
      if (device_.takeCommand(report)) {
        result = written->data_len;
        error = 0;
        // Zero work time means the reply is due at once. Otherwise the first pending work starts
        // one timeout, and later writes do not start another while working_ is set.
        if (const auto workMs = device_.replyDueInMs(); workMs && *workMs > 0 && !working_)
          awaitWork(*workMs);
      } else if (present_) {
        error = EIO;  // the report was not taken; a removal fault has unplugged the node instead
      }
      showWhetherReadable();
    }
  }
  umockdev_ioctl_client_complete(client, result, error);
}

void HidrawNode::answerRead(UMockdevIoctlClient* client) {
  UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
  long result = kFailed;
  int error = EIO;
  {
    const std::lock_guard lock(bed_->mutex);
    device::Report reply{};
    if (present_ && !replyThere()) {
      error = EAGAIN;  // no report is queued; hidapi polls first and so never gets here
    } else if (present_ && device_.giveReply(reply, device_.replyDueInMs().value_or(0))) {
      // Copies at most the caller's buffer; the rest of the reply is cut off.
      const auto count =
          std::min<std::size_t>(static_cast<std::size_t>(buffer->data_len), reply.size());
      std::copy_n(reply.begin(), count, buffer->data);
      result = static_cast<long>(count);
      error = 0;
    }
    showWhetherReadable();
  }
  umockdev_ioctl_client_complete(client, result, error);
}

// hidapi asks for the descriptor's size when it opens a node, to be sure it is a hidraw one.
void HidrawNode::answerIoctl(UMockdevIoctlClient* client) {
  long result = kFailed;
  int error = ENOTTY;
  {
    const std::lock_guard lock(bed_->mutex);
    if (!present_) {
      error = ENODEV;
    } else if (umockdev_ioctl_client_get_request(client) == HIDIOCGRDESCSIZE) {
      // Maps an int in the client's memory; if it cannot be mapped, the call fails with EFAULT.
      UMockdevIoctlData* size = umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client),
                                                            0, sizeof(int), nullptr);
      error = EFAULT;
      if (size != nullptr) {
        const int bytes = reportDescriptorSize();
        std::memcpy(size->data, &bytes, sizeof bytes);
        g_object_unref(size);
        result = 0;
        error = 0;
      }
    }
  }
  umockdev_ioctl_client_complete(client, result, error);
}

void HidrawNode::awaitWork(int workMs) {
  working_ = true;
  GSource* wakeUp = g_timeout_source_new(static_cast<guint>(workMs));
  g_source_set_callback(
      wakeUp,
      [](gpointer data) {
        // data is a heap shared_ptr that keeps the node alive until the timeout fires; the destroy
        // notify deletes it.
        const auto& node = *static_cast<std::shared_ptr<HidrawNode>*>(data);
        {
          const std::lock_guard lock(node->bed_->mutex);
          node->working_ = false;
          node->showWhetherReadable();
        }
        node->bed_->changed.notify_all();
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<HidrawNode>(shared_from_this()),
      [](gpointer data) { delete static_cast<std::shared_ptr<HidrawNode>*>(data); });
  // Requests are answered on the bed's thread, with its context the thread's default.
  g_source_attach(wakeUp, g_main_context_get_thread_default());
  // The context holds its own reference once the source is attached.
  g_source_unref(wakeUp);
}

// A reply counts only if one is due and it is due now or its work is done. For example, an erase
// due in 1100 ms sets working_, so poll shows nothing until the timeout clears it.
bool HidrawNode::replyThere() const {
  const auto dueMs = device_.replyDueInMs();
  return present_ && dueMs && (*dueMs == 0 || !working_);
}

// Readiness follows replyThere, so a poll on the node reports input exactly when a read would get
// a reply.
void HidrawNode::showWhetherReadable() {
  readiness_.setReadable(replyThere());
}

}  // namespace servotune::emulation
