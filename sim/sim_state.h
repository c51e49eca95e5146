#pragma once

// Keeps a virtual servo between runs as raw files in DIR, so that they can be inspected or
// prepared with ordinary tools: params.bin, its parameter memory (the 95 bytes at address 0,
// or the legacy servo's 22 bytes at 0x55A7), and flash.bin, the 64 KiB flash of its boot
// loader.

#include <filesystem>
#include <string>

#include "sim/sim_servo.h"

namespace servotune::sim {

constexpr const char* kStateFileName = "params.bin";
constexpr const char* kFlashFileName = "flash.bin";

// A missing file is no error: that part of the servo stays as it is. A file that cannot be
// read or has the wrong size is refused with a message naming it in error, and the servo is
// left unchanged, also by the other file.
bool loadState(SimServo& servo, const std::filesystem::path& dir, std::string& error);
// Creates dir when needed; each file is replaced whole or not at all.
bool saveState(const SimServo& servo, const std::filesystem::path& dir, std::string& error);

}  // namespace servotune::sim
