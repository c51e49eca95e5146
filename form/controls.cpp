/*
 * Implements the headless controls' setters. Most go through Observed's change, so observers hear
 * only of real changes, and a control's handler runs after its state has changed, unless no
 * handler is installed. Lists refuse a bad index with FrameworkError, and a Memo copies each line
 * into every live Recording before it notifies.
 */
#include "form/controls.h"

#include <algorithm>
#include <cstdio>

#include "form/framework_error.h"

namespace servotune::form {

namespace {
// An empty std::function is skipped, since calling it would throw.
void run(const std::function<void()>& handler) {
  if (handler)
    handler();
}

std::string listIndexError(int index) {
  char text[64];
  std::snprintf(text, sizeof text, "List index out of bounds (%d)", index);
  return text;
}
}  // namespace

void Control::setEnabled(bool enabled) {
  change(enabled_, enabled);
}

void Control::setVisible(bool visible) {
  change(visible_, visible);
}

void Control::setLeft(int left) {
  change(left_, left);
}

void Label::setText(std::string text) {
  change(text_, std::move(text));
}

void Button::click() {
  if (enabled())
    run(onClick);
}

// std::clamp needs min not above max, so the bounds given here must be in order.
TrackBar::TrackBar(std::string objectName, int min, int max, int position)
    : Control(std::move(objectName)),
      min_(min),
      max_(max),
      position_(std::clamp(position, min, max)) {}

void TrackBar::setRange(int min, int max) {
  min_ = min;
  // A max below min is raised to min: setRange(10, 5) gives 10..10. Observers are told even
  // without a change, and the old position is then clamped into the new range, so onChange runs
  // only if it moved.
  max_ = std::max(min, max);
  notify();
  setPosition(position_);
}

void TrackBar::setPosition(int position) {
  if (change(position_, std::clamp(position, min_, max_)))
    run(onChange);
}

void CheckBox::setChecked(bool checked) {
  if (change(checked_, checked))
    run(onClick);
}

SpinEdit::SpinEdit(std::string objectName, double min, double max, double increment, double value,
                   std::string displayFormat)
    : Control(std::move(objectName)),
      min_(min),
      max_(max),
      increment_(increment),
      value_(value),
      displayFormat_(std::move(displayFormat)) {}

void SpinEdit::setMax(double max) {
  change(max_, max);
}

void SpinEdit::setValue(double value) {
  if (change(value_, value))
    run(onChange);
}

void SpinEdit::enterValue(double value) {
  // Clamped before setValue, so entering 150 into 0..100 while at 100 changes nothing and runs no
  // handler.
  setValue(std::clamp(value, min_, max_));
}

DropDownList::DropDownList(std::string objectName, std::vector<std::string> items, int itemIndex)
    : Control(std::move(objectName)), items_(std::move(items)), itemIndex_(itemIndex) {}

void DropDownList::setItemIndex(int index) {
  // -1, meaning nothing selected, is allowed; any other index outside the items throws before
  // anything changes.
  if (index < -1 || index >= static_cast<int>(items_.size()))
    throw FrameworkError(listIndexError(index));
  if (change(itemIndex_, index))
    run(onChange);
}

void DropDownList::addItem(std::string item) {
  items_.push_back(std::move(item));
  notify();
}

void DropDownList::deleteItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size()))
    throw FrameworkError(listIndexError(index));
  items_.erase(items_.begin() + index);
  // Keeps the same item selected: deleting index 1 while 3 is selected makes the selection 2.
  // itemIndex_ is set directly here, so onChange does not run.
  if (itemIndex_ == index)
    itemIndex_ = -1;
  else if (itemIndex_ > index)
    --itemIndex_;
  notify();
}

void Image::click() {
  run(onClick);
}

PageContainer::PageContainer(std::string objectName, std::vector<const TabSheet*> pages)
    : Control(std::move(objectName)), pages_(std::move(pages)), active_(pages_.front()) {}

void PageContainer::setActivePage(const TabSheet& page) {
  change(active_, &page);
}

Memo::Recording::Recording(Memo& log) : log_(log) {
  // The destructor removes this pointer again, so the memo points only at live recordings as long
  // as each recording ends before its memo.
  log_.recordings_.push_back(this);
}

Memo::Recording::~Recording() {
  std::erase(log_.recordings_, this);
}

void Memo::append(std::string line) {
  // Each live recording, nested ones included, gets its own copy before the line is moved into
  // lines_.
  for (Recording* recording : recordings_)
    recording->lines_.push_back(line);
  lines_.push_back(std::move(line));
  lastChange_ = Change::Append;
  notify();
}

void Memo::replaceLast(std::string line) {
  if (lines_.empty()) {
    append(std::move(line));
    return;
  }
  if (lines_.back() == line)
    return;
  for (Recording* recording : recordings_) {
    // A recording started after the last line was written holds no copy of that line, so the
    // replacement is appended there instead.
    if (recording->lines_.empty())
      recording->lines_.push_back(line);
    else
      recording->lines_.back() = line;
  }
  lines_.back() = std::move(line);
  lastChange_ = Change::ReplaceLast;
  notify();
}

void Memo::clear() {
  // The recordings' copies are left as they are.
  lines_.clear();
  lastChange_ = Change::Clear;
  notify();
}

void ProgressBar::setPercent(int percent) {
  change(percent_, std::clamp(percent, 0, 100));
}

void Timer::setIntervalMs(int intervalMs) {
  change(intervalMs_, intervalMs);
}

void Timer::fire() {
  if (enabled())
    run(onTimer);
}

}  // namespace servotune::form
