#include "app/focus_ring.h"

#include <QApplication>
#include <QCheckBox>
#include <QPainter>
#include <algorithm>

#include "app/theme.h"

namespace servotune::app {

namespace {
constexpr int kRingWidth = 2;
constexpr int kRingGap = 1;
constexpr int kRingMargin = kRingWidth + kRingGap;

// A check box is as wide as its column; the ring goes round its box and caption only.
QRect ringedArea(const QWidget& control) {
  QRect area = control.rect();
  if (const auto* box = qobject_cast<const QCheckBox*>(&control))
    area.setWidth(std::min(area.width(), box->sizeHint().width()));
  return area;
}
}  // namespace

FocusRing::FocusRing(QWidget& window) : QWidget(&window), window_(window) {
  setObjectName("focusRing");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* focused) { follow(focused); });
  follow(QApplication::focusWidget());
}

void FocusRing::follow(QWidget* focused) {
  if (target_)
    target_->removeEventFilter(this);
  target_ = focused != nullptr && focused != &window_ && focused->window() == &window_ ? focused
                                                                                       : nullptr;
  if (target_)
    target_->installEventFilter(this);
  place();
}

void FocusRing::place() {
  if (!target_ || !target_->isVisible()) {
    hide();
    return;
  }
  const QRect area = ringedArea(*target_);
  setGeometry(QRect(target_->mapTo(&window_, area.topLeft()), area.size())
                  .adjusted(-kRingMargin, -kRingMargin, kRingMargin, kRingMargin));
  raise();
  show();
}

// The control may move, change its size or go out of sight while it keeps the focus.
bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == target_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                             event->type() == QEvent::Show || event->type() == QEvent::Hide))
    place();
  return false;
}

// Four solid strips, without smoothing, so that every pixel of the ring has its full colour.
void FocusRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  const int h = height();
  painter.fillRect(0, 0, w, kRingWidth, kFocusRingColour);
  painter.fillRect(0, h - kRingWidth, w, kRingWidth, kFocusRingColour);
  painter.fillRect(0, 0, kRingWidth, h, kFocusRingColour);
  painter.fillRect(w - kRingWidth, 0, kRingWidth, h, kFocusRingColour);
}

}  // namespace servotune::app
