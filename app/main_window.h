#pragma once

// The borderless main window: top banner with the message log, the page area with the
// parameter pages and the column of action buttons, and the bottom banner with the web
// links and the connection indicator. Every widget mirrors its control in the core's model
// and carries the control's object name.

#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include "app/control_bindings.h"
#include "core/core.h"

class QSocketNotifier;

namespace servotune::app {

class MainWindow : public QWidget {
 public:
  explicit MainWindow(core::Core& core, QWidget* parent = nullptr);

  QPlainTextEdit* log() const { return log_; }
  // Watches the HID controller's hot-plug events and runs its first enumeration once the
  // event loop runs.
  void watchDevices();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildTopBanner();
  void buildPanel();
  void buildBottomBanner();
  void buildButtonColumn(QWidget* panel);

  core::Core& core_;
  Guard guard_;
  QPlainTextEdit* log_ = nullptr;
  QTimer* pollTimer_;
  QSocketNotifier* deviceEvents_ = nullptr;
};

}  // namespace servotune::app
