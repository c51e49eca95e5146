/*
 * Checks that processPaintEvents handles painting only. A repaint is pending, a click and a close
 * are posted, a zero-interval timer runs and a readable pipe is watched. The canvas repaints,
 * while the click, the timer, the pipe and the close stay undelivered. A plain processEvents
 * afterwards then delivers the timer and the pipe, but still no click.
 */
#include "app/paint_events.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace servotune::app {
namespace {

// Counts paint events, so a repaint shows without reading pixels.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// Both events are posted, not sent, so they wait in the queue until a loop delivers them. The
// release carries no buttons still held.
void postClick(QWidget* widget) {
  const QPointF at(5, 5);
  QApplication::postEvent(
      widget, new QMouseEvent(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier));
  QApplication::postEvent(widget,
                          new QMouseEvent(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at),
                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

TEST(PaintEvents, PaintWhileInputTimersAndDeviceEventsWait) {
  QWidget window;
  auto* canvas = new PaintCounter;
  canvas->setParent(&window);
  canvas->setGeometry(0, 0, 50, 50);
  auto* button = new QPushButton("Read", &window);
  button->setGeometry(60, 0, 50, 30);
  window.show();
  QApplication::processEvents();

  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
  int ticks = 0;
  auto* poll = new QTimer(&window);
  QObject::connect(poll, &QTimer::timeout, [&ticks] { ++ticks; });
  // An interval of 0 makes the timer due on every pass of the event loop.
  poll->start(0);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  int deviceEvents = 0;
  QSocketNotifier device(pipeEnds[0], QSocketNotifier::Read);
  QObject::connect(&device, &QSocketNotifier::activated, [&deviceEvents] { ++deviceEvents; });
  // One byte written makes the read end readable, so the notifier is due at once.
  ASSERT_EQ(::write(pipeEnds[1], "x", 1), 1);

  const int paintsBefore = canvas->paints;
  canvas->update();
  postClick(button);
  // If delivered, this close would hide the window; the isVisible check below shows it was not.
  QApplication::postEvent(&window, new QCloseEvent);
  processPaintEvents(&window);

  EXPECT_GT(canvas->paints, paintsBefore);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(deviceEvents, 0);
  EXPECT_TRUE(window.isVisible());

  // Held, not lost: once the operation is over the timer and the device are heard again, and
  // the dropped click stays dropped.
  QApplication::processEvents();
  EXPECT_GT(ticks, 0);
  EXPECT_GT(deviceEvents, 0);
  EXPECT_EQ(clicks, 0);
  poll->stop();
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace servotune::app
