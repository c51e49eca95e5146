#include "core/core.h"

#include <optional>

#include "core/servo_change.h"
#include "form/framework_error.h"

namespace servotune::core {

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
  wireDeviceEvents();
  wireMainWindow();
  wireParameters();
  wireFirmware();
}

Core::~Core() {
  controller.setArrivalHandler(nullptr);
  controller.setRemovalHandler(nullptr);
  controller.setMessageHandler(nullptr);
}

void Core::wireDeviceEvents() {
  controller.setArrivalHandler([this](const device::DeviceInfo& device) {
    guarded([&] { adapterLink.deviceArrived(device); });
  });
  controller.setRemovalHandler([this](const device::DeviceInfo& device) {
    guarded([&] { adapterLink.deviceRemoved(device); });
  });
  controller.setMessageHandler([this](const std::string& text) { form.log.append(text); });
  cipher.onError = [this](const std::string& caption, const std::string& text) {
    host.showError(caption, text);
  };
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
  parameters.serviceImage.exportValues = [this](std::span<const std::uint8_t> values) {
    return serviceImage.exportValues(values);
  };
  parameters.serviceImage.importInto = [this](std::span<std::uint8_t> block) {
    return serviceImage.importInto(block);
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

form::Outcome Core::exportImage() {
  return perform(Change::None, [this] { return parameters.read(true); });
}

form::Outcome Core::write() {
  return perform(Change::Servo, [this] { return parameters.write(); });
}

form::Outcome Core::importImage() {
  return perform(Change::Servo, [this] { return parameters.writeImage(); });
}

form::Outcome Core::restoreDefaults() {
  return perform(Change::Servo, [this] { return parameters.restoreDefaults(); });
}

form::Outcome Core::openParameterFile() {
  return perform(Change::None, [this] { return parameterFiles.open(); });
}

form::Outcome Core::saveParameterFile() {
  return perform(Change::None, [this] { return parameterFiles.save(); });
}

form::Outcome Core::updateFirmware() {
  return perform(Change::Servo, [this] { return firmwareUpdate.run(); });
}

// The change ends before the activity does: whoever sees the activity end sees no change running.
form::Outcome Core::perform(Change change, const std::function<form::Outcome()>& operation) {
  const form::ActivityShown shown(form.activity);
  std::optional<ServoChange> servoChange;
  if (change == Change::Servo)
    servoChange.emplace();
  const form::Memo::Recording recording(form.log);
  form::Outcome outcome;
  try {
    outcome = operation();
  } catch (const form::FrameworkError& error) {
    host.showError(kApplicationTitle, error.what());
    outcome = form::Outcome::raised(error.what());
  }
  outcome.lines = recording.lines();
  return outcome;
}

void Core::guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const form::FrameworkError& error) {
    host.showError(kApplicationTitle, error.what());
  }
}

}  // namespace servotune::core
