#pragma once

// The parameter editor's named controls on the full page (type-3 and legacy servos) and the
// reduced page (type-4 servo), with their captions, ranges, steps, formats and start values.

#include "form/controls.h"

namespace servotune::params {

constexpr const char* kTimeFormat = "0.0 S";
constexpr const char* kPercentFormat = "0.0 %";
constexpr double kTimeStepS = 0.2;
constexpr double kPwmStepPct = 0.1;
constexpr double kType3LevelTimeMaxS = 10.5;
constexpr double kLegacyLevelTimeMaxS = 19.6;
constexpr double kPwmMinPct = 29;
constexpr double kPwmMaxPct = 100;

constexpr const char* kLostSignalRelease = "Release";
constexpr const char* kLostSignalKeep = "Keep Position";
constexpr const char* kLostSignalNeutral = "Go Neutral Position";

// The full page serves the type-3 and the legacy servo; this is what differs between them.
struct FullPageSetup {
  int neutralMin, neutralMax;
  int dampingMin, dampingMax;
  int travelMin, travelMax;
  double levelTimeMaxS;
  bool type3Options;  // SANWA SR, overload protection and "Go Neutral Position"
};
constexpr FullPageSetup kType3FullPage = {-127, 127, 50, 600, 1, 255, kType3LevelTimeMaxS, true};
constexpr FullPageSetup kLegacyFullPage = {-14, 14, 5, 100, 130, 255, kLegacyLevelTimeMaxS, false};

// The string each control is built with is its stable identity: the objectName of its Qt
// widget, by which the window tests and UI automation find it.
struct EditorForm {
  EditorForm();

  // Sets the full page's ranges and options for a servo family, before its block is shown.
  void setUpFullPage(const FullPageSetup& setup);

  // Full parameter page.
  form::TrackBar travelSlider{"rztrAngle", 1, 255, 22};
  form::TrackBar neutralSlider{"rztrNeutral", -127, 127, 0};
  form::TrackBar dampingSlider{"rztrDamping", 50, 600, 50};
  form::TrackBar pwmPowerSlider{"rztrPWM", 100, 255, 100};
  form::TrackBar sensitivitySlider{"rztrSensi", 0, 3, 1};
  form::TrackBar ppmRangeSlider{"rztrPPM", 0, 2, 0};  // always hidden

  form::Label ppmRangeLabel{"lbl1"};  // always hidden
  form::Label travelLabel{"lbl2"};
  form::Label pwmPowerLabel{"lbl3"};
  form::Label dampingLabel{"lbl4"};
  form::Label sensitivityLabel{"lbl5"};
  form::Label neutralLabel{"lbl6"};
  form::Label lostSignalCaption{"lbl7"};
  form::Label level1Label{"lbl8"};
  form::Label level2Label{"lbl9"};
  form::Label level3Label{"lbl10"};

  form::CheckBox softStartBox{"ckSoftStart", "Soft Start"};
  form::CheckBox inversionBox{"ckInv", "Inversion"};
  form::CheckBox futabaSrBox{"ckNB", "FUTABA SR"};
  form::CheckBox sanwaSrBox{"ckSSR", "SANWA SR"};
  form::DropDownList lostSignalList{
      "cbbLostPPM", {kLostSignalRelease, kLostSignalKeep, kLostSignalNeutral}, 0};
  form::CheckBox overloadBox{"ckOLpro", "Over Load Protection"};

  form::SpinEdit level1TimeEdit{"edtL1Time", 0, kType3LevelTimeMaxS, kTimeStepS, 1.5, kTimeFormat};
  form::SpinEdit level2TimeEdit{"edtL2Time", 0, kType3LevelTimeMaxS, kTimeStepS, 5, kTimeFormat};
  form::SpinEdit level3TimeEdit{"edtL3Time", 0, kType3LevelTimeMaxS, kTimeStepS, 10.5, kTimeFormat};
  form::SpinEdit level1PwmEdit{"edtL1PWM", kPwmMinPct, kPwmMaxPct, kPwmStepPct, 60, kPercentFormat};
  form::SpinEdit level2PwmEdit{"edtL2PWM", kPwmMinPct, kPwmMaxPct, kPwmStepPct, 40, kPercentFormat};
  form::SpinEdit level3PwmEdit{"edtL3PWM", kPwmMinPct, kPwmMaxPct, kPwmStepPct, 29, kPercentFormat};

  // Reduced parameter page.
  form::TrackBar reducedPwmPowerSlider{"rztr3", 2, 255, 100};
  form::TrackBar protectionTimeSlider{"rztr2", 0, 255, 60};  // tenths of a second
  form::Label reducedPwmPowerLabel{"lbl13"};
  form::Label protectionTimeLabel{"lbl12"};
  form::CheckBox reducedInversionBox{"ck1", "Inversion"};

  // The overload levels, as (time, PWM) rows 1 to 3.
  form::SpinEdit* const levelTimes[3] = {&level1TimeEdit, &level2TimeEdit, &level3TimeEdit};
  form::SpinEdit* const levelPwms[3] = {&level1PwmEdit, &level2PwmEdit, &level3PwmEdit};
};

}  // namespace servotune::params
