#pragma once

// The named controls of the main window, in the state they have when the window is created.
// The parameter editor's controls live with the editor (params/).

#include "form/controls.h"

namespace servotune::form {

constexpr int kPollIntervalMs = 300;
constexpr int kConnectionIndicatorLeft = 16;

// The servo's name, manufacture and firmware labels of one parameter page.
struct InformationLabels {
  Label& name;
  Label& manufacture;
  Label& firmware;
};

struct MainForm {
  MainForm();

  Timer tmr1{"tmr1", kPollIntervalMs};
  Memo cxm1{"cxm1"};

  TabSheet cxtbsht1{"cxtbsht1"};  // full parameter page
  TabSheet cxtbsht4{"cxtbsht4"};  // reduced parameter page
  PageContainer cxpgcntrl1{"cxpgcntrl1", {&cxtbsht1, &cxtbsht4}};

  Label cxlblServoName{"cxlblServoName"};
  Label cxlblManuf{"cxlblManuf"};
  Label cxlblFirm{"cxlblFirm"};
  Label cxlbl5{"cxlbl5"};
  Label cxlbl6{"cxlbl6"};
  Label cxlbl7{"cxlbl7"};

  // The reduced page has its own information labels.
  InformationLabels informationLabels(bool reducedPage) {
    if (reducedPage)
      return {cxlbl5, cxlbl6, cxlbl7};
    return {cxlblServoName, cxlblManuf, cxlblFirm};
  }

  Image imgConn{"imgConn"};
  Image imgNoConn{"imgNoConn"};
  Image img1{"img1"};
  Image img2{"img2"};
  Image img7{"img7"};
  Image Image1{"Image1"};
  Image img8{"img8"};

  Button imgRead{"imgRead", "Read"};
  Button img5{"img5", "Write"};
  Button imgOpen{"imgOpen", "Open"};
  Button imgSave{"imgSave", "Save"};
  Button imgUPF{"imgUPF", "UPF"};
  Button vgcrnrbtnCornerButton9{"vgcrnrbtnCornerButton9", "Default"};
  Button imgExit{"imgExit", "Exit"};

  // The action buttons, top to bottom.
  Button* actionButtons[7] = {&imgRead, &img5, &imgOpen, &imgSave, &imgUPF, &vgcrnrbtnCornerButton9,
                              &imgExit};
};

}  // namespace servotune::form
