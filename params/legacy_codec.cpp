/*
 * Moves a legacy block into the full editor page and back, and builds the frame that carries it to
 * the servo. Decoding first sets the page up for the legacy family and greys the service buttons.
 * Encoding writes only the editor's bytes into the caller's block, so a block decoded and then
 * encoded keeps the bytes no control maps. Some fields are stored in derived forms: neutral with a
 * bias, sensitivity as a table code, soft start as a threshold, and the levels through the shared
 * conversions.
 */
#include "params/legacy_codec.h"

#include <algorithm>
#include <numeric>

#include "params/conversions.h"
#include "params/flag_bits.h"
#include "params/service_buttons.h"

namespace servotune::params {

namespace {
using namespace legacy;

// Returns the index of the first limit at least the code. It searches only the first three limits,
// so anything above 52 gives 3: 14 gives 0, 20 gives 1, 200 gives 3.
int sensitivityFrom(std::uint8_t code) {
  const auto* const found =
      std::find_if(std::begin(kSensitivityCodes), std::end(kSensitivityCodes) - 1,
                   [code](std::uint8_t limit) { return code <= limit; });
  return static_cast<int>(found - std::begin(kSensitivityCodes));
}
}  // namespace

void decodeLegacy(LegacyBlock block, EditorForm& editor, form::MainForm& form) {
  editor.setUpFullPage(kLegacyFullPage);
  enableServiceButtons(form, false, false);
  // Stored 240 shows as neutral 0, 254 as 14.
  editor.neutralSlider.setPosition(block[kNeutralByte] - kNeutralBias);
  editor.travelSlider.setPosition(block[kTravelByte]);
  editor.dampingSlider.setPosition(block[kDampingByte]);
  editor.pwmPowerSlider.setPosition(block[kPwmByte]);
  editor.sensitivitySlider.setPosition(sensitivityFrom(block[kSensitivityByte]));
  // Any byte up to 10 reads as on, so encoding rewrites a stored 5 as 10.
  editor.softStartBox.setChecked(block[kSoftStartByte] <= kSoftStartOn);
  const std::uint8_t flags = block[kFlagByte];
  editor.inversionBox.setChecked((flags & kFlagInversion) != 0);
  // FUTABA SR is a plain option here; a type-3 block with SANWA SR may have greyed it out.
  editor.futabaSrBox.setEnabled(true);
  editor.futabaSrBox.setChecked((flags & kFlagFutaba) != 0);
  // Only the hold bit picks the item; setUpFullPage has removed Go Neutral Position from this
  // page.
  editor.lostSignalList.setItemIndex((flags & kFlagLostHold) != 0 ? 1 : 0);
  // Overload protection is always on for this family; checking the box enables the levels.
  editor.overloadBox.setChecked(true);
  for (int level = 0; level < 3; ++level) {
    editor.levelPwms[level]->setValue(pwmPercentFromByte(block[kLevelPwmBytes[level]]));
    editor.levelTimes[level]->setValue(legacySecondsFromByte(block[kLevelTimeBytes[level]]));
  }
}

void encodeLegacy(const EditorForm& editor, MutableLegacyBlock block) {
  const auto travel = static_cast<std::uint8_t>(editor.travelSlider.position());
  block[kTravelCopyByte] = travel;
  block[kTravelByte] = travel;
  const int neutral = editor.neutralSlider.position();
  // Neutral −14 stores 226 here and 33 in the companion byte; the mask keeps the low 8 bits of any
  // sum.
  block[kNeutralByte] = static_cast<std::uint8_t>((neutral + kNeutralBias) & 0xFF);
  block[kNeutralCompanionByte] =
      static_cast<std::uint8_t>((neutral + kNeutralCompanionBias) & 0xFF);
  block[kDampingByte] = static_cast<std::uint8_t>(editor.dampingSlider.position());
  block[kPwmByte] = static_cast<std::uint8_t>(editor.pwmPowerSlider.position());
  const int sensitivity = editor.sensitivitySlider.position();
  // Positions 0 to 2 take their own code; any other position falls back to the last code, 78.
  block[kSensitivityByte] =
      kSensitivityCodes[sensitivity >= 0 && sensitivity <= 2 ? sensitivity : 3];
  block[kSoftStartByte] = editor.softStartBox.checked() ? kSoftStartOn : kSoftStartOff;
  // setFlag changes only its own bit, so the other flag bits keep what the block held.
  setFlag(block[kFlagByte], kFlagInversion, editor.inversionBox.checked());
  setFlag(block[kFlagByte], kFlagFutaba, editor.futabaSrBox.checked());
  setFlag(block[kFlagByte], kFlagLostHold, editor.lostSignalList.itemIndex() == 1);
  for (int level = 0; level < 3; ++level) {
    // A decoded 60.0 % encodes back to 153.
    block[kLevelPwmBytes[level]] = pwmByteFromPercent(editor.levelPwms[level]->value());
    block[kLevelTimeBytes[level]] = legacyByteFromSeconds(editor.levelTimes[level]->value());
  }
}

LegacyFrame legacyWriteFrame(LegacyBlock block) {
  LegacyFrame frame{};
  frame[0] = kFrameLeadByte;
  std::copy_n(block.begin(), kFramedBlockBytes, frame.begin() + 1);
  // The checksum is the sum of the framed block bytes, low 8 bits kept; the 0u start makes the sum
  // unsigned.
  frame[kFrameBytes - 1] = static_cast<std::uint8_t>(
      std::accumulate(block.begin(), block.begin() + kFramedBlockBytes, 0u) & 0xFF);
  return frame;
}

}  // namespace servotune::params
