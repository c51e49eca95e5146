#pragma once

// A solid ring drawn around whichever control of a window has the keyboard focus, in one colour
// that stands out from every background of the dark theme. It lies over the window one pixel
// clear of the control, so that only the background borders it, whatever the control draws.

#include <QPointer>
#include <QWidget>

namespace servotune::app {

class FocusRing : public QWidget {
 public:
  // Built on the window, it follows the focus from then on.
  explicit FocusRing(QWidget& window);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow(QWidget* focused);
  void place();

  QWidget& window_;
  QPointer<QWidget> target_;
};

}  // namespace servotune::app
