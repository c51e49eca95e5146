#pragma once

// Claims the programming adapter when it arrives, checks it, announces it and starts the
// servo poll; undoes all of that when it goes.

#include "device/hid.h"
#include "device/program_state.h"
#include "device/transport.h"
#include "form/main_form.h"

namespace servotune::device {

class AdapterLink {
 public:
  AdapterLink(ProgramState& state, Transport& transport, HidController& controller,
              form::MainForm& form)
      : state_(state), transport_(transport), controller_(controller), form_(form) {}

  void deviceArrived(const DeviceInfo& device);
  void deviceRemoved(const DeviceInfo& device);
  void announceAdapter();
  void dropAdapter();
  void showConnectionBadge(bool connected);
  // True when the adapter is in mode 1, if need be after setting it.
  bool ensureAdapterReady();
  // Gives a held adapter back, as the window does when it closes.
  void release();

 private:
  ProgramState& state_;
  Transport& transport_;
  HidController& controller_;
  form::MainForm& form_;
};

// The information labels' texts while no servo is identified.
void resetServoInformation(form::MainForm& form);

}  // namespace servotune::device
