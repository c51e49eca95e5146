#pragma once

// The borderless dialog that asks whether a firmware update may go on. It is built once,
// hidden, with the main window, and shown modally each time the core asks.

#include <QDialog>

class QLabel;
class QPushButton;

namespace servotune::app {

class SvgPicture;

class ConfirmDialog : public QDialog {
 public:
  explicit ConfirmDialog(QWidget* parent);

  // Shows the question where the dialog was placed and waits; true only when "Yes" was pressed.
  // Any other way of closing the dialog counts as "No".
  bool ask(const QString& question);

  void answerYes();
  void answerNo();

  SvgPicture* background;
  QLabel* questionLabel;
  QPushButton* yesButton;
  QPushButton* noButton;
  // The last answer: 1 after "Yes", 0 otherwise.
  int confirmed = 0;
};

}  // namespace servotune::app
