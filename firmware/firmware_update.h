#pragma once

// The "UPF" button: brings up the servo's boot loader, lets the user choose a firmware
// package, checks it against the boot loader and the servo, erases and programs the servo's
// flash record by record, and makes the boot loader leave. Every outcome is told in the log and
// returned.

#include <span>

#include "crypto/xaes.h"
#include "device/clock.h"
#include "device/program_state.h"
#include "device/transport.h"
#include "firmware/boot_link.h"
#include "firmware/package.h"
#include "firmware/package_reader.h"
#include "firmware/random_bytes.h"
#include "form/host.h"
#include "form/main_form.h"
#include "form/outcome.h"
#include "params/parameter_transfer.h"

namespace servotune::firmware {

// The open dialog's entry for packages, counted from 1.
constexpr int kPackageFilterIndex = 2;
// The confirmation question shows this far right of and below the main window's corner.
constexpr form::DialogOffset kQuestionOffset{170, 200};

class FirmwareUpdate {
 public:
  struct Parts {
    device::ProgramState& state;
    device::Transport& transport;
    device::Clock& clock;
    form::MainForm& form;
    form::Host& host;
    params::ParameterTransfer& parameters;
    crypto::TXAes& cipher;
    const PackageKey& key;
    RandomBytes& random;
  };
  explicit FirmwareUpdate(const Parts& parts);

  // The package is the one given, else the one the user chooses once the boot loader is up.
  form::Outcome run(const form::GivenFile& package = {});

 private:
  bool switchAdapterForUpdate();
  bool challenge(BootPayload& mask);
  bool program(const Package& package, const BootPayload& mask);
  bool erase(const EraseBytes& bytes, const BootPayload& mask);
  bool writeRecord(std::span<const std::uint8_t> pairs, std::size_t line, const BootPayload& mask);
  void showProgress(std::size_t line, std::size_t lines);
  void complete(bool adapterSwitched);
  // Leaves the boot loader and polls again; the line, if any, says why the update ended.
  form::Outcome endWith(const std::string& line);
  // After the servo may have been changed: leaves the boot loader, and polling stays off.
  form::Failure abort();

  device::ProgramState& state_;
  form::MainForm& form_;
  form::Host& host_;
  params::ParameterTransfer& parameters_;
  crypto::TXAes& cipher_;
  const PackageKey& key_;
  RandomBytes& random_;
  BootLink boot_;
};

}  // namespace servotune::firmware
