#pragma once

// The borderless main window: top banner with the message log, the page area with the
// parameter pages and the column of action buttons, and the bottom banner with the web
// links and the connection indicator. Every widget shows a copy of its control in the core's
// model and carries the control's object name; what the user does goes to the model as input
// on the device thread.

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "app/crossing.h"
#include "core/core.h"

namespace servotune::app {

class Announcer;

class MainWindow : public QWidget {
 public:
  // Built on the window's thread before the device thread runs.
  MainWindow(core::Core& core, Crossing& crossing, QWidget* parent = nullptr);

  QPlainTextEdit* log() const { return log_; }
  // Whether an operation runs, as the window last heard.
  bool operationRunning() const { return operationRunning_; }

  // Told when the window has closed, and when an operation has ended.
  std::function<void()> onClosed;
  std::function<void()> onOperationEnded;

 protected:
  // Refused while an operation that changes the servo runs: it is never cut short, and its
  // progress stays in sight.
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildTopBanner();
  void buildPanel();
  void buildBottomBanner();
  void buildButtonColumn(QWidget* panel);
  void showOperation(bool running);

  core::Core& core_;
  Crossing& crossing_;
  Announcer* announcer_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  QWidget* panel_ = nullptr;
  bool operationRunning_ = false;
  // Where the focus was when an operation began, and where Qt put it when the panel waited.
  QPointer<QWidget> focusBeforeOperation_;
  QPointer<QWidget> focusDuringOperation_;
};

}  // namespace servotune::app
