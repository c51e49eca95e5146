/*
 * Paints a push button from colour sets chosen by its state, tracks hover itself and lets Enter
 * click it. faceFor picks the colours, and paintEvent draws the rounded gradient face and the
 * caption from them. The enter and leave events keep hovered_ current and ask for a repaint, since
 * the base class does not repaint on hover.
 */
#include "app/vector_button.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

#include "app/theme.h"

namespace servotune::app {

namespace {
struct Face {
  QColor top;
  QColor bottom;
  QColor border;
  QColor text;
};

// Disabled wins over pressed, and pressed over hovered, so a held button under the mouse shows the
// pressed face.
Face faceFor(bool enabled, bool pressed, bool hovered) {
  if (!enabled)
    return {{70, 66, 64}, {52, 49, 48}, {84, 80, 78}, {128, 124, 122}};
  if (pressed)
    return {{20, 62, 104}, {38, 98, 156}, {120, 180, 235}, kTextColour};
  if (hovered)
    return {{70, 140, 210}, {30, 86, 142}, {150, 200, 245}, kTextColour};
  return {{54, 118, 184}, {22, 70, 120}, {110, 168, 224}, kTextColour};
}
}  // namespace

VectorButton::VectorButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
  setText(caption);
  setFont(arialFont(kButtonFontPixels, true));
  setCursor(Qt::PointingHandCursor);
  // Strong focus lets both Tab and a click give the button focus.
  setFocusPolicy(Qt::StrongFocus);
}

void VectorButton::paintEvent(QPaintEvent*) {
  const Face face = faceFor(isEnabled(), isDown(), hovered_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset puts the one-pixel antialiased border on whole pixels, so it stays crisp
  // and is not cut off at the edge.
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QLinearGradient shade(frame.topLeft(), frame.bottomLeft());
  shade.setColorAt(0, face.top);
  shade.setColorAt(1, face.bottom);
  painter.setBrush(shade);
  painter.setPen(QPen(face.border, 1));
  painter.drawRoundedRect(frame, 5, 5);
  painter.setPen(face.text);
  painter.drawText(rect(), Qt::AlignCenter, text());
}

void VectorButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void VectorButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

// Enter clicks at once, so that the click carries the Shift state of this key press.
void VectorButton::keyPressEvent(QKeyEvent* event) {
  // Auto-repeats are ignored, so holding Enter clicks once; other keys, Space among them, go to
  // the base class.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

}  // namespace servotune::app
