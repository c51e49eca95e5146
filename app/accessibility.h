#pragma once

// What screen readers are told beyond what Qt's widgets say of themselves: a widget given a role
// has that role (the windows are frames, the connection badge a status), a track bar's value
// reads as the window shows it, a drop-down list is named by its caption rather than by its
// current item, and a web link is a link that can be pressed.

#include <QAccessible>

class QWidget;

namespace servotune::app {

// Once per program, before the first widget is asked about; later calls do nothing.
void installAccessibility();

// The role a plain widget has for screen readers; set before the window is shown.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

}  // namespace servotune::app
