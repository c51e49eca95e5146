#include "params/type4_codec.h"

#include "params/flag_bits.h"
#include "params/service_buttons.h"

namespace servotune::params {

using namespace type4;

void decodeType4(Type4Block block, EditorForm& editor, form::MainForm& form) {
  enableServiceButtons(form, false, true);
  editor.ck1.setChecked((block[kFlagByte] & kFlagInversion) != 0);
  editor.rztr3.setPosition(block[kPwmByte]);
  editor.rztr2.setPosition(block[kProtectionTimeByte]);
}

void encodeType4(const EditorForm& editor, MutableType4Block block) {
  block[kFlagByte] =
      applyInversion(block[kFlagByte], editor.ck1.checked(), kFlagInversion, kFlagInversionTwin);
  block[kPwmByte] = static_cast<std::uint8_t>(editor.rztr3.position());
  block[kProtectionTimeByte] = static_cast<std::uint8_t>(editor.rztr2.position());
}

}  // namespace servotune::params
