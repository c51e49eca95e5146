// The yardstick for the window's start-up: a Qt Widgets window of the main window's size with
// nothing in it. It says "first frame" on stdout once its first frame is drawn, by the same code
// as servotune with --report-first-frame.

#include <QApplication>
#include <QWidget>

#include "app/first_frame.h"
#include "app/theme.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(servotune::app::kWindowWidth, servotune::app::kWindowHeight);
  servotune::app::reportFirstFrame(window);
  window.show();
  return application.exec();
}
