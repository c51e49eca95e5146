#pragma once

// Ties each headless control to the Qt widget that shows it. The widget is built before the
// device thread runs and takes the control's state then; after that each change of the control
// comes to it as a copy, across to the window's thread, and is shown without being fed back as
// a user change. What the user does on the widget goes to the model's setter as input on the
// device thread.

#include <functional>
#include <utility>
#include <vector>

#include "app/crossing.h"
#include "form/activity.h"
#include "form/controls.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QSlider;
class QStackedWidget;
class QTimer;
class QWidget;

namespace servotune::app {

void bindLabel(form::Label& label, QLabel* widget, Crossing& crossing);
void bindButton(form::Button& button, QAbstractButton* widget, Crossing& crossing);
void bindTrackBar(form::TrackBar& bar, QSlider* widget, Crossing& crossing);
void bindCheckBox(form::CheckBox& box, QCheckBox* widget, Crossing& crossing);
// The widget's own bounds widen to show a decoded value that lies outside the range; what
// the user enters is still bounded by the model.
void bindSpinEdit(form::SpinEdit& edit, QDoubleSpinBox* widget, Crossing& crossing);
void bindDropDownList(form::DropDownList& list, QComboBox* widget, Crossing& crossing);
// Visibility only; the picture's place is the window's.
void bindImage(form::Image& image, QWidget* widget, Crossing& crossing);
// Visibility and left edge, for the connection indicator; shownChanged hears of each change of
// its visibility after the first.
void bindIndicator(form::Image& image, QWidget* widget, Crossing& crossing,
                   std::function<void(bool shown)> shownChanged);
// Follows appended, replaced and cleared lines and keeps the last line in view; what the
// user types stays in the widget. appended hears of each line added after the binding.
void bindMemo(form::Memo& memo, QPlainTextEdit* widget, Crossing& crossing,
              std::function<void(const std::string& line)> appended);
// Shown while the model's bar is visible, at its percentage; shown tells the window too.
void bindProgressBar(form::ProgressBar& bar, QProgressBar* widget, Crossing& crossing,
                     std::function<void(bool visible)> shown);
void bindPageContainer(form::PageContainer& pages, QStackedWidget* widget, Crossing& crossing,
                       const std::vector<std::pair<const form::TabSheet*, QWidget*>>& sheets);
// Whether an operation runs, on the window's thread.
void bindActivity(form::Activity& activity, QWidget* context, Crossing& crossing,
                  std::function<void(bool running)> shown);

// On the device thread, where both live: the QTimer runs while the model's timer is enabled, at
// its interval.
void followTimer(form::Timer& timer, QTimer* qtTimer);

}  // namespace servotune::app
