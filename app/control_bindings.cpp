/*
 * Connects form models to Qt widgets in two directions. Each bind function calls follow(), which
 * shows the model's state at once. Then, on every model notification, follow() copies the state
 * where the notification runs and posts the copy to the window thread through Crossing::toWindow.
 * There the copy is applied under a QSignalBlocker. User actions go the other way: widget signals
 * post a setter call to the device thread through Crossing::toDevice, capturing the model and
 * crossing by reference, so both must outlive the widget. followTimer drives a QTimer directly,
 * with no crossing.
 */
#include "app/control_bindings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace servotune::app {

namespace {

// What every control shows.
struct Shown {
  bool enabled;
  bool visible;
};

Shown shownOf(const form::Control& control) {
  return {control.enabled(), control.visible()};
}

void show(const Shown& shown, QWidget* widget) {
  widget->setEnabled(shown.enabled);
  widget->setVisible(shown.visible);
}

QString toQt(const std::string& text) {
  return QString::fromStdString(text);
}

// Shows the model's state in the widget now, and a copy of it after every change of the model,
// on the window's thread. Widgets may go before the model does (a test's window, for one), so
// each copy checks its widget; the widget is only ever looked at on the window's thread.
template <typename Model, typename Widget, typename Copy, typename Apply>
void follow(Crossing& crossing, Model& model, Widget* widget, Copy copy, Apply apply) {
  // One shared QPointer serves every posted copy; it turns null when the widget is deleted, and
  // later copies then do nothing.
  auto target = std::make_shared<QPointer<Widget>>(widget);
  const auto applyTo = [target, apply](const auto& state) {
    if (target->isNull())
      return;
    // Blocking signals keeps the setters below from emitting valueChanged and similar signals,
    // which would send the shown value back to the model as user input.
    const QSignalBlocker blocker(target->data());
    apply(state, target->data());
  };
  // The first state is applied directly on the caller's thread, before any notification.
  applyTo(copy(model));
  // copy runs inside the notification, so each posted task carries the state of that change, not
  // the state when the window thread gets to it.
  model.subscribe([&crossing, &model, copy, applyTo] {
    crossing.toWindow([state = copy(model), applyTo] { applyTo(state); });
  });
}

void scrollToEnd(QPlainTextEdit* widget) {
  QScrollBar* bar = widget->verticalScrollBar();
  bar->setValue(bar->maximum());
}

void replaceLastLine(QPlainTextEdit* widget, const std::string& line) {
  // The selection spans the last block from its start to its end, so insertText replaces the last
  // line's text and keeps the line break before it.
  QTextCursor cursor(widget->document()->lastBlock());
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(toQt(line));
}

// A display format such as "0.0 S": the digits after the point give the decimals, the
// rest follows the number.
void applyDisplayFormat(QDoubleSpinBox* widget, const std::string& format) {
  // An empty format leaves the decimals and suffix as they were.
  if (format.empty())
    return;
  // For "0.0 S" the number part ends at index 3 (the space), so number is "0.0"; the point at
  // index 1 gives 3 − 1 − 1 = 1 decimal, and the suffix is " S".
  const auto numberEnd = format.find_first_not_of("0#.,");
  const std::string number = format.substr(0, numberEnd);
  const auto point = number.find('.');
  // Without a point, as in "0 %", the count is 0 decimals.
  widget->setDecimals(point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1));
  widget->setSuffix(numberEnd == std::string::npos ? QString() : toQt(format.substr(numberEnd)));
}

struct TextState {
  Shown shown;
  std::string text;
};

struct TrackBarState {
  Shown shown;
  int min;
  int max;
  int position;
};

struct CheckBoxState {
  Shown shown;
  std::string caption;
  bool checked;
};

struct SpinEditState {
  Shown shown;
  double min;
  double max;
  double increment;
  double value;
};

struct ListState {
  Shown shown;
  std::vector<std::string> items;
  int index;
};

struct ImageState {
  Shown shown;
  int left;
};

// The log after one change: how many lines it holds and its last line, which that change
// appended or put in place of the one before, unless it cleared the log.
struct LogChange {
  Shown shown;
  form::Memo::Change change;
  // The model's line count at that change; the binding compares it with how many lines it mirrors
  // to tell an append from a replacement or a clear.
  std::size_t lines;
  std::string line;
};

struct ProgressState {
  Shown shown;
  int percent;
};

struct PageState {
  Shown shown;
  const form::TabSheet* active;
};

}  // namespace

void bindLabel(form::Label& label, QLabel* widget, Crossing& crossing) {
  // Labels carry text from the servo (its name): shown as it is, never read as markup.
  widget->setTextFormat(Qt::PlainText);
  follow(
      crossing, label, widget,
      [](const form::Label& model) {
        return TextState{shownOf(model), model.text()};
      },
      [](const TextState& state, QLabel* view) {
        show(state.shown, view);
        view->setText(toQt(state.text));
      });
}

