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
  const bool sanwa = !futaba && (flags & kFlagSanwa) != 0;
  if (futaba) {
    editor.ckSSR.setChecked(false);
    editor.ckNB.setChecked(true);
  } else {
    editor.ckNB.setChecked(false);
    editor.ckSSR.setChecked(sanwa);
  }
  editor.ckNB.setEnabled(!sanwa);
  editor.ckSSR.setEnabled(!futaba);
  if (futaba) {
    editor.lbl1.setText(kFutabaPpmRangeLabel);
  } else if (sanwa) {
    editor.lbl1.setText(kSanwaPpmRangeLabel);
  } else {
    editor.rztrPPM.setPosition(rangeSelector(readWord(block, kPpmUpperLimitWord)));
    editor.lbl1.setText(ppmRangeLabel(editor.rztrPPM.position()));
  }
}

// Checking or clearing the box enables or greys the level edits through the editor's rule.
void showOverload(Type3Block block, EditorForm& editor) {
  const bool on = (block[kFlagByte] & kFlagOverload) != 0;
  editor.ckOLpro.setChecked(on);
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
  return (flags & kFlagLostNeutral) != 0 ? 2 : 1;
}

int sensitivityFrom(std::uint8_t byte) {
  const int nibble = byte >> 4;
  return nibble <= 1 ? 0 : nibble - 1;
}

void writeRadioSystem(const EditorForm& editor, MutableType3Block block) {
  std::uint8_t& flags = block[kFlagByte];
  PpmLimits limits;
  if (editor.ckNB.checked()) {
    flags |= kFlagFutaba;
    limits = kFutabaLimits;
  } else if (editor.ckSSR.checked()) {
    flags |= kFlagSanwa;
    limits = kSanwaLimits;
  } else {
    flags &= static_cast<std::uint8_t>(~(kFlagFutaba | kFlagSanwa));
    const int selector = editor.rztrPPM.position();
    limits = kRangeLimits[selector == 0 || selector == 1 ? selector : 2];
  }
  writeWord(block, kPpmUpperLimitWord, limits.upper);
  writeWord(block, kPpmLowerLimitWord, limits.lower);
}

void writeOverload(const EditorForm& editor, MutableType3Block block) {
  if (!editor.ckOLpro.checked()) {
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
  switch (editor.cbbLostPPM.itemIndex()) {
    case 0:
      flags &= static_cast<std::uint8_t>(~(kFlagLostHold | kFlagLostNeutral));
      break;
    case 1:
      flags = static_cast<std::uint8_t>((flags | kFlagLostHold) & ~kFlagLostNeutral);
      break;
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
  editor.ckSoftStart.setChecked((flags & kFlagSoftStart) != 0);
  showRadioSystem(block, editor);
  editor.ckInv.setChecked((flags & kFlagInversion) != 0);
  showOverload(block, editor);
  editor.cbbLostPPM.setItemIndex(lostSignalIndex(flags));
  // The radio-system rules may have rescaled the travel above; the block has the last word.
  editor.rztrAngle.setPosition(block[kTravelByte]);
  editor.rztrNeutral.setPosition(block[kNeutralByte] - kNeutralBias);
  editor.rztrSensi.setPosition(sensitivityFrom(block[kSensitivityByte]));
  const int set = (block[kDisplaySelectorByte] & kDisplaySecondSetBit) != 0 ? 1 : 0;
  editor.rztrPWM.setPosition(block[kPwmBytes[set]]);
  editor.rztrDamping.setPosition(readWord(block, kDampingWords[set]));
}

void encodeType3(const EditorForm& editor, MutableType3Block block) {
  setFlag(block[kFlagByte], kFlagSoftStart, editor.ckSoftStart.checked());
  writeRadioSystem(editor, block);
  const auto travel = static_cast<std::uint8_t>(editor.rztrAngle.position());
  block[kTravelByte] = travel;
  block[kTravelCopyByte] = travel;
  block[kFlagByte] =
      applyInversion(block[kFlagByte], editor.ckInv.checked(), kFlagInversion, kFlagInversionTwin);
  writeOverload(editor, block);
  writeLostSignal(editor, block);
  block[kNeutralByte] =
      static_cast<std::uint8_t>((editor.rztrNeutral.position() + kNeutralBias) & 0xFF);
  block[kSensitivityByte] =
      static_cast<std::uint8_t>(((editor.rztrSensi.position() + 1) * 16) & 0xFF);
  const int pwm = editor.rztrPWM.position();
  for (std::size_t pwmByte : kPwmBytes)
    block[pwmByte] = static_cast<std::uint8_t>(pwm & 0xFF);
  block[kPwmBytes[3]] = static_cast<std::uint8_t>((pwm - kSet4PwmOffset) & 0xFF);
  for (std::size_t dampingWord : kDampingWords)
    writeWord(block, dampingWord, editor.rztrDamping.position());
}

}  // namespace servotune::params
