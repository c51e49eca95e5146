// The yardstick for the window's start-up: a Qt Widgets window of the main window's size with
// nothing in it. It says "first frame" on stdout once its first frame is drawn, as servotune
// does with --report-first-frame.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

constexpr int kWidth = 748;
constexpr int kHeight = 637;

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (painted_)
      return;
    painted_ = true;
    QTimer::singleShot(0, [] {
      std::printf("first frame\n");
      std::fflush(stdout);
    });
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  BareWindow window;
  window.resize(kWidth, kHeight);
  window.show();
  return application.exec();
}
