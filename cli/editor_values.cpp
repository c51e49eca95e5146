/*
 * Turns the editor's parameter values into ordered JSON, with the family name first and then each
 * key's value. The values are printed as one JSON object or as "key: value" lines. The serializer
 * decides whether a value becomes a boolean, a decimal or an integer.
 */
#include "cli/editor_values.h"

#include <iostream>
#include <sstream>
#include <vector>

void nlohmann::adl_serializer<servotune::params::ParameterValue>::to_json(
    nlohmann::ordered_json& json, const servotune::params::ParameterValue& value) {
  using Kind = servotune::params::ParameterValue::Kind;
  // Flags become true or false and decimals keep their fraction; any other kind is truncated to
  // int, so a stored 2.0 prints as 2.
  if (value.kind == Kind::Flag)
    json = value.on;
  else if (value.kind == Kind::Decimal)
    json = value.number;
  else
    json = static_cast<int>(value.number);
}

namespace servotune::cli {

std::string valueText(const params::ParameterValue& value) {
  return nlohmann::ordered_json(value).dump();
}

nlohmann::ordered_json editorValues(const params::EditorForm& editor, device::ServoFamily family) {
  const std::vector<params::NamedValue> named = params::parameterValues(editor, family);
  nlohmann::ordered_json values;
  // ordered_json keeps insertion order, so "family" always comes first, ahead of the keys in the
  // order parameterValues gives them.
  values["family"] = device::familyName(family);
  for (const params::NamedValue& value : named)
    values[value.key] = value.value;
  return values;
}

std::string editorText(const nlohmann::ordered_json& values) {
  std::ostringstream text;
  for (const auto& [key, value] : values.items())
    text << key << ": " << (value.is_string() ? value.get<std::string>() : value.dump()) << '\n';
  return text.str();
}

void printValues(const nlohmann::ordered_json& values, bool json) {
  if (json)
    std::cout << values.dump() << std::endl;
  else
    std::cout << editorText(values);
}

}  // namespace servotune::cli
