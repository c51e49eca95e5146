/*
 * Checks a package header in a fixed order: the marker, then the boot identity, then the model tag
 * against the servo name. The user is asked only when the model cannot be told.
 */
#include "firmware/header_check.h"

#include "fileio/text_lines.h"
#include "firmware/package_format.h"
#include "firmware/package_lines.h"

namespace servotune::firmware {

std::string unknownModelQuestion(const std::string& modelTag) {
  return "Unable to determine the current module model.The firmware you currently select is "
         "suitable for module [ " +
         modelTag +
         " ].If you select an inappropriate firmware to update to the current module, it may "
         "cause damage.Please select YES to update, else please choose No.";
}

HeaderCheck checkPackageHeader(const Package& package, const EraseBytes& bootIdentity,
                               const std::string& servoName, device::ServoFamily family,
                               const std::function<bool(const std::string& question)>& ask) {
  if (package.header.find(kHeaderMarker) == std::string::npos)
    return {};
  if (package.bootIdentity != bootIdentity)
    return {false, "Error 1030:Firmware is incorrect."};
  const std::string name = withoutSpaces(servoName);
  // The model counts as known when the space-stripped name has two or more characters or a family
  // is known. A name " 7 " strips to "7" and, with family None, leads to the question.
  if (name.size() >= 2 || family != device::ServoFamily::None) {
    if (!fileio::equalIgnoringCase(package.modelTag, name))
      return {false, "Error 1031:Firmware is incorrect."};
    return {true, ""};
  }
  if (!ask(unknownModelQuestion(package.modelTag)))
    return {false, "Error 1032:Firmware upgrade is terminated."};
  return {true, ""};
}

}  // namespace servotune::firmware
