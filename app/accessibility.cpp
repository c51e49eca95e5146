/*
 * Installs one accessibility factory that Qt consults for each object and picks an interface by
 * checking in a fixed order. A role set through setAccessibleRole comes first, then a
 * ValueTextSlider, then a ClickArea, then a non-editable QComboBox. For anything else the factory
 * returns null, so Qt's own interface applies. The role travels as an int in a dynamic property
 * and is read only when the interface is made. The two interfaces defined here put their own press
 * or show-menu action ahead of the base widget's actions and route it to the widget itself.
 */
#include "app/accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

#include "app/click_area.h"
#include "app/slider_accessible.h"
#include "app/value_text_slider.h"

namespace servotune::app {

namespace {

// Dynamic property holding a QAccessible::Role as an int; an invalid QVariant means no role was
// given.
constexpr const char* kRoleProperty = "servotuneAccessibleRole";

// Qt names a drop-down list after its current item on Linux; ours is named by its caption and
// keeps the item as its value, with the list of items as its one child.
class CaptionedComboAccessible : public QAccessibleWidget {
 public:
  explicit CaptionedComboAccessible(QComboBox* list)
      : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    // Only the value is the current item; every other kind, the name included, comes from the base
    // widget interface.
    if (kind == QAccessible::Value)
      return list()->currentText();
    return QAccessibleWidget::text(kind);
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    // The popup view is the only child; any other index gives null.
    return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Mirrors child(): 0 for the view's interface, and -1 for null or anything else.
    return child != nullptr && child->object() == list()->view() ? 0 : -1;
  }
  QStringList actionNames() const override {
    // Show-menu is put ahead of the base actions; doAction opens the popup for it and passes every
    // other name to the base.
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction())
      list()->showPopup();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  // The constructor only takes a QComboBox, so the widget is always one.
  QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

class LinkAccessible : public QAccessibleWidget {
 public:
  explicit LinkAccessible(ClickArea* link) : QAccessibleWidget(link, QAccessible::Link) {}

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    // Press runs the same callback as a click, through ClickArea::activate.
    if (action == pressAction())
      static_cast<ClickArea*>(widget())->activate();
    else
      QAccessibleWidget::doAction(action);
  }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr)
    return nullptr;
  // An explicit role wins over every type check below, so even a slider or link given a role
  // becomes a plain widget of that role.
  if (const QVariant role = widget->property(kRoleProperty); role.isValid())
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
  if (auto* slider = dynamic_cast<ValueTextSlider*>(widget))
    return new SliderAccessible(slider);
  if (auto* link = dynamic_cast<ClickArea*>(widget))
    return new LinkAccessible(link);
  // Editable lists are left to Qt by returning null, as is every other widget.
  if (auto* list = qobject_cast<QComboBox*>(widget); list != nullptr && !list->isEditable())
    return new CaptionedComboAccessible(list);
  return nullptr;
}

}  // namespace

void installAccessibility() {
  // The static initialiser runs once per process, so repeated calls do not install the same
  // factory again.
  static const bool installed = [] {
    QAccessible::installFactory(accessibleFor);
    return true;
  }();
  (void)installed;
}

void setAccessibleRole(QWidget* widget, QAccessible::Role role) {
  widget->setProperty(kRoleProperty, static_cast<int>(role));
}

}  // namespace servotune::app
