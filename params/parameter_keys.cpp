/*
 * Maps stable key names to editor controls through member pointers held in a variant. Each control
 * is read or ranged by visiting that variant with a lambda that branches at compile time on the
 * control type. keysOf builds a family's list from two fixed tables, and findKey, keyList,
 * parameterValues and keyRanges all work on that list, so table order is the order values are told
 * in. parameterValues returns nothing for a family without a codec, while keyRanges lists whatever
 * keysOf gives.
 */
#include "params/parameter_keys.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "params/parameter_codec.h"
#include "params/value_text.h"

namespace servotune::params {

namespace {

using device::ServoFamily;

// Entries marked true are type3Only, and keysOf drops them for every family other than type-3.
const ParameterKey kFullPageKeys[] = {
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

// pwm_power and inversion reuse full-page names but point at the reduced page's own controls.
const ParameterKey kReducedPageKeys[] = {
    {"pwm_power", &EditorForm::reducedPwmPowerSlider},
    {"protection_time", &EditorForm::protectionTimeSlider},
    {"inversion", &EditorForm::reducedInversionBox},
};

double threeDecimals(double value) {
  // std::round rounds halves away from zero: 1.23456 becomes 1234.56, rounds to 1235, and comes
  // back as 1.235.
  return std::round(value * 1000) / 1000;
}

std::string rangeOf(const EditorForm& editor, const KeyControl& control) {
  return std::visit(
      [&](auto member) -> std::string {
        const auto& held = editor.*member;
        using Control = std::remove_cvref_t<decltype(held)>;
        if constexpr (std::is_same_v<Control, form::CheckBox>)
          return "true|false";
        else if constexpr (std::is_same_v<Control, form::DropDownList>)
          return "0.." + std::to_string(held.items().size() - 1);
        else
          return numberText(held.min()) + ".." + numberText(held.max());
      },
      control);
}

}  // namespace

std::vector<ParameterKey> keysOf(ServoFamily family) {
  // Type-4 gets the reduced table whole. Every other family, including those without a codec, gets
  // the full table filtered.
  if (family == ServoFamily::Type4)
    return {std::begin(kReducedPageKeys), std::end(kReducedPageKeys)};
  std::vector<ParameterKey> keys;
  for (const ParameterKey& key : kFullPageKeys) {
    // For legacy, ppm_range, sanwa_sr and overload_protection are skipped, which leaves 15 of the
    // 18 full-page keys.
    if (family == ServoFamily::Type3 || !key.type3Only)
      keys.push_back(key);
  }
  return keys;
}

const ParameterKey* findKey(const std::vector<ParameterKey>& keys, std::string_view name) {
  const auto found = std::find_if(keys.begin(), keys.end(),
                                  [name](const ParameterKey& key) { return key.name == name; });
  // The result points into keys, so it stays valid only while that vector lives unchanged.
  return found == keys.end() ? nullptr : &*found;
}

bool anyFamilyHas(std::string_view name) {
  // Type-3's list is the full table unfiltered, so these two lists hold every name in both tables.
  return findKey(keysOf(ServoFamily::Type3), name) != nullptr ||
         findKey(keysOf(ServoFamily::Type4), name) != nullptr;
}

std::string keyList(ServoFamily family) {
  std::string list;
  for (const ParameterKey& key : keysOf(family))
    list += (list.empty() ? "" : ", ") + std::string(key.name);
  return list;
}

const form::Control& controlOf(const EditorForm& editor, const KeyControl& control) {
  return std::visit([&](auto member) -> const form::Control& { return editor.*member; }, control);
}

ParameterValue valueOf(const EditorForm& editor, const KeyControl& control) {
  using Kind = ParameterValue::Kind;
  return std::visit(
      [&](auto member) -> ParameterValue {
        const auto& held = editor.*member;
        using Control = std::remove_cvref_t<decltype(held)>;
        if constexpr (std::is_same_v<Control, form::TrackBar>) {
          return {Kind::Whole, static_cast<double>(held.position()), false, {}};
        } else if constexpr (std::is_same_v<Control, form::CheckBox>) {
          return {Kind::Flag, 0, held.checked(), {}};
        } else if constexpr (std::is_same_v<Control, form::DropDownList>) {
          const int index = held.itemIndex();
          // A negative or too-large index gives an empty shown text, while number still keeps the
          // raw index.
          const bool listed = index >= 0 && index < static_cast<int>(held.items().size());
          return {Kind::Choice, static_cast<double>(index), false,
                  listed ? held.items()[static_cast<std::size_t>(index)] : std::string()};
        } else {
          // Any control not matched above is the variant's SpinEdit alternative, read through
          // value() and rounded.
          return {Kind::Decimal, threeDecimals(held.value()), false, {}};
        }
      },
      control);
}

std::vector<NamedValue> parameterValues(const EditorForm& editor, ServoFamily family) {
  std::vector<NamedValue> values;
  // The check is on the codec rather than on keysOf, because keysOf never returns an empty list.
  if (!hasCodec(family))
    return values;
  for (const ParameterKey& key : keysOf(family))
    values.push_back({std::string(key.name), valueOf(editor, key.control)});
  return values;
}

std::vector<KeyRange> keyRanges(const EditorForm& editor, ServoFamily family) {
  std::vector<KeyRange> ranges;
  for (const ParameterKey& key : keysOf(family))
    ranges.push_back({std::string(key.name), rangeOf(editor, key.control)});
  return ranges;
}

}  // namespace servotune::params
