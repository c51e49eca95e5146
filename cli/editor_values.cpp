#include "cli/editor_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <sstream>
#include <type_traits>
#include <variant>

namespace servotune::cli {

namespace {

using params::EditorForm;
using Target = std::variant<form::TrackBar EditorForm::*, form::CheckBox EditorForm::*,
                            form::DropDownList EditorForm::*, form::SpinEdit EditorForm::*>;

struct Key {
  std::string_view name;
  Target target;
};

const Key kFullPageKeys[] = {
    {"travel", &EditorForm::travelSlider},
    {"neutral", &EditorForm::neutralSlider},
    {"damping", &EditorForm::dampingSlider},
    {"pwm_power", &EditorForm::pwmPowerSlider},
    {"sensitivity", &EditorForm::sensitivitySlider},
    {"ppm_range", &EditorForm::ppmRangeSlider},
    {"soft_start", &EditorForm::softStartBox},
    {"inversion", &EditorForm::inversionBox},
    {"futaba_sr", &EditorForm::futabaSrBox},
    {"sanwa_sr", &EditorForm::sanwaSrBox},
    {"lost_signal", &EditorForm::lostSignalList},
    {"overload_protection", &EditorForm::overloadBox},
    {"level1_time", &EditorForm::level1TimeEdit},
    {"level1_pwm", &EditorForm::level1PwmEdit},
    {"level2_time", &EditorForm::level2TimeEdit},
    {"level2_pwm", &EditorForm::level2PwmEdit},
    {"level3_time", &EditorForm::level3TimeEdit},
    {"level3_pwm", &EditorForm::level3PwmEdit},
};

const Key kReducedPageKeys[] = {
    {"pwm_power", &EditorForm::reducedPwmPowerSlider},
    {"protection_time", &EditorForm::protectionTimeSlider},
    {"inversion", &EditorForm::reducedInversionBox},
};

bool reducedPage(device::ServoFamily family) {
  return family == device::ServoFamily::Type4;
}

std::span<const Key> keysOf(device::ServoFamily family) {
  if (reducedPage(family))
    return kReducedPageKeys;
  return kFullPageKeys;
}

double percentOf(int position) {
  return std::round(position * 100 * (1.0 / 255) * 10) / 10;
}

// Three decimals keep every value the codec can show: each encodes back to its own byte.
double threeDecimals(double value) {
  return std::round(value * 1000) / 1000;
}

std::string keyList(device::ServoFamily family) {
  std::string list;
  for (const Key& key : keysOf(family))
    list += (list.empty() ? "" : ", ") + std::string(key.name);
  return list;
}

template <typename Number>
bool parseNumber(std::string_view text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

bool parseSwitch(std::string_view text, bool& on) {
  if (text == "true" || text == "1" || text == "on") {
    on = true;
    return true;
  }
  if (text == "false" || text == "0" || text == "off") {
    on = false;
    return true;
  }
  return false;
}

std::string outOfRange(std::string_view key, std::string_view value, double min, double max) {
  std::ostringstream text;
  text << key << "=" << value << " is out of range (" << min << " to " << max << ")";
  return text.str();
}

std::string setTrackBar(form::TrackBar& bar, std::string_view key, std::string_view value) {
  int position = 0;
  if (!parseNumber(value, position))
    return std::string(key) + " takes a whole number, not '" + std::string(value) + "'";
  if (position < bar.min() || position > bar.max())
    return outOfRange(key, value, bar.min(), bar.max());
  bar.setPosition(position);
  return {};
}

std::string setCheckBox(form::CheckBox& box, std::string_view key, std::string_view value) {
  bool on = false;
  if (!parseSwitch(value, on))
    return std::string(key) + " takes true or false, not '" + std::string(value) + "'";
  box.setChecked(on);
  return {};
}

std::string setList(form::DropDownList& list, std::string_view key, std::string_view value) {
  int index = 0;
  const int last = static_cast<int>(list.items().size()) - 1;
  if (!parseNumber(value, index))
    return std::string(key) + " takes a whole number, not '" + std::string(value) + "'";
  if (index < 0 || index > last)
    return outOfRange(key, value, 0, last);
  list.setItemIndex(index);
  return {};
}

std::string setSpinEdit(form::SpinEdit& edit, std::string_view key, std::string_view value) {
  double number = 0;
  if (!parseNumber(value, number) || !std::isfinite(number))
    return std::string(key) + " takes a number, not '" + std::string(value) + "'";
  if (number < edit.min() || number > edit.max())
    return outOfRange(key, value, edit.min(), edit.max());
  edit.enterValue(number);
  return {};
}

// The window offers no hidden or greyed control to the user; the PPM range selector is
// hidden by design and is set from the command line only.
bool userCanChange(const form::Control& control, std::string_view key) {
  return control.enabled() && (control.visible() || key == "ppm_range");
}

const form::Control& controlOf(const EditorForm& editor, const Target& target) {
  return std::visit([&](auto member) -> const form::Control& { return editor.*member; }, target);
}

}  // namespace

nlohmann::ordered_json editorValues(const EditorForm& editor, device::ServoFamily family) {
  nlohmann::ordered_json values;
  values["family"] = device::familyName(family);
  if (family != device::ServoFamily::Type3 && family != device::ServoFamily::Type4 &&
      family != device::ServoFamily::Legacy) {
    return values;
  }
  // The same keys that applySetting takes, so that what show prints can be set again.
  for (const Key& key : keysOf(family)) {
    const std::string name(key.name);
    std::visit(
        [&](auto member) {
          const auto& control = editor.*member;
          using Control = std::remove_cvref_t<decltype(control)>;
          if constexpr (std::is_same_v<Control, form::TrackBar>)
            values[name] = control.position();
          else if constexpr (std::is_same_v<Control, form::CheckBox>)
            values[name] = control.checked();
          else if constexpr (std::is_same_v<Control, form::DropDownList>)
            values[name] = control.itemIndex();
          // The level edits go out as rows of their own, below.
        },
        key.target);
    if (key.target == Target{&EditorForm::pwmPowerSlider})
      values["pwm_percent"] = percentOf(editor.pwmPowerSlider.position());
  }
  if (reducedPage(family))
    return values;
  values["levels"] = nlohmann::ordered_json::array();
  for (int level = 0; level < 3; ++level) {
    values["levels"].push_back({{"time_s", threeDecimals(editor.levelTimes[level]->value())},
                                {"pwm_percent", threeDecimals(editor.levelPwms[level]->value())}});
  }
  return values;
}

std::string editorText(const nlohmann::ordered_json& values) {
  std::ostringstream text;
  for (const auto& [key, value] : values.items()) {
    if (key != "levels") {
      text << key << ": " << (value.is_string() ? value.get<std::string>() : value.dump()) << '\n';
      continue;
    }
    int row = 1;
    for (const auto& level : value) {
      char line[96];
      std::snprintf(line, sizeof line, "level%d_time: %.1f\nlevel%d_pwm: %.1f\n", row,
                    level["time_s"].get<double>(), row, level["pwm_percent"].get<double>());
      text << line;
      ++row;
    }
  }
  return text.str();
}

std::string applySetting(EditorForm& editor, device::ServoFamily family,
                         std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos)
    return "'" + std::string(assignment) + "' is not KEY=VALUE";
  const std::string_view name = assignment.substr(0, equals);
  const std::string_view value = assignment.substr(equals + 1);
  for (const Key& key : keysOf(family)) {
    if (key.name != name)
      continue;
    if (!userCanChange(controlOf(editor, key.target), name)) {
      return std::string(name) + " cannot be changed for this servo as it stands (the window " +
             "shows it greyed out or hidden)";
    }
    return std::visit(
        [&](auto member) {
          auto& control = editor.*member;
          using Control = std::remove_reference_t<decltype(control)>;
          if constexpr (std::is_same_v<Control, form::TrackBar>)
            return setTrackBar(control, name, value);
          else if constexpr (std::is_same_v<Control, form::CheckBox>)
            return setCheckBox(control, name, value);
          else if constexpr (std::is_same_v<Control, form::DropDownList>)
            return setList(control, name, value);
          else
            return setSpinEdit(control, name, value);
        },
        key.target);
  }
  return "unknown key '" + std::string(name) + "' for a " +
         std::string(device::familyName(family)) + " servo (keys: " + keyList(family) + ")";
}

}  // namespace servotune::cli
