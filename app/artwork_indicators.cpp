/*
 * A proxy style over the window style that draws three primitives from the shared parsed artwork:
 * the mark of a checked box, and the spin-up and spin-down arrows while enabled. Unchecked boxes,
 * disabled arrows and every other element go to the base style. artworkIndicators() keeps one
 * instance parented to the application and makes a new one if that instance is gone.
 */
#include "app/artwork_indicators.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QSvgRenderer>

#include "app/artwork.h"
#include "app/theme.h"

namespace servotune::app {

namespace {
// The arrows' size, as the artwork draws them.
constexpr QSize kArrowSize{8, 5};

// For a button 6 pixels wide, 8×5 is bounded to 6×5, and scaling 8×5 into that while keeping
// proportions gives 6×3, centred in the button.
void drawArrow(const QString& resource, const QRect& button, QPainter* painter) {
  // A narrow button gets a smaller arrow of the same proportions, centred as a style sheet
  // image would be.
  const QSize size = kArrowSize.scaled(kArrowSize.boundedTo(button.size()), Qt::KeepAspectRatio);
  artwork(resource).render(painter,
                           QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, button));
}
}  // namespace

ArtworkIndicators::ArtworkIndicators() : QProxyStyle(newWindowStyle()) {}

void ArtworkIndicators::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                      QPainter* painter, const QWidget* widget) const {
  const bool checked = (option->state & State_On) != 0;
  const bool enabled = (option->state & State_Enabled) != 0;
  if (element == PE_IndicatorCheckBox && checked)
    artwork(":/artwork/check.svg").render(painter, QRectF(option->rect));
  else if (element == PE_IndicatorSpinUp && enabled)
    drawArrow(":/artwork/arrow_up.svg", option->rect, painter);
  else if (element == PE_IndicatorSpinDown && enabled)
    drawArrow(":/artwork/arrow_down.svg", option->rect, painter);
  else
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

ArtworkIndicators* artworkIndicators() {
  // QPointer turns null once the application deletes the style, which lets a later application get
  // a fresh one.
  static QPointer<ArtworkIndicators> style;
  if (style.isNull()) {
    style = new ArtworkIndicators;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace servotune::app
