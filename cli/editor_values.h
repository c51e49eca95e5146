#pragma once

// The parameter editor as the command line sees it: its values under stable keys, as JSON
// or text, and KEY=VALUE settings applied through the same setters as the window.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "device/servo_family.h"
#include "params/editor_form.h"

namespace servotune::cli {

// The family's name, then each key the family has with its value; only the name for a
// family the editor does not show. Text and JSON carry the same keys and the same numbers,
// and every value can be set again as it is printed.
nlohmann::ordered_json editorValues(const params::EditorForm& editor, device::ServoFamily family);
// One "key: value" line per value.
std::string editorText(const nlohmann::ordered_json& values);

// Checks one KEY=VALUE against the family's keys, the control's range and what the editor's
// rules allow now, then sets it. Returns an empty text on success, else why it was refused
// (nothing changed).
std::string applySetting(params::EditorForm& editor, device::ServoFamily family,
                         std::string_view assignment);

struct KeyRange {
  std::string key;
  std::string values;  // "1..255", "0..10.5", "true|false"
};
// The keys the family has, each with the values the editor takes for it now.
std::vector<KeyRange> keyRanges(const params::EditorForm& editor, device::ServoFamily family);

}  // namespace servotune::cli
