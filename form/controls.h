#pragma once

// Headless controls: they hold a widget's state and behave like the toolkit's setters.
// A setter reports a change only when the state really changes, and runs the installed
// handler before it returns. Observers (the Qt window) are told of every state change.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "form/observed.h"

namespace servotune::form {

class Control : public Observed {
 public:
  explicit Control(std::string objectName) : objectName_(std::move(objectName)) {}
  virtual ~Control() = default;

  // The stable identity: its Qt widget's objectName.
  const std::string& objectName() const { return objectName_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool visible() const { return visible_; }
  void setVisible(bool visible);
  int left() const { return left_; }
  void setLeft(int left);

 private:
  std::string objectName_;
  bool enabled_ = true;
  bool visible_ = true;
  int left_ = 0;
};

class Label : public Control {
 public:
  using Control::Control;
  const std::string& text() const { return text_; }
  void setText(std::string text);

 private:
  std::string text_;
};

class Button : public Control {
 public:
  Button(std::string objectName, std::string caption)
      : Control(std::move(objectName)), caption_(std::move(caption)) {}
  const std::string& caption() const { return caption_; }
  // A disabled button does not start its action.
  void click();
  std::function<void()> onClick;

 private:
  std::string caption_;
};

class TrackBar : public Control {
 public:
  TrackBar(std::string objectName, int min, int max, int position);
  int min() const { return min_; }
  int max() const { return max_; }
  int position() const { return position_; }
  void setRange(int min, int max);
  // Clamps into min..max; the handler runs only when the position really changes.
  void setPosition(int position);
  std::function<void()> onChange;

 private:
  int min_;
  int max_;
  int position_;
};

class CheckBox : public Control {
 public:
  CheckBox(std::string objectName, std::string caption)
      : Control(std::move(objectName)), caption_(std::move(caption)) {}
  const std::string& caption() const { return caption_; }
  bool checked() const { return checked_; }
  // The click handler runs only when the state really changes.
  void setChecked(bool checked);
  std::function<void()> onClick;

 private:
  std::string caption_;
  bool checked_ = false;
};

class SpinEdit : public Control {
 public:
  SpinEdit(std::string objectName, double min, double max, double increment, double value,
           std::string displayFormat = "");
  double min() const { return min_; }
  double max() const { return max_; }
  double increment() const { return increment_; }
  double value() const { return value_; }
  // The toolkit's display and edit format, such as "0.0 S".
  const std::string& displayFormat() const { return displayFormat_; }
  // Bounds only later entries; the value stays as it is.
  void setMax(double max);
  // Takes the value as it comes (decoders may show values outside the range).
  void setValue(double value);
  // What the user enters is bounded to min..max first.
  void enterValue(double value);
  std::function<void()> onChange;

 private:
  double min_;
  double max_;
  double increment_;
  double value_;
  std::string displayFormat_;
};

class DropDownList : public Control {
 public:
  DropDownList(std::string objectName, std::vector<std::string> items, int itemIndex);
  const std::vector<std::string>& items() const { return items_; }
  int itemIndex() const { return itemIndex_; }
  void addItem(std::string item);
  // Deleting the selected item leaves nothing selected (-1), as the toolkit does.
  void deleteItem(int index);
  // -1 selects nothing; an index past the items raises "List index out of bounds (%d)".
  void setItemIndex(int index);
  std::function<void()> onChange;

 private:
  std::vector<std::string> items_;
  int itemIndex_;
};

// A picture, or a click area lying over one.
class Image : public Control {
 public:
  using Control::Control;
  void click();
  std::function<void()> onClick;
};

class TabSheet : public Control {
 public:
  using Control::Control;
};

class PageContainer : public Control {
 public:
  PageContainer(std::string objectName, std::vector<const TabSheet*> pages);
  const TabSheet* activePage() const { return active_; }
  const std::vector<const TabSheet*>& pages() const { return pages_; }
  void setActivePage(const TabSheet& page);

 private:
  std::vector<const TabSheet*> pages_;
  const TabSheet* active_;
};

// A multi-line text box that the program appends lines to.
class Memo : public Control {
 public:
  enum class Change { Append, ReplaceLast, Clear };

  // Keeps a copy of every line the log takes while it lives, a replaced last line replacing its
  // copy: what one operation logged, for the outcome it returns. Recordings may nest.
  class Recording {
   public:
    explicit Recording(Memo& log);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

   private:
    friend class Memo;
    Memo& log_;
    std::vector<std::string> lines_;
  };

  using Control::Control;
  const std::vector<std::string>& lines() const { return lines_; }
  Change lastChange() const { return lastChange_; }
  void append(std::string line);
  // Replaces the last line, or appends when there is none.
  void replaceLast(std::string line);
  void clear();

 private:
  std::vector<std::string> lines_;
  Change lastChange_ = Change::Clear;
  std::vector<Recording*> recordings_;
};

// How far a long operation has come, in percent.
class ProgressBar : public Control {
 public:
  using Control::Control;
  int percent() const { return percent_; }
  // Clamps into 0..100.
  void setPercent(int percent);

 private:
  int percent_ = 0;
};

class Timer : public Control {
 public:
  Timer(std::string objectName, int intervalMs)
      : Control(std::move(objectName)), intervalMs_(intervalMs) {}
  int intervalMs() const { return intervalMs_; }
  void setIntervalMs(int intervalMs);
  // The host calls this on each timer event while the timer is enabled.
  void fire();
  std::function<void()> onTimer;

 private:
  int intervalMs_;
};

}  // namespace servotune::form
