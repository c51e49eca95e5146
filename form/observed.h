#pragma once

// State that tells its observers (the Qt window) of every real change of it.

#include <functional>
#include <utility>
#include <vector>

namespace servotune::form {

class Observed {
 public:
  Observed() = default;
  Observed(const Observed&) = delete;
  Observed& operator=(const Observed&) = delete;

  // Called after every change of the state; returns nothing to unsubscribe because the window
  // lives as long as the model.
  void subscribe(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

 protected:
  ~Observed() = default;

  void notify() {
    for (const auto& observer : observers_)
      observer();
  }
  // Stores the value and tells the observers; false, and nothing happens, when it is the same.
  template <typename T, typename U>
  bool change(T& field, U&& value) {
    if (field == value)
      return false;
    field = std::forward<U>(value);
    notify();
    return true;
  }

 private:
  std::vector<std::function<void()>> observers_;
};

}  // namespace servotune::form
