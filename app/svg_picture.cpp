/*
 * Renders the shared artwork afresh on every paint event, stretched over the widget's whole
 * rectangle.
 */
#include "app/svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

#include "app/artwork.h"

namespace servotune::app {

SvgPicture::SvgPicture(QString resource, QWidget* parent)
    : QWidget(parent), resource_(std::move(resource)) {}

void SvgPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  artwork(resource_).render(&painter, rect());
}

}  // namespace servotune::app
