/*
 * Moves the handle's top-level window with the mouse. A press asks the window system to run the
 * move, and only if that cannot happen do later moves, until release, put the window at the cursor
 * less the grab offset.
 */
#include "app/window_drag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace servotune::app {

WindowDrag::WindowDrag(QWidget* handle) : QObject(handle), handle_(handle) {
  handle->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
  if (watched != handle_)
    return false;
  QWidget* window = handle_->window();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* press = static_cast<QMouseEvent*>(event);
      QWindow* native = window->windowHandle();
      // True only when there is no native window or the system move was refused.
      following_ = native == nullptr || !native->startSystemMove();
      grabOffset_ = press->globalPosition().toPoint() - window->pos();
      return true;
    }
    case QEvent::MouseMove:
      if (!following_)
        return false;
      window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - grabOffset_);
      return true;
    case QEvent::MouseButtonRelease:
      following_ = false;
      return false;
    default:
      return false;
  }
}

}  // namespace servotune::app
