#pragma once

// What the core asks of the desktop: Qt file dialogs, the confirmation dialog, message boxes,
// the browser and the main window. The core asks on the device thread; every dialog is shown on
// the window's thread while the device thread waits for its answer, so that the operation goes
// on exactly as the dialog leaves it. The windows are attached once they exist, since they are
// built on the core that this host serves.

#include <QPointer>
#include <QWidget>

#include "app/mailbox.h"
#include "form/host.h"

class QDialog;

namespace servotune::app {

class ConfirmDialog;

class QtHost : public form::Host {
 public:
  // window: the mailbox of the window's thread. Built on that thread.
  explicit QtHost(Mailbox& window);

  // window: owns the dialogs and is closed on request.
  void attach(QWidget* window, ConfirmDialog* dialog);

  std::optional<form::FileChoice> openFile(const std::string& filter, int filterIndex) override;
  std::optional<form::FileChoice> saveFile(const std::string& filter, int filterIndex) override;
  bool confirm(const std::string& question, form::DialogOffset offset) override;
  void showError(const std::string& caption, const std::string& text) override;
  // Whether Shift was held with the input that is being handled.
  bool shiftHeld() override { return inputShiftHeld_; }
  void openUrl(const std::string& address) override;
  void closeWindow() override;
  // The user's locale's, read once when the host is built.
  char decimalSeparator() const override { return decimalSeparator_; }

  // On the device thread, before each input is handled.
  void noteInputShift(bool held) { inputShiftHeld_ = held; }
  // On the window's thread: the program is ending, so the dialog shown now and every one after
  // it is cancelled (a file dialog chooses nothing, the question is answered No) and an error
  // goes to stderr instead of a box.
  void cancelDialogs();

 private:
  std::optional<form::FileChoice> chooseFile(const std::string& filter, int filterIndex,
                                             bool forSaving);
  int showModal(QDialog& dialog);

  Mailbox& window_;
  QPointer<QWidget> windowWidget_;
  QPointer<ConfirmDialog> dialog_;
  QPointer<QDialog> shown_;
  bool cancelling_ = false;
  bool inputShiftHeld_ = false;
  char decimalSeparator_;
};

}  // namespace servotune::app
