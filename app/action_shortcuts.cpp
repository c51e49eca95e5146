/*
 * Builds the table of action buttons and their keys, and an application-wide event filter that
 * lets the window's shortcuts take those keys before a focused widget can. add() makes a QShortcut
 * on the window for each key and its Shift variant. Each shortcut commits a spin box's typed text,
 * then clicks the button, and add() records every chord in taken_. eventFilter() then stops the
 * ShortcutOverride of any recorded chord pressed in that window, so a focused text widget cannot
 * claim it as an edit command. The filter is installed on the whole application at construction
 * and removed at destruction.
 */
#include "app/action_shortcuts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

namespace servotune::app {

namespace {
// Adds Shift to the first chord of a sequence and drops any later chords, which suits single-chord
// keys such as Ctrl+R becoming Ctrl+Shift+R.
QKeySequence withShift(const QKeySequence& keys) {
  return QKeySequence(
      QKeyCombination(keys[0].keyboardModifiers() | Qt::ShiftModifier, keys[0].key()));
}

QString tooltipFor(const ActionShortcut& shortcut) {
  // Only the first sequence is named, so the write button's tooltip names Ctrl+Enter but not
  // Ctrl+Return.
  const QKeySequence& named = shortcut.keys.front();
  QString tip = QString("%1 (%2)").arg(QString::fromUtf8(shortcut.does),
                                       named.toString(QKeySequence::NativeText));
  // For the read button this gives, in the platform's spelling of the keys, text like "Read the
  // servo's parameters (Ctrl+R). With Shift (Ctrl+Shift+R): also export its service image".
  if (shortcut.withShift != nullptr)
    tip += QString(". With Shift (%1): %2")
               .arg(withShift(named).toString(QKeySequence::NativeText),
                    QString::fromUtf8(shortcut.withShift));
  return tip;
}
}  // namespace

// Write has two sequences because the keypad Enter and the main Return are different keys.
std::vector<ActionShortcut> actionShortcuts(form::MainForm& form) {
  return {
      {&form.readButton,
       {QKeySequence(Qt::CTRL | Qt::Key_R)},
       "Read the servo's parameters",
       "also export its service image"},
      {&form.writeButton,
       {QKeySequence(Qt::CTRL | Qt::Key_Enter), QKeySequence(Qt::CTRL | Qt::Key_Return)},
       "Write the page's values to the servo",
       "write a service image instead"},
      {&form.openButton, {QKeySequence(Qt::CTRL | Qt::Key_O)}, "Open a parameter file"},
      {&form.saveButton, {QKeySequence(Qt::CTRL | Qt::Key_S)}, "Save the page to a parameter file"},
      {&form.firmwareButton,
       {QKeySequence(Qt::CTRL | Qt::Key_U)},
       "Update the servo's firmware from a package"},
      {&form.defaultButton,
       {QKeySequence(Qt::CTRL | Qt::Key_D)},
       "Make the servo restore its factory settings"},
      {&form.exitButton,
       {QKeySequence(Qt::CTRL | Qt::Key_Q)},
       "Give the adapter back and close the window"},
  };
}

ActionShortcuts::ActionShortcuts(QWidget& window) : QObject(&window), window_(window) {
  // The whole application is filtered, not only the window, because ShortcutOverride goes to the
  // focused widget, which may be any child.
  qApp->installEventFilter(this);
}

ActionShortcuts::~ActionShortcuts() {
  qApp->removeEventFilter(this);
}

void ActionShortcuts::add(QAbstractButton* button, const ActionShortcut& shortcut) {
  button->setToolTip(tooltipFor(shortcut));
  for (const QKeySequence& keys : shortcut.keys) {
    // Each sequence yields a plain and a Shift chord, so the write button's two sequences give
    // four shortcuts.
    for (const QKeySequence& chord : {keys, withShift(keys)}) {
      auto* key = new QShortcut(chord, &window_);
      // Without this, holding the keys would click the button again on each repeat.
      key->setAutoRepeat(false);
      // A value typed into a spin box counts before the action, as when the button is clicked.
      connect(key, &QShortcut::activated, button, [button] {
        // interpretText commits the text being typed; with keyboard tracking off, that text would
        // otherwise not yet have reached valueChanged.
        if (auto* edit = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget()))
          edit->interpretText();
        // click() does nothing on a disabled button, so a disabled action ignores its shortcut.
        button->click();
      });
      // Both chords go into taken_, which eventFilter matches as whole sequences.
      taken_.append(chord);
    }
  }
}

// The log and the spin boxes would take some of these keys as editing commands (Ctrl+U, Ctrl+D):
// in this window the action comes first.
bool ActionShortcuts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride)
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys pressed in other windows, such as the confirm dialog, are left to them.
  if (widget == nullptr || widget->window() != &window_)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is dropped because Qt reports the keypad Enter with KeypadModifier, while the
  // stored Ctrl+Enter has none.
  const QKeySequence pressed(
      QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key->key())));
  // Returning true keeps the focused widget from seeing the override and claiming the key, so the
  // shortcut fires instead.
  return taken_.contains(pressed);
}

}  // namespace servotune::app
