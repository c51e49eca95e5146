/*
 * Builds the widgets of the two parameter pages, each on a background picture. Every widget sits
 * at fixed pixel coordinates, takes its object name from its model control and is bound to that
 * control together with the Crossing. Small helpers each make one kind of widget. trackRows,
 * overloadRows and rightColumn fill the full page, while buildReducedPage uses the same helpers
 * with its own coordinates. Captions are set as buddies of the controls they name, so a label's
 * mnemonic moves the focus to its control.
 */
#include "app/editor_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <functional>

#include "app/artwork_indicators.h"
#include "app/click_area.h"
#include "app/svg_picture.h"
#include "app/theme.h"
#include "app/value_text_slider.h"
#include "params/value_text.h"

namespace servotune::app {

namespace {

// Labels, track bars and check boxes take the row height; spin boxes and the drop-down list take
// the edit height.
constexpr int kRowHeight = 22;
constexpr int kEditHeight = 21;

// Full page.
constexpr int kTrackLabelLeft = 48;
// A caption runs from 48 to 204, leaving 4 pixels before its bar at 208. The bar ends at 340,
// clear of the right column at 360.
constexpr int kTrackLabelWidth = 156;
constexpr int kTrackBarLeft = 208;
constexpr int kTrackBarWidth = 132;
// The five main rows lie roughly 29 pixels apart, and each caption shares its bar's top.
constexpr int kTravelTop = 40;
constexpr int kNeutralTop = 69;
constexpr int kDampingTop = 98;
constexpr int kPwmTop = 126;
constexpr int kSensitivityTop = 155;
// The PPM row sits at the very top of the page, with its bar 4 pixels below its caption.
constexpr int kPpmLabelTop = 4;
constexpr int kPpmBarTop = 8;
constexpr int kOverloadLeft = 48;
constexpr int kOverloadTop = 208;
// The three overload levels follow 24 pixels apart, under the overload check box at 208.
constexpr int kLevelTops[3] = {228, 252, 276};
constexpr int kLevelLabelLeft = 48;
// Each level caption spans 48 to 120, its time edit 120 to 201 and its PWM edit 216 to 297.
constexpr int kLevelTimeLeft = 120;
constexpr int kLevelPwmLeft = 216;
constexpr int kLevelEditWidth = 81;
constexpr int kRightColumnLeft = 360;
constexpr int kRightColumnWidth = 200;
constexpr int kSoftStartTop = 48;
constexpr int kInversionTop = 72;
constexpr int kFutabaTop = 96;
constexpr int kSanwaTop = 120;
// The caption's height is the gap down to the list: 184 - 168 = 16.
constexpr int kLostSignalCaptionTop = 168;
constexpr int kLostSignalListTop = 184;
constexpr int kLostSignalListWidth = 177;
constexpr int kInformationTop = 216;
constexpr int kInformationWidth = 240;
constexpr int kInformationHeight = 96;

// Reduced page.
constexpr int kReducedLabelLeft = 64;
constexpr int kReducedLabelWidth = 156;
constexpr int kReducedBarLeft = 224;
constexpr int kReducedBarWidth = 153;
constexpr int kReducedPwmTop = 49;
constexpr int kReducedTimeTop = 80;
constexpr int kReducedInversionTop = 136;
constexpr int kReducedInformationTop = 176;

// Set on the page, so it applies to every child. Labels and check boxes are transparent so the
// background picture shows through, and disabled check boxes and spin boxes turn grey.
const char* kPageStyle =
    "QLabel, QCheckBox { color: white; background: transparent; }"
    "QCheckBox::indicator { width: 14px; height: 14px; }"
    "QCheckBox::indicator:unchecked { border: 1px solid #8fa3ba; border-radius: 2px;"
    " background: #1b2736; }"
    "QCheckBox::indicator:unchecked:disabled { border-color: #4a5560; }"
    "QCheckBox:disabled { color: #7a7a7a; }"
    "QGroupBox { color: white; border: 1px solid #5a6f88; border-radius: 4px; margin-top: 8px; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }"
    "QDoubleSpinBox { background: #2a2a2a; color: white; border: 1px solid #5a6f88; }"
    "QDoubleSpinBox:disabled { color: #7a7a7a; border-color: #444; }";

// Returns the widget it was given, so a call can create, place and keep it in one expression.
template <typename Widget>
Widget* place(Widget* widget, const form::Control& control, int left, int top, int width,
              int height) {
  widget->setObjectName(QString::fromStdString(control.objectName()));
  widget->setGeometry(left, top, width, height);
  return widget;
}

QWidget* makePage(QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* background = new SvgPicture(":/artwork/page_background.svg", page);
  // Geometry is relative to the page. Moving the container rectangle to the origin keeps its size,
  // so the picture covers the page from its top-left corner.
  background->setGeometry(kPageContainerRect.translated(-kPageContainerRect.topLeft()));
  page->setStyleSheet(kPageStyle);
  return page;
}

QFont boldArial() {
  return arialFont(kEditorFontPixels, true);
}

// Returned so that the caller can make it the buddy of the control it names.
QLabel* label(form::Label& model, Crossing& crossing, QWidget* page, int left, int top, int width) {
  auto* widget = place(new QLabel(page), model, left, top, width, kRowHeight);
  widget->setFont(boldArial());
  bindLabel(model, widget, crossing);
  return widget;
}

// How a track bar's value reads beside it, without the caption.
using ValueText = std::function<QString(int position)>;

ValueText numberText() {
  // The position as a plain number, e.g. 120 gives "120".
  return [](int position) { return QString::number(position); };
}

// A track bar with the value label that names it for screen readers.
void trackBar(form::TrackBar& model, Crossing& crossing, QLabel* caption, const char* name,
              ValueText valueText, int left, int top, int width) {
  // Parented to the caption's parent, so the bar lies on the same page as its label.
  auto* widget = place(new ValueTextSlider(std::move(valueText), caption->parentWidget()), model,
                       left, top, width, kRowHeight);
  // PageUp, PageDown and clicks on the groove move the bar one position, like the arrow keys.
  widget->setPageStep(1);
  widget->setAccessibleName(name);
  caption->setBuddy(widget);
  bindTrackBar(model, widget, crossing);
}

void checkBox(form::CheckBox& model, Crossing& crossing, QWidget* page, int left, int top) {
  // As wide as the right column even on the reduced page, so long captions are not cut off.
  auto* widget = place(new QCheckBox(page), model, left, top, kRightColumnWidth, kRowHeight);
  widget->setStyle(artworkIndicators());
  widget->setFont(boldArial());
  bindCheckBox(model, widget, crossing);
}

QDoubleSpinBox* levelEdit(form::SpinEdit& model, Crossing& crossing, QWidget* page, int left,
                          int top, const QString& name) {
  // Returned so that the level's caption can take the time edit as its buddy.
  auto* widget = place(new QDoubleSpinBox(page), model, left, top, kLevelEditWidth, kEditHeight);
  widget->setStyle(artworkIndicators());
  widget->setFont(arialFont(kEditorFontPixels));
  widget->setAccessibleName(name);
  bindSpinEdit(model, widget, crossing);
  return widget;
}

void informationBox(Crossing& crossing, QWidget* page, int left, int top, form::Label& name,
                    form::Label& manufacture, form::Label& firmware) {
  auto* box = new QGroupBox("  Servo Information  ", page);
  box->setGeometry(left, top, kInformationWidth, kInformationHeight);
  box->setFont(boldArial());
  // The three labels sit at 20, 44 and 68, inside the box's height of 96. They are inset 12 pixels
  // and are 20 pixels narrower than the box.
  int row = 20;
  for (form::Label* model : {&name, &manufacture, &firmware}) {
    label(*model, crossing, box, 12, row, kInformationWidth - 20);
    row += 24;
  }
}

ValueText pwmPowerText(char decimalSeparator) {
  // The separator is captured by value, so the text keeps the one read when the page was built.
  return [decimalSeparator](int position) {
    return QString::fromStdString(params::pwmPowerValueText(position, decimalSeparator));
  };
}

void trackRows(core::Core& core, params::EditorForm& editor, Crossing& crossing, QWidget* page) {
  // Each row holds references into the editor form, so the form must outlive this loop; the PPM
  // row is the only one whose caption and bar tops differ.
  const struct {
    form::Label& label;
    form::TrackBar& bar;
    const char* name;
    ValueText valueText;
    int labelTop;
    int barTop;
  } rows[] = {
      {editor.travelLabel, editor.travelSlider, "Travel Range", numberText(), kTravelTop,
       kTravelTop},
      {editor.neutralLabel, editor.neutralSlider, "Servo Neutral", numberText(), kNeutralTop,
       kNeutralTop},
      {editor.dampingLabel, editor.dampingSlider, "Damping Factor", numberText(), kDampingTop,
       kDampingTop},
      {editor.pwmPowerLabel, editor.pwmPowerSlider, "PWM Power",
       pwmPowerText(core.host.decimalSeparator()), kPwmTop, kPwmTop},
      {editor.sensitivityLabel, editor.sensitivitySlider, "Sensitivity",
       [](int position) { return QString::fromStdString(params::sensitivityName(position)); },
       kSensitivityTop, kSensitivityTop},
      {editor.ppmRangeLabel, editor.ppmRangeSlider, "PPM Range", numberText(), kPpmLabelTop,
       kPpmBarTop}};
  for (const auto& row : rows) {
    QLabel* caption =
        label(row.label, crossing, page, kTrackLabelLeft, row.labelTop, kTrackLabelWidth);
    trackBar(row.bar, crossing, caption, row.name, row.valueText, kTrackBarLeft, row.barTop,
             kTrackBarWidth);
  }
}

void overloadRows(params::EditorForm& editor, Crossing& crossing, QWidget* page) {
  checkBox(editor.overloadBox, crossing, page, kOverloadLeft, kOverloadTop);
  // Index n of these labels belongs with index n of levelTimes and levelPwms.
  form::Label* rowLabels[3] = {&editor.level1Label, &editor.level2Label, &editor.level3Label};
  for (int row = 0; row < 3; ++row) {
    QLabel* caption = label(*rowLabels[row], crossing, page, kLevelLabelLeft, kLevelTops[row],
                            kLevelTimeLeft - kLevelLabelLeft);
    // Row 0 gives "Level 1 ", so the edits are named "Level 1 time" and "Level 1 PWM power".
    const QString level = QString("Level %1 ").arg(row + 1);
    caption->setBuddy(levelEdit(*editor.levelTimes[row], crossing, page, kLevelTimeLeft,
                                kLevelTops[row], level + "time"));
    levelEdit(*editor.levelPwms[row], crossing, page, kLevelPwmLeft, kLevelTops[row],
              level + "PWM power");
  }
}

void rightColumn(core::Core& core, params::EditorForm& editor, Crossing& crossing, QWidget* page) {
  checkBox(editor.softStartBox, crossing, page, kRightColumnLeft, kSoftStartTop);
  checkBox(editor.inversionBox, crossing, page, kRightColumnLeft, kInversionTop);
  checkBox(editor.futabaSrBox, crossing, page, kRightColumnLeft, kFutabaTop);
  checkBox(editor.sanwaSrBox, crossing, page, kRightColumnLeft, kSanwaTop);
  // Placed by hand rather than through label(), so that its height can fill the gap above the list
  // instead of a full row.
  auto* caption =
      place(new QLabel(page), editor.lostSignalCaption, kRightColumnLeft, kLostSignalCaptionTop,
            kLostSignalListWidth, kLostSignalListTop - kLostSignalCaptionTop);
  caption->setFont(boldArial());
  bindLabel(editor.lostSignalCaption, caption, crossing);
  auto* list = place(new QComboBox(page), editor.lostSignalList, kRightColumnLeft,
                     kLostSignalListTop, kLostSignalListWidth, kEditHeight);
  list->setEditable(false);
  list->setFont(arialFont(kEditorFontPixels));
  caption->setBuddy(list);
  // The accessible name is the caption's text at build time; a later change of that text does not
  // reach it.
  list->setAccessibleName(QString::fromStdString(editor.lostSignalCaption.text()));
  bindDropDownList(editor.lostSignalList, list, crossing);
  informationBox(crossing, page, kRightColumnLeft, kInformationTop, core.form.servoNameLabel,
                 core.form.manufactureLabel, core.form.firmwareLabel);
}

}  // namespace

// Order of building matters only for stacking: widgets made later lie over earlier ones, and every
// one lies over the background picture made first.
QWidget* buildFullPage(core::Core& core, Crossing& crossing, QWidget* parent) {
  QWidget* page = makePage(parent);
  params::EditorForm& editor = core.editor;
  trackRows(core, editor, crossing, page);
  overloadRows(editor, crossing, page);
  rightColumn(core, editor, crossing, page);

  form::Image& social = core.form.communityLink;
  // A click is not handled on the window's thread. It is queued through the Crossing and runs on
  // the device thread. The lambdas hold references to the model and the Crossing, so both must
  // outlive the page.
  auto* link = new ClickArea(
      [&social, &crossing] { crossing.toDevice([&social] { social.click(); }); }, page);
  link->setObjectName(QString::fromStdString(social.objectName()));
  link->setGeometry(kSocialLinkRect);
  link->setToolTip("Open the community page");
  link->setAccessibleName("servotune community");
  bindImage(social, link, crossing);
  return page;
}

QWidget* buildReducedPage(core::Core& core, Crossing& crossing, QWidget* parent) {
  QWidget* page = makePage(parent);
  params::EditorForm& editor = core.editor;
  // Read once and shared by both value texts of this page.
  const char decimalSeparator = core.host.decimalSeparator();
  trackBar(editor.reducedPwmPowerSlider, crossing,
           label(editor.reducedPwmPowerLabel, crossing, page, kReducedLabelLeft, kReducedPwmTop,
                 kReducedLabelWidth),
           "PWM Power", pwmPowerText(decimalSeparator), kReducedBarLeft, kReducedPwmTop,
           kReducedBarWidth);
  trackBar(
      editor.protectionTimeSlider, crossing,
      label(editor.protectionTimeLabel, crossing, page, kReducedLabelLeft, kReducedTimeTop,
            kReducedLabelWidth),
      "ProPTL",
      [decimalSeparator](int position) {
        // Formats the protection time with the same separator as the PWM power text.
        return QString::fromStdString(params::protectionTimeValueText(position, decimalSeparator));
      },
      kReducedBarLeft, kReducedTimeTop, kReducedBarWidth);
  checkBox(editor.reducedInversionBox, crossing, page, kReducedLabelLeft, kReducedInversionTop);
  informationBox(crossing, page, kReducedLabelLeft, kReducedInformationTop,
                 core.form.reducedServoNameLabel, core.form.reducedManufactureLabel,
                 core.form.reducedFirmwareLabel);
  return page;
}

}  // namespace servotune::app
