#pragma once

// The main window over a user's session on the simulator: the widgets are looked up by the
// names of the controls they show.

#include <QString>
#include <QWidget>
#include <memory>

#include "app/main_window.h"
#include "tests/support/rig.h"

namespace servotune::app {

struct WindowRig : testing::Rig {
  explicit WindowRig(bool adapterAtStartup = false)
      : testing::Rig(adapterAtStartup), window(std::make_unique<MainWindow>(core)) {}

  template <typename Widget>
  Widget* widget(const char* name) const {
    return window->findChild<Widget*>(QString::fromLatin1(name));
  }
  // Whether the widget shows once the window does (the window itself stays offscreen).
  bool shown(const char* name) const { return widget<QWidget>(name)->isVisibleTo(window.get()); }

  std::unique_ptr<MainWindow> window;
};

}  // namespace servotune::app
