#pragma once

// Ties each headless control to the Qt widget that shows it. The widget follows every
// change of the model (without feeding its own update back as a user change), and what the
// user does on the widget goes to the model's setter, run through the guard so that an error
// the toolkit would raise is shown instead of escaping the event loop.

#include <functional>
#include <utility>
#include <vector>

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

using Guard = std::function<void(const std::function<void()>&)>;

void bindLabel(form::Label& label, QLabel* widget);
void bindButton(form::Button& button, QAbstractButton* widget, const Guard& guard);
void bindTrackBar(form::TrackBar& bar, QSlider* widget, const Guard& guard);
void bindCheckBox(form::CheckBox& box, QCheckBox* widget, const Guard& guard);
// The widget's own bounds widen to show a decoded value that lies outside the range; what
// the user enters is still bounded by the model.
void bindSpinEdit(form::SpinEdit& edit, QDoubleSpinBox* widget, const Guard& guard);
void bindDropDownList(form::DropDownList& list, QComboBox* widget, const Guard& guard);
// Visibility only; the picture's place is the window's.
void bindImage(form::Image& image, QWidget* widget);
// Visibility and left edge, for the connection indicator.
void bindIndicator(form::Image& image, QWidget* widget);
// Follows appended, replaced and cleared lines and keeps the last line in view; what the
// user types stays in the widget.
void bindMemo(form::Memo& memo, QPlainTextEdit* widget);
// Shown while the model's bar is visible, at its percentage.
void bindProgressBar(form::ProgressBar& bar, QProgressBar* widget);
// Runs while the model's timer is enabled, at its interval.
void bindTimer(form::Timer& timer, QTimer* qtTimer);
void bindPageContainer(form::PageContainer& pages, QStackedWidget* widget,
                       const std::vector<std::pair<const form::TabSheet*, QWidget*>>& sheets);

}  // namespace servotune::app
