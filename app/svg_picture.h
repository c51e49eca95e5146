#pragma once

// A picture drawn from one of the program's SVG artworks, scaled to the widget, so that it
// stays crisp at any screen scale.

#include <QString>
#include <QSvgRenderer>
#include <QWidget>

namespace servotune::app {

class SvgPicture : public QWidget {
 public:
  // resource: a path such as ":/artwork/banner_top.svg".
  SvgPicture(const QString& resource, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSvgRenderer renderer_;
};

}  // namespace servotune::app
