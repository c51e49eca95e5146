#include "form/main_form.h"

namespace servotune::form {

MainForm::MainForm() {
  tmr1.setEnabled(false);
  imgConn.setVisible(false);
  imgNoConn.setLeft(kConnectionIndicatorLeft);
  imgConn.setLeft(kConnectionIndicatorLeft);
}

}  // namespace servotune::form
