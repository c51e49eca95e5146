#pragma once

// The parameter page's check marks and spin arrows, drawn from the artwork. A style sheet image
// would do the same, but Qt parses an SVG image of a style sheet anew for every widget and state
// that shows it; this style draws the one parsed document. Everything else it leaves to the
// window's style, and the widgets' style sheets still apply over it.

#include <QProxyStyle>

namespace servotune::app {

class ArtworkIndicators : public QProxyStyle {
 public:
  ArtworkIndicators();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// The one instance, owned by the application: give it to a widget with QWidget::setStyle.
ArtworkIndicators* artworkIndicators();

}  // namespace servotune::app
