#include "app/click_area.h"

#include <QMouseEvent>

namespace servotune::app {

ClickArea::ClickArea(std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), onClick_(std::move(onClick)) {
  setCursor(Qt::PointingHandCursor);
}

void ClickArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    onClick_();
}

}  // namespace servotune::app
