/*
 * A focusable widget that runs its stored callback on a left-button release inside it, or on
 * Enter, Return or Space; other keys go to QWidget.
 */
#include "app/click_area.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace servotune::app {

ClickArea::ClickArea(std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), onClick_(std::move(onClick)) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void ClickArea::mouseReleaseEvent(QMouseEvent* event) {
  // The release must land inside the area, so dragging off before releasing cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    onClick_();
}

void ClickArea::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Auto-repeats are ignored, so holding the key runs the action once.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
      !event->isAutoRepeat()) {
    onClick_();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace servotune::app
