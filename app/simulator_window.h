#pragma once

// A small window beside the main one for trying the program without hardware: it plugs and
// unplugs the virtual adapter, inserts and removes the servo, changes its family and makes the
// adapter fall silent.

#include <QWidget>
#include <optional>

#include "app/control_bindings.h"
#include "sim/sim_controller.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace servotune::app {

class SimulatorWindow : public QWidget {
 public:
  SimulatorWindow(sim::SimController& simulator, Guard guard, QWidget* parent = nullptr);

  void toggleAdapter();
  void toggleServo();
  // Swaps the servo out of the adapter for a fresh one of the family, with the same boot
  // loader version and identity; the list is open only while the socket is empty, so that
  // the program sees a removal and a plug-in.
  void chooseFamily(device::ServoFamily family);
  // The servo in the adapter, or the one last taken out of it.
  const std::optional<sim::SimServo>& servo() const;

 private:
  void showState();

  sim::SimController& simulator_;
  Guard guard_;
  std::optional<sim::SimServo> removedServo_;
  device::ServoFamily family_ = device::ServoFamily::Type3;
  QPushButton* adapterButton_;
  QPushButton* servoButton_;
  QComboBox* familyList_;
  QCheckBox* answersBox_;
  QLabel* status_;
};

}  // namespace servotune::app
