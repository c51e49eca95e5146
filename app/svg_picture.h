#pragma once

// A picture drawn from one of the program's SVG artworks, scaled to the widget, so that it
// stays crisp at any screen scale. The document is parsed when the picture is first drawn (a
// picture never shown costs nothing) and shared with every other user of it. The drawing is kept
// as a pixmap until the size or the scale changes: the log repaints over the banner many times a
// second during a firmware update.

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace servotune::app {

class SvgPicture : public QWidget {
 public:
  // resource: a path such as ":/artwork/banner_top.svg".
  SvgPicture(QString resource, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString resource_;
  QPixmap drawn_;
};

}  // namespace servotune::app