void bindButton(form::Button& button, QAbstractButton* widget, Crossing& crossing) {
  follow(
      crossing, button, widget,
      [](const form::Button& model) {
        return TextState{shownOf(model), model.caption()};
      },
      [](const TextState& state, QAbstractButton* view) {
        show(state.shown, view);
        view->setText(toQt(state.text));
      });
  // A click goes across as button.click() on the device thread.
  QObject::connect(widget, &QAbstractButton::clicked, widget,
                   [&button, &crossing] { crossing.toDevice([&button] { button.click(); }); });
}

void bindTrackBar(form::TrackBar& bar, QSlider* widget, Crossing& crossing) {
  follow(
      crossing, bar, widget,
      [](const form::TrackBar& model) {
        return TrackBarState{shownOf(model), model.min(), model.max(), model.position()};
      },
      [](const TrackBarState& state, QSlider* view) {
        show(state.shown, view);
        view->setRange(state.min, state.max);
        view->setValue(state.position);
      });
  // valueChanged is blocked while a copy is applied, so only other changes of the slider, such as
  // the user's, reach setPosition.
  QObject::connect(widget, &QSlider::valueChanged, widget, [&bar, &crossing](int position) {
    crossing.toDevice([&bar, position] { bar.setPosition(position); });
  });
}

void bindCheckBox(form::CheckBox& box, QCheckBox* widget, Crossing& crossing) {
  follow(
      crossing, box, widget,
      [](const form::CheckBox& model) {
        return CheckBoxState{shownOf(model), model.caption(), model.checked()};
      },
      [](const CheckBoxState& state, QCheckBox* view) {
        show(state.shown, view);
        view->setText(toQt(state.caption));
        view->setChecked(state.checked);
      });
  // clicked, unlike toggled, is not emitted by setChecked, so only the user's clicks go to the
  // model.
  QObject::connect(widget, &QCheckBox::clicked, widget, [&box, &crossing](bool checked) {
    crossing.toDevice([&box, checked] { box.setChecked(checked); });
  });
}

void bindSpinEdit(form::SpinEdit& edit, QDoubleSpinBox* widget, Crossing& crossing) {
  // Without keyboard tracking, valueChanged comes when typed text is committed (Enter, focus loss
  // or interpretText) rather than on each keystroke.
  widget->setKeyboardTracking(false);
  // The format is applied once, at binding, and not on later changes.
  applyDisplayFormat(widget, edit.displayFormat());
  follow(
      crossing, edit, widget,
      [](const form::SpinEdit& model) {
        return SpinEditState{shownOf(model), model.min(), model.max(), model.increment(),
                             model.value()};
      },
      [](const SpinEditState& state, QDoubleSpinBox* view) {
        show(state.shown, view);
        // The range is widened to include the value. A model value of 120 with max 100 shows as
        // 120, with the range up to 120, where QDoubleSpinBox would otherwise clamp it to 100.
        view->setRange(std::min(state.min, state.value), std::max(state.max, state.value));
        view->setSingleStep(state.increment);
        view->setValue(state.value);
      });
  QObject::connect(widget, &QDoubleSpinBox::valueChanged, widget, [&edit, &crossing](double value) {
    // Arrow steps and committed text both arrive here as valueChanged.
    crossing.toDevice([&edit, value] { edit.enterValue(value); });
  });
}

void bindDropDownList(form::DropDownList& list, QComboBox* widget, Crossing& crossing) {
  follow(
      crossing, list, widget,
      [](const form::DropDownList& model) {
        return ListState{shownOf(model), model.items(), model.itemIndex()};
      },
      [](const ListState& state, QComboBox* view) {
        show(state.shown, view);
        QStringList items;
        for (const auto& item : state.items)
          items << toQt(item);
        QStringList shown;
        for (int i = 0; i < view->count(); ++i)
          shown << view->itemText(i);
        // Items are rebuilt only when their texts differ, so a state that changes only the index
        // does not clear and refill the list.
        if (shown != items) {
          view->clear();
          view->addItems(items);
        }
        // As QComboBox defines it, an index of -1 shows no current item.
        view->setCurrentIndex(state.index);
      });
  // activated comes only from the user's choices, so the clear and refill above never reach
  // setItemIndex.
  QObject::connect(widget, &QComboBox::activated, widget, [&list, &crossing](int index) {
    crossing.toDevice([&list, index] { list.setItemIndex(index); });
  });
}

