// The focus indicator of every kind of control, measured as drawn in the dark theme: the pixels
// that change when the control takes the focus must stand out from what they replace by at least
// 3:1 (WCAG 2.2, 1.4.11), and be enough of them to go round the control.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "app/theme.h"
#include "tests/app/window_fixture.h"

namespace servotune::app {
namespace {

double channel(int value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb colour) {
  return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) +
         0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Indicator {
  double contrast = 1;  // the median over the indicator's pixels
  double lowest = 1;    // its faintest pixel, often a blend at an edge
  int pixels = 0;
};

QImage drawn(QWidget& window) {
  QApplication::processEvents();
  return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The window drawn with the control focused and without it: the pixels that differ are the
// focus indicator, each against the colour it replaces.
Indicator focusIndicatorOf(QWidget& window, QWidget* control) {
  if (QWidget* focused = QApplication::focusWidget())
    focused->clearFocus();
  const QImage without = drawn(window);
  control->setFocus(Qt::TabFocusReason);
  // As after a Tab key: styles draw some focus marks only once the keyboard moved the focus.
  window.setAttribute(Qt::WA_KeyboardFocusChange);
  const QImage with = drawn(window);
  std::vector<double> ratios;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) != without.pixel(x, y))
        ratios.push_back(contrast(with.pixel(x, y), without.pixel(x, y)));
    }
  }
  if (ratios.empty())
    return {};
  std::sort(ratios.begin(), ratios.end());
  return {ratios[ratios.size() / 2], ratios.front(), static_cast<int>(ratios.size())};
}

TEST(FocusRing, EveryKindOfControlShowsItsFocusWithEnoughContrast) {
  applyDarkStyle();
  WindowRig rig;
  rig.attach(device::ServoFamily::Type3);
  rig.onDevice([&rig] { rig.core.editor.overloadBox.setChecked(true); });
  rig.window->show();
  QApplication::setActiveWindow(rig.window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(rig.window.get()));

  const struct {
    const char* kind;
    const char* name;
  } controls[] = {
      {"button", "imgRead"},     {"check box", "ckSoftStart"},     {"slider", "rztrAngle"},
      {"spin box", "edtL1Time"}, {"drop-down list", "cbbLostPPM"}, {"message log", "cxm1"},
      {"web link", "img7"}};
  for (const auto& control : controls) {
    SCOPED_TRACE(control.kind);
    QWidget* widget = rig.widget<QWidget>(control.name);
    ASSERT_NE(widget, nullptr);
    const Indicator indicator = focusIndicatorOf(*rig.window, widget);
    std::cout << control.kind << ": contrast " << indicator.contrast << ":1 (faintest pixel "
              << indicator.lowest << ":1) over " << indicator.pixels << " pixels\n";
    EXPECT_GE(indicator.contrast, 3.0);
    EXPECT_GE(indicator.pixels, 2 * (widget->width() + widget->height()));
  }
}

}  // namespace
}  // namespace servotune::app
