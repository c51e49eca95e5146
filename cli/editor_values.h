#pragma once

// The editor's values as the command line prints them: under their keys, as JSON or as
// "key: value" lines, each value written so that it can be set again as it is printed.

#include <nlohmann/json.hpp>
#include <string>

#include "device/servo_family.h"
#include "params/editor_form.h"
#include "params/parameter_keys.h"

// A parameter's value in JSON: a number, true or false, or a list's index.
template <>
struct nlohmann::adl_serializer<servotune::params::ParameterValue> {
  static void to_json(nlohmann::ordered_json& json, const servotune::params::ParameterValue& value);
};

namespace servotune::cli {

// The value as text: what its JSON reads.
std::string valueText(const params::ParameterValue& value);

// The family's name, then each key the family has with its value; only the name for a
// family the editor does not show. Text and JSON carry the same keys and the same numbers.
nlohmann::ordered_json editorValues(const params::EditorForm& editor, device::ServoFamily family);
// One "key: value" line per value.
std::string editorText(const nlohmann::ordered_json& values);
// Prints the values on stdout, as one JSON object or as lines.
void printValues(const nlohmann::ordered_json& values, bool json);

}  // namespace servotune::cli
