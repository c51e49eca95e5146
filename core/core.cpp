/*
 * Builds the application's parts around one shared state and wires the controller's device events,
 * the form's buttons and the poll timer to them. Every user operation goes through perform, which
 * shows the activity, records the log lines the operation adds into its Outcome and turns
 * framework or cipher errors into a shown error. Device events and timer ticks go through guarded,
 * which only shows such errors. start() must run before the first poll, and shutDown() gives the
 * adapter back.
 */
#include "core/core.h"

#include <array>
#include <optional>

#include "core/servo_change.h"
#include "crypto/cipher_unavailable.h"
#include "form/framework_error.h"
#include "params/parameter_setting.h"

namespace servotune::core {

// The parts take references to parts listed before them, and C++ builds members in their
// declaration order. The keys are read from this->settings because the settings parameter has
// already been moved from.
Core::Core(device::HidController& controller, device::Clock& clock, form::Host& host,
           Settings settings)
    : controller(controller),
      clock(clock),
      host(host),
      settings(std::move(settings)),
      transport(state, clock),
      adapterLink(state, transport, controller, form),
      poll(state, transport, clock, form),
      editorRules(editor, state, host),
      codec(editor, form, state),
      parameters(state, transport, clock, form, poll, codec),
      parameterFiles(state, form, host, codec),
      serviceImage(state, form, host, cipher, this->settings.imageKey),
      firmwareUpdate({state, transport, clock, form, host, parameters, cipher,
                      this->settings.packageKey, random}) {
  // The wiring runs after every part is built, because the lambdas call into those parts through
  // this.
  wireDeviceEvents();
  wireMainWindow();
  wireParameters();
  wireFirmware();
}

// The controller is not owned by the core. Clearing its handlers stops it from calling lambdas
// that capture a core that no longer exists.
Core::~Core() {
  controller.setArrivalHandler(nullptr);
  controller.setRemovalHandler(nullptr);
  controller.setMessageHandler(nullptr);
}

void Core::wireDeviceEvents() {
  controller.setArrivalHandler([this](const device::DeviceInfo& device) {
    // Through guarded, a FrameworkError raised while handling an arrival is shown to the user and
    // does not escape the controller's event processing.
    guarded([&] { adapterLink.deviceArrived(device); });
  });
  controller.setRemovalHandler([this](const device::DeviceInfo& device) {
    guarded([&] { adapterLink.deviceRemoved(device); });
  });
  controller.setMessageHandler([this](const std::string& text) { form.log.append(text); });
  cipher.onError = [this](const std::string& caption, const std::string& text) {
    host.showError(caption, text);
  };
  // While another program holds the adapter, each tick tries to claim it again and does not poll
  // the servo.
  form.pollTimer.onTimer = [this] {
    guarded([this] {
      if (adapterLink.waitingForAdapter())
        adapterLink.claimAgain();
      else
        poll.pollTick();
    });
  };
}

void Core::wireMainWindow() {
  form.exitButton.onClick = [this] { host.closeWindow(); };
  form.websiteLink.onClick = [this] { host.openUrl(settings.websiteUrl); };
  form.alternateWebsiteLink.onClick = [this] { host.openUrl(settings.websiteUrlAlternate); };
  form.communityLink.onClick = [this] { host.openUrl(settings.socialUrl); };
}

void Core::wireParameters() {
  poll.decoders.type3 = [this](const std::uint8_t* block) { codec.decodeType3(block); };
  poll.decoders.type4 = [this](const std::uint8_t* block) { codec.decodeType4(block); };
  poll.decoders.legacy = [this](const std::uint8_t* block) { codec.decodeLegacy(block); };
  // The parameters reach the service image only through these hooks.
  parameters.serviceImage.exportValues = [this](std::span<const std::uint8_t> values,
                                                const form::GivenFile& file) {
    return serviceImage.exportValues(values, file);
  };
  parameters.serviceImage.importInto = [this](std::span<std::uint8_t> block,
                                              const form::GivenFile& file) {
    return serviceImage.importInto(block, file);
  };
  // Shift counts as held when it is down as the button's handler starts.
  form.readButton.onClick = [this] { host.shiftHeld() ? exportImage() : read(); };
  form.writeButton.onClick = [this] { host.shiftHeld() ? importImage() : write(); };
  form.defaultButton.onClick = [this] { restoreDefaults(); };
  form.openButton.onClick = [this] { openParameterFile(); };
  form.saveButton.onClick = [this] { saveParameterFile(); };
}

void Core::wireFirmware() {
  form.firmwareButton.onClick = [this] { updateFirmware(); };
}

void Core::start() {
  editorRules.showInitialValues();
  adapterLink.showConnectionBadge(false);
  // The log is cleared before the start-up line, so that line is the first one.
  form.log.clear();
  device::resetServoInformation(form);
  form.log.append(kStartupLogLine);
  state.probePhase = 0;
}

void Core::shutDown() {
  adapterLink.release();
}

form::Outcome Core::read() {
  return perform(Change::None, [this] { return parameters.read(); });
}

// Capturing by reference is fine here because perform runs the lambda before it returns.
form::Outcome Core::exportImage(const form::GivenFile& imageFile) {
  return perform(Change::None, [&] { return parameters.read(true, imageFile); });
}

// The operations that change the servo keep a ServoChange alive while they run; reads and file
// operations do not.
form::Outcome Core::write() {
  return perform(Change::Servo, [this] { return parameters.write(); });
}

form::Outcome Core::importImage(const form::GivenFile& imageFile) {
  return perform(Change::Servo, [&] { return parameters.writeImage(imageFile); });
}

form::Outcome Core::restoreDefaults() {
  return perform(Change::Servo, [this] { return parameters.restoreDefaults(); });
}

form::Outcome Core::openParameterFile(const form::GivenFile& file) {
  return perform(Change::None, [&] { return parameterFiles.open(file); });
}

form::Outcome Core::saveParameterFile(const form::GivenFile& file) {
  return perform(Change::None, [&] { return parameterFiles.save(file); });
}

form::Outcome Core::updateFirmware(const form::GivenFile& package) {
  return perform(Change::Servo, [&] { return firmwareUpdate.run(package); });
}

bool Core::hasParameters() const {
  return params::hasCodec(state.family);
}

std::vector<params::NamedValue> Core::parameterValues() const {
  return params::parameterValues(editor, state.family);
}

std::string Core::applySetting(std::string_view assignment) {
  return params::applySetting(editor, state.family, assignment);
}

std::optional<params::BlockChanges> Core::plannedWriteChanges() {
  std::array<std::uint8_t, device::kParameterBlockSize> servoBlock{};
  // planWrite works on a copy, so state.workingBlock stays as it was. A failed plan gives nullopt
  // and no comparison.
  auto planned = state.workingBlock;
  if (!parameters.planWrite(servoBlock, planned))
    return std::nullopt;
  return params::compareWrittenBytes(state.family, servoBlock, planned);
}

params::Verification Core::verifyWrite() {
  return params::verifyWrite(parameters, state);
}

// The change ends before the activity does: whoever sees the activity end sees no change running.
form::Outcome Core::perform(Change change, const std::function<form::Outcome()>& operation) {
  const form::ActivityShown shown(form.activity);
  std::optional<ServoChange> servoChange;
  if (change == Change::Servo)
    servoChange.emplace();
  // Every log line added while this lives ends up in outcome.lines.
  const form::Memo::Recording recording(form.log);
  form::Outcome outcome;
  const auto raise = [&](const char* text) {
    host.showError(kApplicationTitle, text);
    outcome = form::Outcome::raised(text);
  };
  try {
    outcome = operation();
  } catch (const form::FrameworkError& error) {
    raise(error.what());
  } catch (const crypto::CipherUnavailable& error) {
    raise(error.what());
  }
  // The lines are taken after the catch, so an operation that threw still returns what it logged.
  outcome.lines = recording.lines();
  return outcome;
}

// For events and timer ticks, which have no Outcome: only FrameworkError is caught, and it is
// shown.
void Core::guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const form::FrameworkError& error) {
    host.showError(kApplicationTitle, error.what());
  }
}

}  // namespace servotune::core
