/*
 * Exposes a ValueTextSlider to screen readers through three interfaces on one object: the widget's
 * own, a value interface with range, step and position, and a read-only text interface whose text
 * is valueText(). Every answer is read from the live slider, so nothing is cached.
 */
#include "app/slider_accessible.h"

#include "app/value_text_slider.h"

namespace servotune::app {

SliderAccessible::SliderAccessible(ValueTextSlider* slider)
    : QAccessibleWidget(slider, QAccessible::Slider) {}

ValueTextSlider* SliderAccessible::slider() const {
  return static_cast<ValueTextSlider*>(widget());
}

// The casts are needed because each base class sits at its own address within the object.
void* SliderAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::ValueInterface)
    return static_cast<QAccessibleValueInterface*>(this);
  if (type == QAccessible::TextInterface)
    return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString SliderAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value)
    return slider()->valueText();
  return QAccessibleWidget::text(kind);
}

QVariant SliderAccessible::currentValue() const {
  return slider()->value();
}

void SliderAccessible::setCurrentValue(const QVariant& value) {
  slider()->setValue(value.toInt());
}

QVariant SliderAccessible::maximumValue() const {
  return slider()->maximum();
}

QVariant SliderAccessible::minimumValue() const {
  return slider()->minimum();
}

QVariant SliderAccessible::minimumStepSize() const {
  return slider()->singleStep();
}

void SliderAccessible::selection(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = 0;
}

// A negative or overlong end means the text's end, and an end before the start gives nothing: with
// "High", text(1, -1) is "igh" and text(3, 1) is "".
QString SliderAccessible::text(int startOffset, int endOffset) const {
  const QString shown = slider()->valueText();
  if (endOffset < 0 || endOffset > shown.size())
    endOffset = static_cast<int>(shown.size());
  return shown.mid(startOffset, std::max(0, endOffset - startOffset));
}

int SliderAccessible::characterCount() const {
  return static_cast<int>(slider()->valueText().size());
}

// One run over the whole text, with no attributes, whatever offset is asked for.
QString SliderAccessible::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

}  // namespace servotune::app
