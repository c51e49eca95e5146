#pragma once

// The editor's values under stable names: each family's keys, in its order, the control each
// one stands for, and the value it holds as a small typed value. The command line prints and
// sets them by these names; a window could show them so too.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/servo_family.h"
#include "params/editor_form.h"

namespace servotune::params {

// A parameter's value as the editor holds it.
struct ParameterValue {
  enum class Kind {
    Whole,    // a track bar's position
    Decimal,  // a spin edit's value, to three decimals: each encodes back to its own byte
    Flag,     // a check box
    Choice,   // a list's item index
  };
  Kind kind = Kind::Whole;
  double number = 0;  // Whole, Decimal and the index of a Choice
  bool on = false;    // Flag
  std::string shown;  // Choice: the item as the list shows it

  bool operator==(const ParameterValue&) const = default;
};

struct NamedValue {
  std::string key;
  ParameterValue value;

  bool operator==(const NamedValue&) const = default;
};

// Where a key's value lives in the editor.
using KeyControl = std::variant<form::TrackBar EditorForm::*, form::CheckBox EditorForm::*,
                                form::DropDownList EditorForm::*, form::SpinEdit EditorForm::*>;

struct ParameterKey {
  std::string_view name;
  KeyControl control;
  bool type3Only = false;  // the legacy servo's block has no such field
};

// The keys a family has, in the order its values are told: the reduced page's for a type-4
// servo, else the full page's (the type-3 servo's own only for it).
std::vector<ParameterKey> keysOf(device::ServoFamily family);
const ParameterKey* findKey(const std::vector<ParameterKey>& keys, std::string_view name);
// Whether the key is one of some family.
bool anyFamilyHas(std::string_view name);
// The family's keys, separated by ", ".
std::string keyList(device::ServoFamily family);

const form::Control& controlOf(const EditorForm& editor, const KeyControl& control);
ParameterValue valueOf(const EditorForm& editor, const KeyControl& control);
// Each key the family has, with the value the editor holds for it; none for a family whose
// block the editor does not show.
std::vector<NamedValue> parameterValues(const EditorForm& editor, device::ServoFamily family);

struct KeyRange {
  std::string key;
  std::string values;  // "1..255", "0..10.5", "true|false"
};
// The keys the family has, each with the values the editor takes for it now.
std::vector<KeyRange> keyRanges(const EditorForm& editor, device::ServoFamily family);

}  // namespace servotune::params
