#pragma once

// Whether an operation the user started with a button is running. The window shows its buttons
// and the parameter page disabled meanwhile: a click then would only wait for the operation.

#include <functional>
#include <vector>

namespace servotune::form {

class Activity {
 public:
  bool running() const { return running_; }
  // Tells the observers only of a real change.
  void setRunning(bool running);
  void subscribe(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

 private:
  bool running_ = false;
  std::vector<std::function<void()>> observers_;
};

// Shows the activity running while it lives.
class ActivityShown {
 public:
  explicit ActivityShown(Activity& activity)
      : activity_(activity), runningBefore_(activity.running()) {
    activity_.setRunning(true);
  }
  ~ActivityShown() { activity_.setRunning(runningBefore_); }
  ActivityShown(const ActivityShown&) = delete;
  ActivityShown& operator=(const ActivityShown&) = delete;

 private:
  Activity& activity_;
  bool runningBefore_;
};

}  // namespace servotune::form
