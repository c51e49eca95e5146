#pragma once

// The program without its window: the headless main window, the program-wide state and
// every operation, wired to the seams that the host (window, CLI or test) provides.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "crypto/xaes.h"
#include "device/adapter_link.h"
#include "device/clock.h"
#include "device/hid.h"
#include "device/program_state.h"
#include "device/servo_poll.h"
#include "device/transport.h"
#include "files/parameter_files.h"
#include "files/service_image.h"
#include "firmware/firmware_update.h"
#include "firmware/random_bytes.h"
#include "form/host.h"
#include "form/main_form.h"
#include "form/outcome.h"
#include "params/block_changes.h"
#include "params/editor_form.h"
#include "params/editor_rules.h"
#include "params/parameter_codec.h"
#include "params/parameter_keys.h"
#include "params/parameter_transfer.h"
#include "params/write_verification.h"

namespace servotune::core {

constexpr const char* kStartupLogLine = "V0.5";
constexpr const char* kApplicationTitle = "Program Software";

class Core {
 public:
  Core(device::HidController& controller, device::Clock& clock, form::Host& host,
       Settings settings = {});
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;
  ~Core();

  // Puts the window into its start-up state; the host calls it once before showing it.
  void start();
  // Gives a held adapter back; runs when the window closes.
  void shutDown();
  // Runs a handler the way the window's message loop does: an error the toolkit would raise
  // ends the handler and is shown in a message box.
  void guarded(const std::function<void()>& handler);

  // The operations of the main window's buttons, as the window's buttons and the command line
  // both start them. Each runs to its end with the model's activity running, marked as a change
  // to the servo where it is one (for the stop signals and the window's close); logs as its
  // button does; shows an error the toolkit raises in a message box; and says how it ended. A
  // file given is taken as the one its dialog would have chosen, and no dialog is shown.
  form::Outcome read();
  // Read in service mode (Shift held): also saves the servo's service image.
  form::Outcome exportImage(const form::GivenFile& imageFile = {});
  form::Outcome write();
  // Write in service mode (Shift held): sends the values of a service image instead.
  form::Outcome importImage(const form::GivenFile& imageFile = {});
  form::Outcome restoreDefaults();
  form::Outcome openParameterFile(const form::GivenFile& file = {});
  form::Outcome saveParameterFile(const form::GivenFile& file = {});
  form::Outcome updateFirmware(const form::GivenFile& package = {});

  // Whether the current family has parameters that the editor shows and Save writes.
  bool hasParameters() const;
  // The editor's values under their keys, for the current family; none for a family whose
  // block the editor does not show.
  std::vector<params::NamedValue> parameterValues() const;
  // A KEY=VALUE setting through the editor's rules, for the current family; empty on success,
  // else why it was refused (nothing changed).
  std::string applySetting(std::string_view assignment);

  // What Write would change on the servo now, read from it but not written; nothing when its
  // block cannot be read.
  std::optional<params::BlockChanges> plannedWriteChanges();
  // Right after a write that went through: the servo's block read back and compared with what
  // the write sent.
  params::Verification verifyWrite();

  form::MainForm form;
  device::ProgramState state;

  device::HidController& controller;
  device::Clock& clock;
  form::Host& host;
  Settings settings;

  crypto::TXAes cipher;  // for service images and firmware packages

  device::Transport transport;
  device::AdapterLink adapterLink;
  device::ServoPoll poll;

  params::EditorForm editor;
  params::EditorRules editorRules;
  params::ParameterCodec codec;
  params::ParameterTransfer parameters;
  files::ParameterFiles parameterFiles;
  files::ServiceImage serviceImage;

  firmware::RandomBytes random;  // seeded from the system; tests seed it themselves
  firmware::FirmwareUpdate firmwareUpdate;

 private:
  enum class Change { None, Servo };
  form::Outcome perform(Change change, const std::function<form::Outcome()>& operation);

  void wireDeviceEvents();
  void wireMainWindow();
  void wireParameters();
  void wireFirmware();
};

}  // namespace servotune::core
