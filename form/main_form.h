#pragma once

// The named controls of the main window, in the state they have when the window is created.
// The parameter editor's controls live with the editor (params/).

#include "form/activity.h"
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

// The string each control is built with is its stable identity: the objectName of its Qt
// widget, by which the window tests and UI automation find it.
struct MainForm {
  MainForm();

  Timer pollTimer{"tmr1", kPollIntervalMs};
  Memo log{"cxm1"};
  // Shown beside the log while a firmware update programs the servo.
  ProgressBar updateProgress{"updateProgress"};

  TabSheet fullPage{"cxtbsht1"};
  TabSheet reducedPage{"cxtbsht4"};
  PageContainer parameterPages{"cxpgcntrl1", {&fullPage, &reducedPage}};

  Label servoNameLabel{"cxlblServoName"};
  Label manufactureLabel{"cxlblManuf"};
  Label firmwareLabel{"cxlblFirm"};
  Label reducedServoNameLabel{"cxlbl5"};
  Label reducedManufactureLabel{"cxlbl6"};
  Label reducedFirmwareLabel{"cxlbl7"};

  // The reduced page has its own information labels.
  InformationLabels informationLabels(bool reduced) {
    if (reduced)
      return {reducedServoNameLabel, reducedManufactureLabel, reducedFirmwareLabel};
    return {servoNameLabel, manufactureLabel, firmwareLabel};
  }

  Image connectedBadge{"imgConn"};
  Image notConnectedBadge{"imgNoConn"};
  Image topBanner{"img1"};
  Image bottomBanner{"img2"};
  Image websiteLink{"img7"};
  Image alternateWebsiteLink{"Image1"};
  Image communityLink{"img8"};

  Button readButton{"imgRead", "Read"};
  Button writeButton{"img5", "Write"};
  Button openButton{"imgOpen", "Open"};
  Button saveButton{"imgSave", "Save"};
  Button firmwareButton{"imgUPF", "UPF"};
  Button defaultButton{"vgcrnrbtnCornerButton9", "Default"};
  Button exitButton{"imgExit", "Exit"};

  // Whether a button's operation is running.
  Activity activity;

  // The action buttons, top to bottom.
  Button* actionButtons[7] = {&readButton,     &writeButton,   &openButton, &saveButton,
                              &firmwareButton, &defaultButton, &exitButton};
};

}  // namespace servotune::form
