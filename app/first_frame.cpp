#include "app/first_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace servotune::app {

namespace {

// The paint of the window itself comes first in a frame; the frame is on the screen once the
// event that painted it is over.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // puts, and nothing else of the program calls it: instruction counters stop there.
      QTimer::singleShot(0, this, [this] {
        std::puts(kFirstFrameLine);
        std::fflush(stdout);
        deleteLater();
      });
    }
    return false;
  }
};

}  // namespace

void reportFirstFrame(QWidget& window) {
  new FirstPaint(window);
}

}  // namespace servotune::app
