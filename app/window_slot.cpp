#include "app/window_slot.h"

#include <QDir>

namespace servotune::app {

WindowSlot::WindowSlot(const QString& folder) {
  if (folder.isEmpty())
    return;
  for (int slot = 0; slot < kSlots; ++slot) {
    auto lock = std::make_unique<QLockFile>(
        QDir(folder).filePath(QString("servotune-window-%1.lock").arg(slot)));
    // Held as long as its window is open; only a lock whose program is gone is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
      lock_ = std::move(lock);
      index_ = slot;
      return;
    }
  }
}

}  // namespace servotune::app
