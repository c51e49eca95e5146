#pragma once

// Which of this user's servotune windows this one is: the first open gets slot 0, one opened
// while it is open slot 1, and so on. A slot is held by a lock file in the given folder until the
// program ends, however it ends, so that the next window takes the first free one. A window opens
// offset by its slot, so that a second one does not lie exactly on the first.

#include <QLockFile>
#include <QPoint>
#include <QString>
#include <memory>

namespace servotune::app {

class WindowSlot {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kOffsetPixels = 32;

  // folder: the user's runtime folder. Past the last slot, or without the folder, slot 0.
  explicit WindowSlot(const QString& folder);

  int index() const { return index_; }
  QPoint offset() const { return {index_ * kOffsetPixels, index_ * kOffsetPixels}; }

 private:
  std::unique_ptr<QLockFile> lock_;
  int index_ = 0;
};

}  // namespace servotune::app
