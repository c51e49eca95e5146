#pragma once

// The program without a device, as the commands that work on parameter files alone use it.

#include <string>

#include "cli/cli_host.h"
#include "core/core.h"
#include "core/offline_core.h"

namespace servotune::cli {

class FileSession {
 public:
  explicit FileSession(device::ServoFamily family);
  // An unknown name leaves no family current.
  explicit FileSession(const std::string& familyName);

  // Opens the file into the editor; prints why it could not.
  bool open(const std::string& file);

  core::Core& core() { return offline_.core(); }

 private:
  CliHost host_;
  core::OfflineCore offline_;
};

// Saves the editor's parameters to the file as Save does. Unlike the window, which then leaves
// an empty file, a family without parameters is refused before the file is touched.
bool saveParameters(core::Core& core, const std::string& path);

}  // namespace servotune::cli
