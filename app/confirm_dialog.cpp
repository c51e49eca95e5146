/*
 * Lays out a fixed-size frameless dialog over an SVG background, with a wrapped plain-text
 * question and Yes and No buttons at fixed pixel places. ask() resets the answer, sets the
 * question and blocks in exec(). Only answerYes sets the answer to 1, so closing by Escape or by
 * the window manager leaves 0. Mouse presses fall through the question to the background, which
 * drags the dialog.
 */
#include "app/confirm_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "app/svg_picture.h"
#include "app/theme.h"
#include "app/window_drag.h"

namespace servotune::app {

namespace {
constexpr int kDialogWidth = 442;
constexpr int kDialogHeight = 196;
constexpr QRect kQuestionRect{16, 48, 417, 64};
constexpr QRect kYesRect{56, 138, 113, 33};
constexpr QRect kNoRect{264, 138, 113, 33};
constexpr int kQuestionFontPixels = 13;
constexpr int kDialogButtonFontPixels = 13;

QPushButton* makeButton(const QString& caption, const QRect& place, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(place);
  button->setFont(dialogButtonFont(kDialogButtonFontPixels));
  // With auto-default off, neither button becomes the dialog's default when it has focus, so Enter
  // alone gives no answer.
  button->setAutoDefault(false);
  return button;
}
}  // namespace

ConfirmDialog::ConfirmDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      background(new SvgPicture(":/artwork/dialog_background.svg", this)),
      questionLabel(new QLabel(this)),
      yesButton(makeButton("Yes", kYesRect, this)),
      noButton(makeButton("No", kNoRect, this)) {
  setFixedSize(kDialogWidth, kDialogHeight);
  setWindowTitle("servotune");
  // The object names are the widgets' stable identities, used by UI automation and tests.
  setObjectName("TForm2");
  background->setObjectName("img1");
  questionLabel->setObjectName("ilbl1");
  yesButton->setObjectName("btn1");
  noButton->setObjectName("btn2");
  // The background fills the whole dialog; setFixedSize has already run, so rect() is final here.
  background->setGeometry(rect());
  new WindowDrag(background);

  questionLabel->setGeometry(kQuestionRect);
  // Plain text, so a question is never read as markup.
  questionLabel->setTextFormat(Qt::PlainText);
  questionLabel->setWordWrap(true);
  questionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  questionLabel->setFont(arialFont(kQuestionFontPixels));
  questionLabel->setStyleSheet("color: white; background: transparent;");
  // Presses on the question reach the background, which drags the dialog.
  questionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

  // Tab goes from Yes to No.
  setTabOrder(yesButton, noButton);
  connect(yesButton, &QPushButton::clicked, this, &ConfirmDialog::answerYes);
  connect(noButton, &QPushButton::clicked, this, &ConfirmDialog::answerNo);
}

bool ConfirmDialog::ask(const QString& question) {
  // Reset before exec, so a Yes from an earlier question cannot carry over.
  confirmed = 0;
  questionLabel->setText(question);
  exec();
  // The result of exec is ignored; the answer comes from confirmed alone.
  return confirmed == 1;
}

void ConfirmDialog::answerYes() {
  confirmed = 1;
  accept();
}

void ConfirmDialog::answerNo() {
  confirmed = 0;
  reject();
}

}  // namespace servotune::app
