/*
 * Puts the main window's controls in their starting state: polling off, the progress bar and
 * connected badge hidden, and both connection badges at one left edge.
 */
#include "form/main_form.h"

namespace servotune::form {

MainForm::MainForm() {
  pollTimer.setEnabled(false);
  updateProgress.setVisible(false);
  connectedBadge.setVisible(false);
  notConnectedBadge.setLeft(kConnectionIndicatorLeft);
  connectedBadge.setLeft(kConnectionIndicatorLeft);
}

}  // namespace servotune::form
