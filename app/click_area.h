#pragma once

// A transparent area over artwork that runs an action when clicked, like a web link. The keyboard
// reaches it with Tab, and Enter or Space runs the action.

#include <QWidget>
#include <functional>

namespace servotune::app {

class ClickArea : public QWidget {
 public:
  ClickArea(std::function<void()> onClick, QWidget* parent);

  // Runs the action, as a click does.
  void activate() { onClick_(); }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> onClick_;
};

}  // namespace servotune::app
