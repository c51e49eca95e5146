#pragma once

// The parameter editor's named controls on the full page (type-3 and legacy servos) and the
// reduced page (type-4 servo), with their captions, ranges, steps, formats and start values.

#include "form/controls.h"

namespace servotune::params {

constexpr const char* kTimeFormat = "0.0 S";
constexpr const char* kPercentFormat = "0.0 %";
constexpr double kTimeStepS = 0.2;
constexpr double kPercentStep = 0.1;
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

struct EditorForm {
  EditorForm();

  // Sets the full page's ranges and options for a servo family, before its block is shown.
  void setUpFullPage(const FullPageSetup& setup);

  // Full parameter page.
  form::TrackBar rztrAngle{"rztrAngle", 1, 255, 22};
  form::TrackBar rztrNeutral{"rztrNeutral", -127, 127, 0};
  form::TrackBar rztrDamping{"rztrDamping", 50, 600, 50};
  form::TrackBar rztrPWM{"rztrPWM", 100, 255, 100};
  form::TrackBar rztrSensi{"rztrSensi", 0, 3, 1};
  form::TrackBar rztrPPM{"rztrPPM", 0, 2, 0};  // PPM range selector, always hidden

  form::Label lbl1{"lbl1"};  // PPM range, always hidden
  form::Label lbl2{"lbl2"};  // travel
  form::Label lbl3{"lbl3"};  // PWM power
  form::Label lbl4{"lbl4"};  // damping
  form::Label lbl5{"lbl5"};  // sensitivity
  form::Label lbl6{"lbl6"};  // neutral
  form::Label lbl7{"lbl7"};  // caption of the lost-signal list
  form::Label lbl8{"lbl8"};
  form::Label lbl9{"lbl9"};
  form::Label lbl10{"lbl10"};

  form::CheckBox ckSoftStart{"ckSoftStart", "Soft Start"};
  form::CheckBox ckInv{"ckInv", "Inversion"};
  form::CheckBox ckNB{"ckNB", "FUTABA SR"};
  form::CheckBox ckSSR{"ckSSR", "SANWA SR"};
  form::DropDownList cbbLostPPM{
      "cbbLostPPM", {kLostSignalRelease, kLostSignalKeep, kLostSignalNeutral}, 0};
  form::CheckBox ckOLpro{"ckOLpro", "Over Load Protection"};

  form::SpinEdit edtL1Time{"edtL1Time", 0, kType3LevelTimeMaxS, kTimeStepS, 1.5, kTimeFormat};
  form::SpinEdit edtL2Time{"edtL2Time", 0, kType3LevelTimeMaxS, kTimeStepS, 5, kTimeFormat};
  form::SpinEdit edtL3Time{"edtL3Time", 0, kType3LevelTimeMaxS, kTimeStepS, 10.5, kTimeFormat};
  form::SpinEdit edtL1PWM{"edtL1PWM", kPwmMinPct, kPwmMaxPct, kPercentStep, 60, kPercentFormat};
  form::SpinEdit edtL2PWM{"edtL2PWM", kPwmMinPct, kPwmMaxPct, kPercentStep, 40, kPercentFormat};
  form::SpinEdit edtL3PWM{"edtL3PWM", kPwmMinPct, kPwmMaxPct, kPercentStep, 29, kPercentFormat};

  // Reduced parameter page.
  form::TrackBar rztr3{"rztr3", 2, 255, 100};  // PWM power
  form::TrackBar rztr2{"rztr2", 0, 255, 60};   // protection time in tenths of a second
  form::Label lbl13{"lbl13"};
  form::Label lbl12{"lbl12"};
  form::CheckBox ck1{"ck1", "Inversion"};

  // The overload levels, as (time, PWM) rows 1 to 3.
  form::SpinEdit* const levelTimes[3] = {&edtL1Time, &edtL2Time, &edtL3Time};
  form::SpinEdit* const levelPwms[3] = {&edtL1PWM, &edtL2PWM, &edtL3PWM};
};

}  // namespace servotune::params
