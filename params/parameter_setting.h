#pragma once

// A KEY=VALUE setting applied to the editor through the same setters as the user's input, so
// that the editor's rules run: a setting may change other keys (FUTABA SR halves the travel).
// A setting the window would not accept changes nothing.

#include <string>
#include <string_view>

#include "device/servo_family.h"
#include "params/editor_form.h"

namespace servotune::params {

// Checks one KEY=VALUE against the family's keys, the control's range and what the editor's
// rules allow now, then sets it. Returns an empty text on success, else why it was refused
// (nothing changed).
std::string applySetting(EditorForm& editor, device::ServoFamily family,
                         std::string_view assignment);

}  // namespace servotune::params
