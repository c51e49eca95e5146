/*
 * Builds the fonts, the window style and the dark application palette declared in the theme
 * header. Each font names a family but carries a sans-serif hint, so a missing face falls back to
 * another sans-serif one. applyDarkStyle installs the focus-ring style and then the palette for
 * the whole application.
 */
#include "app/theme.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>

namespace servotune::app {

namespace {
// Size in pixels, not points, so text keeps its size against the window's pixel rectangles.
QFont sansFont(const char* family, int pixelSize, bool bold) {
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}
// Fusion with its own faint focus marks left out: the window's focus ring shows the focus.
class FocusRingStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  // Only the focus rectangle is dropped; every other primitive goes to the wrapped Fusion style.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameFocusRect)
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};
}  // namespace

QFont arialFont(int pixelSize, bool bold) {
  return sansFont("Arial", pixelSize, bold);
}

QFont dialogButtonFont(int pixelSize) {
  return sansFont("MS Sans Serif", pixelSize, true);
}

QStyle* newWindowStyle() {
  // Each call makes a new Fusion instance, which the proxy takes ownership of.
  return new FocusRingStyle(QStyleFactory::create("Fusion"));
}

void applyDarkStyle() {
  QApplication::setStyle(newWindowStyle());
  QPalette palette;
  palette.setColor(QPalette::Window, kPanelColour);
  palette.setColor(QPalette::WindowText, kTextColour);
  palette.setColor(QPalette::Base, kLogBackground);
  palette.setColor(QPalette::AlternateBase, QColor(54, 54, 54));
  palette.setColor(QPalette::Text, kTextColour);
  palette.setColor(QPalette::Button, QColor(58, 52, 50));
  palette.setColor(QPalette::ButtonText, kTextColour);
  palette.setColor(QPalette::Highlight, QColor(38, 98, 156));
  palette.setColor(QPalette::HighlightedText, kTextColour);
  palette.setColor(QPalette::ToolTipBase, kLogBackground);
  palette.setColor(QPalette::ToolTipText, kTextColour);
  // Disabled text of every kind shares one grey, the same one the vector button uses for a
  // disabled caption.
  const QColor greyedText(128, 124, 122);
  palette.setColor(QPalette::Disabled, QPalette::Text, greyedText);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, greyedText);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, greyedText);
  QApplication::setPalette(palette);
}

}  // namespace servotune::app
