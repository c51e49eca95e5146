#include "app/svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

#include "app/artwork.h"

namespace servotune::app {

SvgPicture::SvgPicture(QString resource, QWidget* parent)
    : QWidget(parent), resource_(std::move(resource)) {}

void SvgPicture::paintEvent(QPaintEvent*) {
  const qreal scale = devicePixelRatioF();
  const QSize pixels = size() * scale;
  if (drawn_.size() != pixels || drawn_.devicePixelRatio() != scale) {
    drawn_ = QPixmap(pixels);
    drawn_.setDevicePixelRatio(scale);
    drawn_.fill(Qt::transparent);
    QPainter onPixmap(&drawn_);
    artwork(resource_).render(&onPixmap, rect());
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, drawn_);
}

}  // namespace servotune::app
