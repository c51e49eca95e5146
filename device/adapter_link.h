#pragma once

// Claims the programming adapter when it arrives, checks it, announces it and starts the
// servo poll; undoes all of that when it goes.

#include <optional>
#include <string>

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

  // Claims only the adapter with this path or serial number; empty claims the first.
  void chooseAdapter(std::string pathOrSerial) { chosen_ = std::move(pathOrSerial); }

  // An adapter that another program holds is told of once and waited for: the poll timer then
  // tries to claim it again on each tick, until it is free or gone.
  void deviceArrived(const DeviceInfo& device);
  void deviceRemoved(const DeviceInfo& device);
  bool waitingForAdapter() const { return waitingFor_.has_value(); }
  void claimAgain();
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
  std::string chosen_;
  std::optional<DeviceInfo> waitingFor_;  // an adapter another program holds
};

// True when the device has this path or, having one, this serial number.
bool isAdapterNamed(const DeviceInfo& device, const std::string& pathOrSerial);

// The information labels' texts while no servo is identified.
void resetServoInformation(form::MainForm& form);

}  // namespace servotune::device
