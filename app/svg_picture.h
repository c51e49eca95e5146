#pragma once

// A picture drawn from one of the program's SVG artworks, scaled to the widget, so that it
// stays crisp at any screen scale. The document is parsed when the picture is first drawn (a
// picture never shown costs nothing) and shared with every other user of it. It is drawn straight
// into the window, which keeps the pixels: a copy of its own would double the memory the artwork
// takes, for repaints that only controls over it cause and that redraw their own area alone.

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
};

}  // namespace servotune::app
