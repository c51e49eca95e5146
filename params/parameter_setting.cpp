/*
 * Parses one KEY=VALUE and applies it only after three checks in this order: the key exists for
 * the family, no blocker row or disabled or hidden control forbids it now, and the value parses
 * within the control's range. Each refusal returns a message and leaves the editor untouched.
 * Success returns an empty string. The value goes through the control's own setters, chosen by the
 * variant alternative of the key's control.
 */
#include "params/parameter_setting.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

#include "params/parameter_keys.h"
#include "params/value_text.h"

namespace servotune::params {

namespace {

using device::ServoFamily;

// A key that the editor's rules make useless while a check box of the same page is in the
// given state: the box greys the key's control out, or the encoder ignores the key.
struct Blocker {
  std::string_view key;
  std::string_view box;
  bool boxChecked;
  std::string_view effect;
};

// A row counts only when both its key and its box are in the family's list. So legacy skips the
// rows whose box is sanwa_sr or overload_protection, and type-4 skips them all.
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

enum class Parsed { Number, NotANumber, OutOfRange };

template <typename Number>
Parsed parseNumber(std::string_view text, Number& number) {
  // from_chars must consume the whole text. "12x" stops at x and counts as not a number, and so
  // does an empty text. A value too big for Number reports out of range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (end != text.data() + text.size() || error == std::errc::invalid_argument)
    return Parsed::NotANumber;
  return error == std::errc::result_out_of_range ? Parsed::OutOfRange : Parsed::Number;
}

bool parseSwitch(std::string_view text, bool& on) {
  // Only these six exact, case-sensitive spellings are accepted, so "True" or "yes" is refused.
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
  // An overflowing text such as 99999999999 is reported with the control's range, not as a parse
  // error.
  if (parsed == Parsed::OutOfRange || number < min || number > max)
    return outOfRange(key, value, min, max);
  set(number);
  return {};
}

std::string setSpinEdit(form::SpinEdit& edit, std::string_view key, std::string_view value) {
  double number = 0;
  const Parsed parsed = parseNumber(value, number);
  // from_chars for double accepts inf and nan, and isfinite turns them into a "not a number"
  // refusal.
  if (parsed == Parsed::NotANumber || (parsed == Parsed::Number && !std::isfinite(number)))
    return notA("a number", key, value);
  if (parsed == Parsed::OutOfRange || number < edit.min() || number > edit.max())
    return outOfRange(key, value, edit.min(), edit.max());
  edit.enterValue(number);
  return {};
}

std::string setControl(EditorForm& editor, const ParameterKey& key, std::string_view value) {
  return std::visit(
      [&](auto member) -> std::string {
        auto& control = editor.*member;
        using Control = std::remove_reference_t<decltype(control)>;
        if constexpr (std::is_same_v<Control, form::TrackBar>) {
          return setWhole(key.name, value, control.min(), control.max(),
                          [&control](int position) { control.setPosition(position); });
        } else if constexpr (std::is_same_v<Control, form::DropDownList>) {
          // The list's upper bound is its last index, so a list of three items takes 0 to 2.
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
      key.control);
}

// Why the window's rules keep the user from this key now, or nothing.
std::string blockedReason(const EditorForm& editor, const std::vector<ParameterKey>& keys,
                          const ParameterKey& key) {
  for (const Blocker& blocker : kBlockers) {
    const ParameterKey* box = findKey(keys, blocker.box);
    if (blocker.key != key.name || box == nullptr)
      continue;
    // A row fires when the box's current state equals boxChecked. For example, ppm_range is
    // refused while futaba_sr is on, and level1_time while overload_protection is off.
    if (valueOf(editor, box->control).on == blocker.boxChecked) {
      return std::string(key.name) + " " + std::string(blocker.effect) + " while " +
             std::string(blocker.box) + " is " + (blocker.boxChecked ? "on" : "off");
    }
  }
  // The PPM range selector is hidden by design and set from the command line only.
  const form::Control& control = controlOf(editor, key.control);
  // A disabled control is refused in every case; a hidden one is refused unless it is ppm_range.
  if (!control.enabled() || (!control.visible() && key.name != "ppm_range"))
    return std::string(key.name) + " cannot be changed for this servo as it stands";
  return {};
}

}  // namespace

std::string applySetting(EditorForm& editor, ServoFamily family, std::string_view assignment) {
  const std::size_t equals = assignment.find('=');
  // Only the first '=' splits, so "a=b=c" gives key a the value "b=c", which neither from_chars
  // nor parseSwitch accepts.
  if (equals == std::string_view::npos)
    return "'" + std::string(assignment) + "' is not KEY=VALUE";
  const std::string_view name = assignment.substr(0, equals);
  const std::vector<ParameterKey> keys = keysOf(family);
  const ParameterKey* key = findKey(keys, name);
  if (key == nullptr) {
    const std::string familyText(device::familyName(family));
    // A name from the other table is told as meaningless for this family, and any other name as
    // unknown. Both messages list this family's keys.
    return (anyFamilyHas(name) ? std::string(name) + " has no meaning for a " + familyText
                               : "unknown key '" + std::string(name) + "' for a " + familyText) +
           " servo (keys: " + keyList(family) + ")";
  }
  // Rules are checked before the value is parsed, so a blocked key is refused whatever its value.
  if (std::string reason = blockedReason(editor, keys, *key); !reason.empty())
    return reason;
  // An empty value is refused, as not a number or not true or false, depending on the control.
  return setControl(editor, *key, assignment.substr(equals + 1));
}

}  // namespace servotune::params
