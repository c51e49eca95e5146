#pragma once

// The parameter editor as the command line sees it: its values under stable keys, as JSON
// or text, and KEY=VALUE settings applied through the same setters as the window.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "device/servo_family.h"
#include "params/editor_form.h"

namespace servotune::cli {

// Full page (type-3, legacy) or reduced page (type-4), with the family's name first; only
// the name for a family the editor does not show.
nlohmann::ordered_json editorValues(const params::EditorForm& editor, device::ServoFamily family);
// One "key: value" line per value; the level rows flattened to level1_time and so on.
std::string editorText(const nlohmann::ordered_json& values);

// Checks one KEY=VALUE against the family's keys and the control's range and state, then
// sets it. Returns an empty text on success, else why it was refused (nothing changed).
std::string applySetting(params::EditorForm& editor, device::ServoFamily family,
                         std::string_view assignment);

}  // namespace servotune::cli
