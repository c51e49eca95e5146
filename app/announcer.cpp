#include "app/announcer.h"

#include <QAccessible>

#include "app/accessibility.h"

namespace servotune::app {

// One pixel, under everything else and never in the way of the mouse or the focus.
Announcer::Announcer(QWidget* window) : QWidget(window) {
  setObjectName("announcer");
  setAccessibleRole(this, QAccessible::Notification);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 1, 1);
  lower();
}

void Announcer::announce(const QString& news) {
  setAccessibleName(news);
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace servotune::app
