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
  button->setAutoDefault(false);
  return button;
}
}  // namespace

ConfirmDialog::ConfirmDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      img1(new SvgPicture(":/artwork/dialog_background.svg", this)),
      ilbl1(new QLabel(this)),
      btn1(makeButton("Yes", kYesRect, this)),
      btn2(makeButton("No", kNoRect, this)) {
  setFixedSize(kDialogWidth, kDialogHeight);
  setWindowTitle("servotune");
  img1->setGeometry(rect());
  new WindowDrag(img1);

  ilbl1->setGeometry(kQuestionRect);
  ilbl1->setWordWrap(true);
  ilbl1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ilbl1->setFont(arialFont(kQuestionFontPixels));
  ilbl1->setStyleSheet("color: white; background: transparent;");
  // Presses on the question reach the background, which drags the dialog.
  ilbl1->setAttribute(Qt::WA_TransparentForMouseEvents);

  setTabOrder(btn1, btn2);
  connect(btn1, &QPushButton::clicked, this, &ConfirmDialog::btn1Click);
  connect(btn2, &QPushButton::clicked, this, &ConfirmDialog::btn2Click);
}

bool ConfirmDialog::ask(const QString& question) {
  confirmed = 0;
  ilbl1->setText(question);
  if (const QWidget* owner = parentWidget())
    move(owner->geometry().center() - rect().center());
  exec();
  return confirmed == 1;
}

void ConfirmDialog::btn1Click() {
  confirmed = 1;
  accept();
}

void ConfirmDialog::btn2Click() {
  confirmed = 0;
  reject();
}

}  // namespace servotune::app
