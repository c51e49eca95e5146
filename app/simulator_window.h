#pragma once

// A small window beside the main one for trying the program without hardware: it plugs and
// unplugs the virtual adapter, inserts and removes the servo, changes its family and makes the
// adapter fall silent. The virtual devices belong to the device thread: each button sends the
// panel its action there, and the window shows the state that comes back.

#include <QWidget>

#include "app/crossing.h"
#include "sim/sim_panel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace servotune::app {

class SimulatorWindow : public QWidget {
 public:
  // Built before the device thread runs: it reads the panel's state once, directly.
  SimulatorWindow(sim::SimPanel& panel, Crossing& crossing, QWidget* parent = nullptr);

  // On the window's thread: the state the panel reports now, shown once it comes back.
  void refresh();

 private:
  // Runs the action on the device thread, then shows the state that follows.
  void act(std::function<void(sim::SimPanel&)> action);
  void showState(const sim::SimPanel::State& state);

  sim::SimPanel& panel_;
  Crossing& crossing_;
  QPushButton* adapterButton_;
  QPushButton* servoButton_;
  QComboBox* familyList_;
  QCheckBox* answersBox_;
  QLabel* status_;
};

}  // namespace servotune::app
