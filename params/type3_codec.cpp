/*
 * Converts between a type-3 servo's parameter block and the editor's full page. Decoding sets up
 * the page, then enables both service buttons from the production-date flag. It then fills
 * controls from the flag byte, travel, neutral, sensitivity and one of two PWM and damping sets
 * picked by a selector bit. Order matters because checking boxes runs editor rules that can change
 * other controls. Encoding changes the flag byte bit by bit and assigns value bytes in the
 * caller's block in place, so indices it never assigns keep what Write read from the servo.
 */
#include "params/type3_codec.h"

#include "params/big_endian.h"
#include "params/conversions.h"
#include "params/flag_bits.h"
#include "params/service_buttons.h"
#include "params/value_text.h"

namespace servotune::params {

namespace {
using namespace type3;

int rangeSelector(std::uint16_t upperLimit) {
  // The upper-limit word is scaled to microseconds. Above the wide threshold gives selector 0,
  // above the middle one gives 1, and anything lower gives 2.
  const float microseconds = static_cast<float>(upperLimit * kMicrosecondsPerTick);
  if (microseconds > kWideRangeAboveUs)
    return 0;
  return microseconds > kMiddleRangeAboveUs ? 1 : 2;
}

// The box to clear goes first: checking one while the other is still set would make the
// radio-system rule take the check back.
void showRadioSystem(Type3Block block, EditorForm& editor) {
  const std::uint8_t flags = block[kFlagByte];
  const bool futaba = (flags & kFlagFutaba) != 0;
  // With both bits set, FUTABA wins and SANWA shows cleared.
  const bool sanwa = !futaba && (flags & kFlagSanwa) != 0;
  if (futaba) {
    editor.sanwaSrBox.setChecked(false);
    editor.futabaSrBox.setChecked(true);
  } else {
    editor.futabaSrBox.setChecked(false);
    editor.sanwaSrBox.setChecked(sanwa);
  }
  // Each box is greyed while the other one is checked.
  editor.futabaSrBox.setEnabled(!sanwa);
  editor.sanwaSrBox.setEnabled(!futaba);
  if (futaba) {
    editor.ppmRangeLabel.setText(kFutabaPpmRangeText);
  } else if (sanwa) {
    editor.ppmRangeLabel.setText(kSanwaPpmRangeText);
  } else {
    // The range slider is set from the upper-limit word only when neither system is on; with
    // either on, the label shows that system's fixed text.
    editor.ppmRangeSlider.setPosition(rangeSelector(readWord(block, kPpmUpperLimitWord)));
    editor.ppmRangeLabel.setText(ppmRangeText(editor.ppmRangeSlider.position()));
  }
}

// Checking or clearing the box enables or greys the level edits through the editor's rule.
void showOverload(Type3Block block, EditorForm& editor) {
  const bool on = (block[kFlagByte] & kFlagOverload) != 0;
  editor.overloadBox.setChecked(on);
  // With protection off, the level edits keep their previous values.
  if (!on)
    return;
  for (int level = 0; level < 3; ++level) {
    editor.levelPwms[level]->setValue(pwmPercentFromByte(block[kLevelPwmBytes[level]]));
    editor.levelTimes[level]->setValue(type3SecondsFromByte(block[kLevelTimeBytes[level]]));
  }
}

int lostSignalIndex(std::uint8_t flags) {
  if ((flags & kFlagLostHold) == 0)
    return 0;
  // writeLostSignal maps these three indices back to the same two bits.
  return (flags & kFlagLostNeutral) != 0 ? 2 : 1;
}

int sensitivityFrom(std::uint8_t byte) {
  const int nibble = byte >> 4;
  // The high nibble less one, floored at 0: 0x35 gives 2, and nibbles 0 and 1 both give 0.
  return nibble <= 1 ? 0 : nibble - 1;
}

void writeRadioSystem(const EditorForm& editor, MutableType3Block block) {
  std::uint8_t& flags = block[kFlagByte];
  PpmLimits limits;
  if (editor.futabaSrBox.checked()) {
    flags |= kFlagFutaba;
    limits = kFutabaLimits;
  } else if (editor.sanwaSrBox.checked()) {
    // A FUTABA SR bit left standing would win over SANWA SR when the servo is next read.
    flags = static_cast<std::uint8_t>((flags | kFlagSanwa) & ~kFlagFutaba);
    limits = kSanwaLimits;
  } else {
    flags &= static_cast<std::uint8_t>(~(kFlagFutaba | kFlagSanwa));
    const int selector = editor.ppmRangeSlider.position();
    // Any selector other than 0 or 1 uses row 2 of the limits.
    limits = kRangeLimits[selector == 0 || selector == 1 ? selector : 2];
  }
  writeWord(block, kPpmUpperLimitWord, limits.upper);
  writeWord(block, kPpmLowerLimitWord, limits.lower);
}

void writeOverload(const EditorForm& editor, MutableType3Block block) {
  if (!editor.overloadBox.checked()) {
    // Clearing the box drops only the flag; the level bytes keep what the block held.
    block[kFlagByte] &= static_cast<std::uint8_t>(~kFlagOverload);
    return;
  }
  block[kFlagByte] |= kFlagOverload;
  for (int level = 0; level < 3; ++level) {
    block[kLevelPwmBytes[level]] = pwmByteFromPercent(editor.levelPwms[level]->value());
    block[kLevelTimeBytes[level]] = type3ByteFromSeconds(editor.levelTimes[level]->value());
  }
}

void writeLostSignal(const EditorForm& editor, MutableType3Block block) {
  std::uint8_t& flags = block[kFlagByte];
  switch (editor.lostSignalList.itemIndex()) {
    case 0:
      flags &= static_cast<std::uint8_t>(~(kFlagLostHold | kFlagLostNeutral));
      break;
    case 1:
      flags = static_cast<std::uint8_t>((flags | kFlagLostHold) & ~kFlagLostNeutral);
      break;
    // Any index other than 0 or 1, including a negative one, sets both bits, which decodes as
    // index 2.
    default:
      flags |= kFlagLostHold | kFlagLostNeutral;
  }
}
}  // namespace

void decodeType3(Type3Block block, EditorForm& editor, form::MainForm& form,
                 bool productionDateOk) {
  editor.setUpFullPage(kType3FullPage);
  enableServiceButtons(form, productionDateOk, productionDateOk);
  const std::uint8_t flags = block[kFlagByte];
  editor.softStartBox.setChecked((flags & kFlagSoftStart) != 0);
  showRadioSystem(block, editor);
  editor.inversionBox.setChecked((flags & kFlagInversion) != 0);
  showOverload(block, editor);
  editor.lostSignalList.setItemIndex(lostSignalIndex(flags));
  // The radio-system rules may have rescaled the travel above; the block has the last word.
  editor.travelSlider.setPosition(block[kTravelByte]);
  // Neutral is stored with a bias, and encodeType3 adds kNeutralBias back and masks the result to
  // a byte.
  editor.neutralSlider.setPosition(block[kNeutralByte] - kNeutralBias);
  editor.sensitivitySlider.setPosition(sensitivityFrom(block[kSensitivityByte]));
  // The selector bit only picks which stored set is shown, because the encoder writes the slider
  // values to every set.
  const int set = (block[kDisplaySelectorByte] & kDisplaySecondSetBit) != 0 ? 1 : 0;
  editor.pwmPowerSlider.setPosition(block[kPwmBytes[set]]);
  editor.dampingSlider.setPosition(readWord(block, kDampingWords[set]));
}

void encodeType3(const EditorForm& editor, MutableType3Block block) {
  setFlag(block[kFlagByte], kFlagSoftStart, editor.softStartBox.checked());
  writeRadioSystem(editor, block);
  const auto travel = static_cast<std::uint8_t>(editor.travelSlider.position());
  block[kTravelByte] = travel;
  block[kTravelCopyByte] = travel;
  block[kFlagByte] = applyInversion(block[kFlagByte], editor.inversionBox.checked(), kFlagInversion,
                                    kFlagInversionTwin);
  writeOverload(editor, block);
  writeLostSignal(editor, block);
  block[kNeutralByte] =
      static_cast<std::uint8_t>((editor.neutralSlider.position() + kNeutralBias) & 0xFF);
  block[kSensitivityByte] =
      static_cast<std::uint8_t>(((editor.sensitivitySlider.position() + 1) * 16) & 0xFF);
  const int pwm = editor.pwmPowerSlider.position();
  for (std::size_t pwmByte : kPwmBytes)
    block[pwmByte] = static_cast<std::uint8_t>(pwm & 0xFF);
  // After the loop, the fourth PWM byte is overwritten with the position less kSet4PwmOffset,
  // masked to a byte.
  block[kPwmBytes[3]] = static_cast<std::uint8_t>((pwm - kSet4PwmOffset) & 0xFF);
  for (std::size_t dampingWord : kDampingWords)
    writeWord(block, dampingWord, editor.dampingSlider.position());
}

}  // namespace servotune::params
