#pragma once

// A transparent area over artwork that runs an action when clicked, like a web link.

#include <QWidget>
#include <functional>

namespace servotune::app {

class ClickArea : public QWidget {
 public:
  ClickArea(std::function<void()> onClick, QWidget* parent);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onClick_;
};

}  // namespace servotune::app
