#pragma once

// A track bar that says its position as the window shows it beside the bar ("78.4 %", "High"),
// so that a screen reader reads the value the user sees rather than the raw position.

#include <QSlider>
#include <QString>
#include <functional>

namespace servotune::app {

class ValueTextSlider : public QSlider {
 public:
  ValueTextSlider(std::function<QString(int position)> valueText, QWidget* parent)
      : QSlider(Qt::Horizontal, parent), valueText_(std::move(valueText)) {}

  QString valueText() const { return valueText_(value()); }

 private:
  std::function<QString(int position)> valueText_;
};

}  // namespace servotune::app
