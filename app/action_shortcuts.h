#pragma once

// The keyboard shortcut of every action button. A shortcut presses its button from anywhere in
// the window, also from a text field that would take the keys for itself; Shift with it is the
// Shift-held press, exactly as Shift with a click. A disabled button ignores its shortcut.

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <vector>

#include "form/main_form.h"

class QAbstractButton;
class QWidget;

namespace servotune::app {

struct ActionShortcut {
  form::Button* button;
  QList<QKeySequence> keys;         // the first is the one the tooltip names
  const char* does;                 // what the action does, for the tooltip
  const char* withShift = nullptr;  // what Shift makes of it, where it changes anything
};

// Conventional keys where there are such (Ctrl+O, Ctrl+S, Ctrl+Q), otherwise Ctrl with the
// caption's letter, and never a key that means something else by convention (Ctrl+W closes).
std::vector<ActionShortcut> actionShortcuts(form::MainForm& form);

class ActionShortcuts : public QObject {
 public:
  explicit ActionShortcuts(QWidget& window);
  ~ActionShortcuts() override;
  ActionShortcuts(const ActionShortcuts&) = delete;
  ActionShortcuts& operator=(const ActionShortcuts&) = delete;

  // Gives the button its shortcut, with and without Shift, and a tooltip that names both.
  void add(QAbstractButton* button, const ActionShortcut& shortcut);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  QList<QKeySequence> taken_;
};

}  // namespace servotune::app
