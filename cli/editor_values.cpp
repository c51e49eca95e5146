#include "cli/editor_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <sstream>
#include <type_traits>
#include <variant>

#include "params/parameter_codec.h"

namespace servotune::cli {

namespace {

using device::ServoFamily;
using params::EditorForm;
using Target = std::variant<form::TrackBar EditorForm::*, form::CheckBox EditorForm::*,
                            form::DropDownList EditorForm::*, form::SpinEdit EditorForm::*>;

struct Key {
  std::string_view name;
  Target target;
  bool type3Only = false;  // the legacy servo's block has no such field
};

const Key kFullPageKeys[] = {
    {"travel", &EditorForm::travelSlider},
    {"neutral", &EditorForm::neutralSlider},
    {"damping", &EditorForm::dampingSlider},
    {"pwm_power", &EditorForm::pwmPowerSlider},
    {"sensitivity", &EditorForm::sensitivitySlider},
    {"ppm_range", &EditorForm::ppmRangeSlider, true},
    {"soft_start", &EditorForm::softStartBox},
    {"inversion", &EditorForm::inversionBox},
    {"futaba_sr", &EditorForm::futabaSrBox},
    {"sanwa_sr", &EditorForm::sanwaSrBox, true},
    {"lost_signal", &EditorForm::lostSignalList},
    {"overload_protection", &EditorForm::overloadBox, true},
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

// A key that the editor's rules make useless while a check box of the same page is in the
// given state: the box greys the key's control out, or the encoder ignores the key.
struct Blocker {
  std::string_view key;
  std::string_view box;
  bool boxChecked;
  std::string_view effect;
};

const Blocker kBlockers[] = {
    {"ppm_range", "futaba_sr", true, "has no effect"},
    {"ppm_range", "sanwa_sr", true, "has no effect"},
    {"futaba_sr", "sanwa_sr", true, "cannot be changed"},
    {"sanwa_sr", "futaba_sr", true, "cannot be changed"},
    {"level1_time", "overload_protection", false, "has no effect"},
    {"level1_pwm", "overload_protection", false, "has no effect"},
    {"level2_time", "overload_protection", false, "has no effect"},
    {"level2_pwm", "overload_protection", false, "has no effect"},
    {"level3_time", "overload_protection", false, "has no effect"},
    {"level3_pwm", "overload_protection", false, "has no effect"},
};

std::vector<Key> keysOf(ServoFamily family) {
  if (family == ServoFamily::Type4)
    return {std::begin(kReducedPageKeys), std::end(kReducedPageKeys)};
  std::vector<Key> keys;
  for (const Key& key : kFullPageKeys) {
    if (family == ServoFamily::Type3 || !key.type3Only)
      keys.push_back(key);
  }
  return keys;
}

const Key* findKey(const std::vector<Key>& keys, std::string_view name) {
  const auto found =
      std::find_if(keys.begin(), keys.end(), [name](const Key& key) { return key.name == name; });
  return found == keys.end() ? nullptr : &*found;
}

bool anyFamilyHas(std::string_view name) {
  return findKey(keysOf(ServoFamily::Type3), name) != nullptr ||
         findKey(keysOf(ServoFamily::Type4), name) != nullptr;
}

std::string keyList(ServoFamily family) {
  std::string list;
  for (const Key& key : keysOf(family))
    list += (list.empty() ? "" : ", ") + std::string(key.name);
  return list;
}

// Three decimals keep every value the codec can show: each encodes back to its own byte.
double threeDecimals(double value) {
  return std::round(value * 1000) / 1000;
}

std::string numberText(double number) {
  std::ostringstream text;
  text << number;
  return text.str();
}

const form::Control& controlOf(const EditorForm& editor, const Target& target) {
  return std::visit([&](auto member) -> const form::Control& { return editor.*member; }, target);
}

nlohmann::ordered_json valueOf(const EditorForm& editor, const Target& target) {
  return std::visit(
      [&](auto member) -> nlohmann::ordered_json {
        const auto& control = editor.*member;
        using Control = std::remove_cvref_t<decltype(control)>;
        if constexpr (std::is_same_v<Control, form::TrackBar>)
          return control.position();
        else if constexpr (std::is_same_v<Control, form::CheckBox>)
          return control.checked();
        else if constexpr (std::is_same_v<Control, form::DropDownList>)
          return control.itemIndex();
        else
          return threeDecimals(control.value());
      },
      target);
}

enum class Parsed { Number, NotANumber, OutOfRange };

template <typename Number>
Parsed parseNumber(std::string_view text, Number& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (end != text.data() + text.size() || error == std::errc::invalid_argument)
    return Parsed::NotANumber;
  return error == std::errc::result_out_of_range ? Parsed::OutOfRange : Parsed::Number;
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
  return std::string(key) + "=" + std::string(value) + " is out of range (" + numberText(min) +
         " to " + numberText(max) + ")";
}

std::string notA(std::string_view what, std::string_view key, std::string_view value) {
  return std::string(key) + " takes " + std::string(what) + ", not '" + std::string(value) + "'";
}

// Whole numbers: track bars and the list.
std::string setWhole(std::string_view key, std::string_view value, int min, int max,
                     const std::function<void(int)>& set) {
  int number = 0;
  const Parsed parsed = parseNumber(value, number);
  if (parsed == Parsed::NotANumber)
    return notA("a whole number", key, value);
  if (parsed == Parsed::OutOfRange || number < min || number > max)
    return outOfRange(key, value, min, max);
  set(number);
  return {};
}

std::string setSpinEdit(form::SpinEdit& edit, std::string_view key, std::string_view value) {
  double number = 0;
  const Parsed parsed = parseNumber(value, number);
  if (parsed == Parsed::NotANumber || (parsed == Parsed::Number && !std::isfinite(number)))
    return notA("a number", key, value);
  if (parsed == Parsed::OutOfRange || number < edit.min() || number > edit.max())
    return outOfRange(key, value, edit.min(), edit.max());
  edit.enterValue(number);
  return {};
}

std::string setControl(EditorForm& editor, const Key& key, std::string_view value) {
  return std::visit(
      [&](auto member) -> std::string {
        auto& control = editor.*member;
        using Control = std::remove_reference_t<decltype(control)>;
        if constexpr (std::is_same_v<Control, form::TrackBar>) {
          return setWhole(key.name, value, control.min(), control.max(),
                          [&control](int position) { control.setPosition(position); });
        } else if constexpr (std::is_same_v<Control, form::DropDownList>) {
          return setWhole(key.name, value, 0, static_cast<int>(control.items().size()) - 1,
                          [&control](int index) { control.setItemIndex(index); });
        } else if constexpr (std::is_same_v<Control, form::CheckBox>) {
          bool on = false;
          if (!parseSwitch(value, on))
            return notA("true or false", key.name, value);
          control.setChecked(on);
          return {};
        } else {
          return setSpinEdit(control, key.name, value);
        }
      },
      key.target);
}

// Why the window's rules keep the user from this key now, or nothing.
std::string blockedReason(const EditorForm& editor, const std::vector<Key>& keys, const Key& key) {
  for (const Blocker& blocker : kBlockers) {
    const Key* box = findKey(keys, blocker.box);
    if (blocker.key != key.name || box == nullptr)
      continue;
    if (valueOf(editor, box->target) == blocker.boxChecked) {
      return std::string(key.name) + " " + std::string(blocker.effect) + " while " +
             std::string(blocker.box) + " is " + (blocker.boxChecked ? "on" : "off");
    }
  }
  // The PPM range selector is hidden by design and set from the command line only.
  const form::Control& control = controlOf(editor, key.target);
  if (!control.enabled() || (!control.visible() && key.name != "ppm_range"))
    return std::string(key.name) + " cannot be changed for this servo as it stands";
  return {};
}

std::string rangeOf(const EditorForm& editor, const Target& target) {
  return std::visit(
      [&](auto member) -> std::string {
        const auto& control = editor.*member;
        using Control = std::remove_cvref_t<decltype(control)>;
        if constexpr (std::is_same_v<Control, form::CheckBox>)
          return "true|false";
        else if constexpr (std::is_same_v<Control, form::DropDownList>)
          return "0.." + std::to_string(control.items().size() - 1);
        else
          return numberText(control.min()) + ".." + numberText(control.max());
      },
      target);
}

}  // namespace

nlohmann::ordered_json editorValues(const EditorForm& editor, ServoFamily family) {
  nlohmann::ordered_json values;
  values["family"] = device::familyName(family);
  if (!params::hasCodec(family))
    return values;
  for (const Key& key : keysOf(family))
    values[std::string(key.name)] = valueOf(editor, key.target);
  return values;
}

std::string editorText(const nlohmann::ordered_json& values) {
  std::ostringstream text;
  for (const auto& [key, value] : values.items())
    text << key << ": " << (value.is_string() ? value.get<std::string>() : value.dump()) << '\n';
  return text.str();
}

std::string applySetting(EditorForm& editor, ServoFamily family, std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos)
    return "'" + std::string(assignment) + "' is not KEY=VALUE";
  const std::string_view name = assignment.substr(0, equals);
  const std::vector<Key> keys = keysOf(family);
  const Key* key = findKey(keys, name);
  if (key == nullptr) {
    const std::string familyText(device::familyName(family));
    return (anyFamilyHas(name) ? std::string(name) + " has no meaning for a " + familyText
                               : "unknown key '" + std::string(name) + "' for a " + familyText) +
           " servo (keys: " + keyList(family) + ")";
  }
  if (std::string reason = blockedReason(editor, keys, *key); !reason.empty())
    return reason;
  return setControl(editor, *key, assignment.substr(equals + 1));
}

std::vector<KeyRange> keyRanges(const EditorForm& editor, ServoFamily family) {
  std::vector<KeyRange> ranges;
  for (const Key& key : keysOf(family))
    ranges.push_back({std::string(key.name), rangeOf(editor, key.target)});
  return ranges;
}

}  // namespace servotune::cli
