#pragma once

// Whether a package is meant for the boot loader and the servo at hand. When the servo's
// model cannot be told, the user is asked.

#include <functional>
#include <string>

#include "device/servo_family.h"
#include "firmware/package.h"

namespace servotune::firmware {

struct HeaderCheck {
  bool accepted = false;
  std::string refusal;  // the log line of a refusal; none for a header without the marker
};

// ask shows the question and tells whether the user answered Yes.
HeaderCheck checkPackageHeader(const Package& package, const EraseBytes& bootIdentity,
                               const std::string& servoName, device::ServoFamily family,
                               const std::function<bool(const std::string& question)>& ask);

// The question asked when the servo's model is unknown, naming the package's model tag.
std::string unknownModelQuestion(const std::string& modelTag);

}  // namespace servotune::firmware
