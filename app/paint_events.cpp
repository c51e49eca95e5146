#include "app/paint_events.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace servotune::app {

namespace {

bool reachesTheCore(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Close:
    // The glib dispatcher activates socket notifiers whatever the flags say; a dropped
    // activation comes again once the loop runs, since the data stays in the socket.
    case QEvent::SockAct:
      return true;
    default:
      return false;
  }
}

class DropInput : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override { return reachesTheCore(event->type()); }
};

}  // namespace

void processPaintEvents(QWidget* window) {
  std::vector<QSignalBlocker> heldTimers;
  if (window != nullptr) {
    for (QTimer* timer : window->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
      heldTimers.emplace_back(timer);
  }
  DropInput dropInput;
  QCoreApplication::instance()->installEventFilter(&dropInput);
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  QCoreApplication::instance()->removeEventFilter(&dropInput);
}

}  // namespace servotune::app
