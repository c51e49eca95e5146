#include "app/svg_picture.h"

#include <QPainter>

namespace servotune::app {

SvgPicture::SvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), renderer_(resource) {
  renderer_.setAspectRatioMode(Qt::IgnoreAspectRatio);
}

void SvgPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  renderer_.render(&painter, rect());
}

}  // namespace servotune::app
