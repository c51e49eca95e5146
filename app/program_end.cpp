#include "app/program_end.h"

#include "core/servo_change.h"

namespace servotune::app {

ProgramEnd::ProgramEnd(MainWindow& window, DeviceThread& device, Mailbox& windowMail,
                       core::Core& core, std::function<void(int status)> ended)
    : window_(window),
      device_(device),
      windowMail_(windowMail),
      core_(core),
      ended_(std::move(ended)) {
  window_.onClosed = [this] { windowClosed(); };
  window_.onOperationEnded = [this] { tryToEnd(); };
}

void ProgramEnd::endWith(int status) {
  if (!endAsked_)
    status_ = status;
  endAsked_ = true;
  tryToEnd();
}

// A change under way is left to end; its end comes back here as the end of the operation.
void ProgramEnd::tryToEnd() {
  if (!endAsked_ || closing_ || core::servoChangeRunning())
    return;
  if (host_ != nullptr)
    host_->cancelDialogs();
  window_.close();
}

// The exchange under way ends, by its reply or its time-out; nothing after it is taken, and the
// adapter is given back on the thread that holds it.
void ProgramEnd::windowClosed() {
  if (closing_)
    return;
  closing_ = true;
  if (host_ != nullptr)
    host_->cancelDialogs();
  device_.requestStop();
  device_.post([this] {
    core_.shutDown();
    windowMail_.post([this] { ended_(status_); });
  });
  device_.quit();
}

}  // namespace servotune::app
