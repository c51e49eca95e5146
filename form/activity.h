#pragma once

// Whether an operation the user started with a button is running. The window shows its buttons
// and the parameter page disabled meanwhile: a click then would only wait for the operation.

#include "form/observed.h"

namespace servotune::form {

class Activity : public Observed {
 public:
  bool running() const { return running_; }
  void setRunning(bool running) { change(running_, running); }

 private:
  bool running_ = false;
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
