#pragma once

// What the core asks of the desktop: Qt file dialogs, the confirmation dialog, message
// boxes, the keyboard, the browser and the main window. The windows are attached once they
// exist, since they are built on the core that this host serves.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include "form/host.h"

namespace servotune::app {

class ConfirmDialog;

class QtHost : public form::Host {
 public:
  static constexpr int kPaintIntervalMs = 100;

  // window: owns the dialogs, closes the program and is repainted on request.
  void attach(QWidget* window, ConfirmDialog* dialog);

  std::optional<form::FileChoice> openFile(const std::string& filter, int filterIndex) override;
  std::optional<form::FileChoice> saveFile(const std::string& filter, int filterIndex) override;
  bool confirm(const std::string& question, form::DialogOffset offset) override;
  void showError(const std::string& caption, const std::string& text) override;
  bool shiftHeld() override;
  void openUrl(const std::string& address) override;
  void closeWindow() override;
  // Paints the window (throttled to the screen's pace) and lets the desktop see it alive, with
  // input, timers and device events held off.
  void repaintLog() override;
  char decimalSeparator() const override;

 private:
  std::optional<form::FileChoice> chooseFile(const std::string& filter, int filterIndex,
                                             bool forSaving);

  QPointer<QWidget> window_;
  QPointer<ConfirmDialog> dialog_;
  QElapsedTimer sincePaint_;
};

}  // namespace servotune::app
