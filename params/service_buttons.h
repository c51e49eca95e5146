#pragma once

// The two main-window buttons whose use a decoder decides: Default and the firmware update.

#include "form/main_form.h"

namespace servotune::params {

inline void enableServiceButtons(form::MainForm& form, bool defaultEnabled, bool updateEnabled) {
  form.defaultButton.setEnabled(defaultEnabled);
  form.firmwareButton.setEnabled(updateEnabled);
}

}  // namespace servotune::params
