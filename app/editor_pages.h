#pragma once

// The two parameter pages as the user sees them: the full page (type-3 and legacy servos)
// and the reduced page (type-4 servo), each on its background picture.

#include <QWidget>

#include "app/control_bindings.h"
#include "app/crossing.h"
#include "core/core.h"
#include "params/editor_form.h"

namespace servotune::app {

QWidget* buildFullPage(core::Core& core, Crossing& crossing, QWidget* parent);
QWidget* buildReducedPage(core::Core& core, Crossing& crossing, QWidget* parent);

}  // namespace servotune::app
