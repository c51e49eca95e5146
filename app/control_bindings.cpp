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

namespace servotune::app {

namespace {

// Mirrors the model into the widget now and after every change of the model. Widgets may
// go before the model does (a test's window, for one), so each update checks the widget.
template <typename Model, typename Widget, typename Sync>
void follow(Model& model, Widget* widget, Sync sync) {
  QPointer<Widget> target(widget);
  auto apply = [&model, target, sync] {
    if (target.isNull())
      return;
    const QSignalBlocker blocker(target.data());
    sync(model, target.data());
  };
  apply();
  model.subscribe(apply);
}

void mirrorState(const form::Control& control, QWidget* widget) {
  widget->setEnabled(control.enabled());
  widget->setVisible(control.visible());
}

QString toQt(const std::string& text) {
  return QString::fromStdString(text);
}

void scrollToEnd(QPlainTextEdit* widget) {
  QScrollBar* bar = widget->verticalScrollBar();
  bar->setValue(bar->maximum());
}

void replaceLastLine(QPlainTextEdit* widget, const std::string& line) {
  QTextCursor cursor(widget->document()->lastBlock());
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(toQt(line));
}

// A display format such as "0.0 S": the digits after the point give the decimals, the
// rest follows the number.
void applyDisplayFormat(QDoubleSpinBox* widget, const std::string& format) {
  if (format.empty())
    return;
  const auto numberEnd = format.find_first_not_of("0#.,");
  const std::string number = format.substr(0, numberEnd);
  const auto point = number.find('.');
  widget->setDecimals(point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1));
  widget->setSuffix(numberEnd == std::string::npos ? QString() : toQt(format.substr(numberEnd)));
}

}  // namespace

void bindLabel(form::Label& label, QLabel* widget) {
  // Labels carry text from the servo (its name): shown as it is, never read as markup.
  widget->setTextFormat(Qt::PlainText);
  follow(label, widget, [](const form::Label& model, QLabel* view) {
    mirrorState(model, view);
    view->setText(toQt(model.text()));
  });
}

void bindButton(form::Button& button, QAbstractButton* widget, const Guard& guard) {
  follow(button, widget, [](const form::Button& model, QAbstractButton* view) {
    mirrorState(model, view);
    view->setText(toQt(model.caption()));
  });
  QObject::connect(widget, &QAbstractButton::clicked, widget,
                   [&button, guard] { guard([&button] { button.click(); }); });
}

void bindTrackBar(form::TrackBar& bar, QSlider* widget, const Guard& guard) {
  follow(bar, widget, [](const form::TrackBar& model, QSlider* view) {
    mirrorState(model, view);
    view->setRange(model.min(), model.max());
    view->setValue(model.position());
  });
  QObject::connect(widget, &QSlider::valueChanged, widget, [&bar, guard](int position) {
    guard([&bar, position] { bar.setPosition(position); });
  });
}

void bindCheckBox(form::CheckBox& box, QCheckBox* widget, const Guard& guard) {
  follow(box, widget, [](const form::CheckBox& model, QCheckBox* view) {
    mirrorState(model, view);
    view->setText(toQt(model.caption()));
    view->setChecked(model.checked());
  });
  QObject::connect(widget, &QCheckBox::clicked, widget, [&box, guard](bool checked) {
    guard([&box, checked] { box.setChecked(checked); });
  });
}

void bindSpinEdit(form::SpinEdit& edit, QDoubleSpinBox* widget, const Guard& guard) {
  widget->setKeyboardTracking(false);
  applyDisplayFormat(widget, edit.displayFormat());
  follow(edit, widget, [](const form::SpinEdit& model, QDoubleSpinBox* view) {
    mirrorState(model, view);
    view->setRange(std::min(model.min(), model.value()), std::max(model.max(), model.value()));
    view->setSingleStep(model.increment());
    view->setValue(model.value());
  });
  QObject::connect(widget, &QDoubleSpinBox::valueChanged, widget, [&edit, guard](double value) {
    guard([&edit, value] { edit.enterValue(value); });
  });
}

void bindDropDownList(form::DropDownList& list, QComboBox* widget, const Guard& guard) {
  follow(list, widget, [](const form::DropDownList& model, QComboBox* view) {
    mirrorState(model, view);
    QStringList items;
    for (const auto& item : model.items())
      items << toQt(item);
    QStringList shown;
    for (int i = 0; i < view->count(); ++i)
      shown << view->itemText(i);
    if (shown != items) {
      view->clear();
      view->addItems(items);
    }
    view->setCurrentIndex(model.itemIndex());
  });
  QObject::connect(widget, &QComboBox::activated, widget, [&list, guard](int index) {
    guard([&list, index] { list.setItemIndex(index); });
  });
}

void bindImage(form::Image& image, QWidget* widget) {
  follow(image, widget, [](const form::Image& model, QWidget* view) { mirrorState(model, view); });
}

void bindIndicator(form::Image& image, QWidget* widget) {
  follow(image, widget, [](const form::Image& model, QWidget* view) {
    mirrorState(model, view);
    view->move(model.left(), view->y());
  });
}

void bindMemo(form::Memo& memo, QPlainTextEdit* widget) {
  auto mirrored = std::make_shared<std::size_t>(0);
  widget->clear();
  follow(memo, widget, [mirrored](const form::Memo& model, QPlainTextEdit* view) {
    mirrorState(model, view);
    const auto& lines = model.lines();
    if (model.lastChange() == form::Memo::Change::Clear || lines.size() < *mirrored) {
      view->clear();
      *mirrored = 0;
    }
    if (model.lastChange() == form::Memo::Change::ReplaceLast && *mirrored == lines.size() &&
        !lines.empty())
      replaceLastLine(view, lines.back());
    for (std::size_t i = *mirrored; i < lines.size(); ++i)
      view->appendPlainText(toQt(lines[i]));
    *mirrored = lines.size();
    scrollToEnd(view);
  });
}

void bindProgressBar(form::ProgressBar& bar, QProgressBar* widget) {
  follow(bar, widget, [](const form::ProgressBar& model, QProgressBar* view) {
    mirrorState(model, view);
    // setValue paints the bar at once; held back, the change waits for the next paint pass.
    view->setUpdatesEnabled(false);
    view->setValue(model.percent());
    view->setUpdatesEnabled(true);
  });
}

void bindTimer(form::Timer& timer, QTimer* qtTimer) {
  follow(timer, qtTimer, [](const form::Timer& model, QTimer* view) {
    if (view->interval() != model.intervalMs())
      view->setInterval(model.intervalMs());
    if (!model.enabled())
      view->stop();
    else if (!view->isActive())
      view->start();
  });
  QObject::connect(qtTimer, &QTimer::timeout, qtTimer, [&timer] { timer.fire(); });
}

void bindPageContainer(form::PageContainer& pages, QStackedWidget* widget,
                       const std::vector<std::pair<const form::TabSheet*, QWidget*>>& sheets) {
  follow(pages, widget, [sheets](const form::PageContainer& model, QStackedWidget* view) {
    mirrorState(model, view);
    for (const auto& [sheet, page] : sheets) {
      if (sheet == model.activePage())
        view->setCurrentWidget(page);
    }
  });
}

}  // namespace servotune::app
