/*
 * Builds the hidapi-backed controller that reaches the real HID devices on Linux.
 */
#include "device/hidapi/hidapi_controller.h"
#include "device/hidapi/system_controller.h"

namespace servotune::device {

std::unique_ptr<HidController> makeSystemController() {
  return std::make_unique<HidapiController>();
}

}  // namespace servotune::device