void bindImage(form::Image& image, QWidget* widget, Crossing& crossing) {
  follow(
      crossing, image, widget, [](const form::Image& model) { return shownOf(model); },
      [](const Shown& state, QWidget* view) { show(state, view); });
}

void bindIndicator(form::Image& image, QWidget* widget, Crossing& crossing,
                   std::function<void(bool shown)> shownChanged) {
  follow(
      crossing, image, widget,
      [](const form::Image& model) {
        return ImageState{shownOf(model), model.left()};
      },
      [shownChanged, before = std::make_shared<std::optional<bool>>()](const ImageState& state,
                                                                       QWidget* view) {
        show(state.shown, view);
        // Only x follows the model; y stays where the window placed the widget.
        view->move(state.left, view->y());
        // before is empty until the first state, so the show made by follow() reports nothing;
        // after that only a flip of visibility calls shownChanged.
        if (before->has_value() && **before != state.shown.visible)
          shownChanged(state.shown.visible);
        *before = state.shown.visible;
      });
}

void bindMemo(form::Memo& memo, QPlainTextEdit* widget, Crossing& crossing,
              std::function<void(const std::string& line)> appended) {
  // The view is filled from the model's current lines before follow, and mirrored starts at that
  // count, so the first copy adds no line.
  widget->clear();
  for (const auto& line : memo.lines())
    widget->appendPlainText(toQt(line));
  follow(
      crossing, memo, widget,
      [](const form::Memo& model) {
        return LogChange{shownOf(model), model.lastChange(), model.lines().size(),
                         model.lines().empty() ? std::string() : model.lines().back()};
      },
      [appended, mirrored = std::make_shared<std::size_t>(memo.lines().size())](
          const LogChange& state, QPlainTextEdit* view) {
        show(state.shown, view);
        // A Clear, or a count below what is mirrored, empties the view and resets the mirror count
        // before the checks below.
        if (state.change == form::Memo::Change::Clear || state.lines < *mirrored) {
          view->clear();
          *mirrored = 0;
        }
        // ReplaceLast is applied only when the counts match, so the line replaced is the one
        // already shown.
        if (state.change == form::Memo::Change::ReplaceLast && state.lines == *mirrored &&
            state.lines > 0)
          replaceLastLine(view, state.line);
        else if (state.lines == *mirrored + 1) {
          // A count exactly one above the mirror is an append, and its line is also passed to
          // appended.
          view->appendPlainText(toQt(state.line));
          appended(state.line);
        }
        *mirrored = state.lines;
        // Runs after every state, so the last line stays in view even when nothing was added.
        scrollToEnd(view);
      });
}

void bindProgressBar(form::ProgressBar& bar, QProgressBar* widget, Crossing& crossing,
                     std::function<void(bool visible)> shown) {
  follow(
      crossing, bar, widget,
      [](const form::ProgressBar& model) {
        return ProgressState{shownOf(model), model.percent()};
      },
      [shown](const ProgressState& state, QProgressBar* view) {
        show(state.shown, view);
        view->setValue(state.percent);
        // shown is called on every state, not only when visibility changes.
        shown(state.shown.visible);
      });
}

void bindPageContainer(form::PageContainer& pages, QStackedWidget* widget, Crossing& crossing,
                       const std::vector<std::pair<const form::TabSheet*, QWidget*>>& sheets) {
  follow(
      crossing, pages, widget,
      [](const form::PageContainer& model) {
        return PageState{shownOf(model), model.activePage()};
      },
      [sheets](const PageState& state, QStackedWidget* view) {
        show(state.shown, view);
        // An active sheet that is not in the list leaves the current page as it was.
        for (const auto& [sheet, page] : sheets) {
          if (sheet == state.active)
            view->setCurrentWidget(page);
        }
      });
}

void bindActivity(form::Activity& activity, QWidget* context, Crossing& crossing,
                  std::function<void(bool running)> shown) {
  follow(
      crossing, activity, context, [](const form::Activity& model) { return model.running(); },
      [shown](bool running, QWidget*) { shown(running); });
}

void followTimer(form::Timer& timer, QTimer* qtTimer) {
  QPointer<QTimer> target(qtTimer);
  // apply captures the timer by reference and runs on its notifications without a crossing, so it
  // runs wherever the model notifies.
  const auto apply = [&timer, target] {
    if (target.isNull())
      return;
    // The interval is set only when it differs, because setInterval on an active QTimer restarts
    // it.
    if (target->interval() != timer.intervalMs())
      target->setInterval(timer.intervalMs());
    // An enabled timer that is already running is left alone, so notifications do not restart it.
    if (!timer.enabled())
      target->stop();
    else if (!target->isActive())
      target->start();
  };
  // Brings the QTimer to the model's current state before any notification.
  apply();
  timer.subscribe(apply);
}

}  // namespace servotune::app
