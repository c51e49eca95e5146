/*
 * Moves the type-4 servo's three editor-owned fields between a raw block and the reduced page:
 * decode fills the inversion box and the two sliders from bytes 37, 18 and 54, and encode writes
 * those fields back in place.
 */
#include "params/type4_codec.h"

#include "params/flag_bits.h"
#include "params/service_buttons.h"

namespace servotune::params {

using namespace type4;

void decodeType4(Type4Block block, EditorForm& editor, form::MainForm& form) {
  enableServiceButtons(form, false, true);
  editor.reducedInversionBox.setChecked((block[kFlagByte] & kFlagInversion) != 0);
  editor.reducedPwmPowerSlider.setPosition(block[kPwmByte]);
  editor.protectionTimeSlider.setPosition(block[kProtectionTimeByte]);
}

void encodeType4(const EditorForm& editor, MutableType4Block block) {
  block[kFlagByte] = applyInversion(block[kFlagByte], editor.reducedInversionBox.checked(),
                                    kFlagInversion, kFlagInversionTwin);
  // The casts keep only the low eight bits of each slider position.
  block[kPwmByte] = static_cast<std::uint8_t>(editor.reducedPwmPowerSlider.position());
  block[kProtectionTimeByte] = static_cast<std::uint8_t>(editor.protectionTimeSlider.position());
}

}  // namespace servotune::params
