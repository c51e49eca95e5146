#pragma once

// Pressing any mouse button on a watched widget drags its borderless window, the way a
// caption bar would. The window manager moves it where it can; elsewhere (no window
// manager, or one that refuses) the window follows the mouse until the button is released.

#include <QObject>
#include <QPoint>

class QWidget;

namespace servotune::app {

class WindowDrag : public QObject {
 public:
  // Watches handle; the drag moves handle's top-level window.
  explicit WindowDrag(QWidget* handle);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* handle_;
  bool following_ = false;
  QPoint grabOffset_;
};

}  // namespace servotune::app
