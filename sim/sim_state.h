#pragma once

// Keeps a virtual servo's parameter memory between runs as the raw file DIR/params.bin: the
// 95 bytes at address 0, or the legacy servo's 22 bytes at 0x55A7, so that it can be
// inspected or prepared with ordinary tools.

#include <filesystem>
#include <string>

#include "sim/sim_servo.h"

namespace servotune::sim {

constexpr const char* kStateFileName = "params.bin";

// A missing file is no error: the servo stays as it is. A file that cannot be read or has
// the wrong size is refused with a message in error, and the servo is left unchanged.
bool loadState(SimServo& servo, const std::filesystem::path& dir, std::string& error);
// Creates dir when needed; the file is replaced whole or not at all.
bool saveState(const SimServo& servo, const std::filesystem::path& dir, std::string& error);

}  // namespace servotune::sim
