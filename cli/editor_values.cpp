#include "cli/editor_values.h"

#include <sstream>

namespace servotune::cli {

nlohmann::ordered_json valueJson(const params::ParameterValue& value) {
  using Kind = params::ParameterValue::Kind;
  switch (value.kind) {
    case Kind::Flag:
      return value.on;
    case Kind::Decimal:
      return value.number;
    case Kind::Whole:
    case Kind::Choice:
      break;
  }
  return static_cast<int>(value.number);
}

std::string valueText(const params::ParameterValue& value) {
  return valueJson(value).dump();
}

nlohmann::ordered_json editorValues(const params::EditorForm& editor, device::ServoFamily family) {
  nlohmann::ordered_json values;
  values["family"] = device::familyName(family);
  for (const params::NamedValue& named : params::parameterValues(editor, family))
    values[named.key] = valueJson(named.value);
  return values;
}

std::string editorText(const nlohmann::ordered_json& values) {
  std::ostringstream text;
  for (const auto& [key, value] : values.items())
    text << key << ": " << (value.is_string() ? value.get<std::string>() : value.dump()) << '\n';
  return text.str();
}

}  // namespace servotune::cli
