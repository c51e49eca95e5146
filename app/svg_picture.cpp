#include "app/svg_picture.h"

#include <QPainter>

namespace servotune::app {

SvgPicture::SvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), renderer_(resource) {
  renderer_.setAspectRatioMode(Qt::IgnoreAspectRatio);
}

void SvgPicture::paintEvent(QPaintEvent*) {
  const qreal scale = devicePixelRatioF();
  const QSize pixels = size() * scale;
  if (drawn_.size() != pixels || drawn_.devicePixelRatio() != scale) {
    drawn_ = QPixmap(pixels);
    drawn_.setDevicePixelRatio(scale);
    drawn_.fill(Qt::transparent);
    QPainter onPixmap(&drawn_);
    renderer_.render(&onPixmap, rect());
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, drawn_);
}

}  // namespace servotune::app
