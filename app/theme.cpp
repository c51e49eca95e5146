#include "app/theme.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace servotune::app {

namespace {
QFont sansFont(const char* family, int pixelSize, bool bold) {
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}
}  // namespace

QFont arialFont(int pixelSize, bool bold) {
  return sansFont("Arial", pixelSize, bold);
}

QFont dialogButtonFont(int pixelSize) {
  return sansFont("MS Sans Serif", pixelSize, true);
}

void applyDarkStyle() {
  QApplication::setStyle(QStyleFactory::create("Fusion"));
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
  const QColor greyedText(128, 124, 122);
  palette.setColor(QPalette::Disabled, QPalette::Text, greyedText);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, greyedText);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, greyedText);
  QApplication::setPalette(palette);
}

}  // namespace servotune::app
