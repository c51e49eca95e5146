// The fair yardstick for the window's start-up: the bare window with one label in the window's
// font. Any window that shows text starts the fonts (fontconfig, the font files, the glyph
// cache); this one pays for that and nothing else. It reports its first frame as bare_window does.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "app/first_frame.h"
#include "app/theme.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(servotune::app::kWindowWidth, servotune::app::kWindowHeight);
  QLabel label("Adapter plug-in!", &window);
  label.setFont(servotune::app::arialFont(servotune::app::kLogFontPixels));
  servotune::app::reportFirstFrame(window);
  window.show();
  return application.exec();
}
