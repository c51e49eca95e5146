#pragma once

// An action button drawn with vectors: a rounded, shaded face with a centred bold caption,
// lighter under the mouse, darker while pressed and greyed out while disabled. Space and Enter
// both press it.

#include <QAbstractButton>

namespace servotune::app {

class VectorButton : public QAbstractButton {
 public:
  VectorButton(const QString& caption, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool hovered_ = false;
};

}  // namespace servotune::app
