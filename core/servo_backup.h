#pragma once

// What a firmware update may lose, saved before it starts: the servo's parameters as a
// parameter file, and its service image beside it where the family has one.

#include <filesystem>
#include <functional>
#include <string>

#include "core/core.h"

namespace servotune::core {

// Where the service image goes beside the parameter file: the same name ending in .svc.
std::filesystem::path backupImagePath(const std::filesystem::path& parameterFile);
// Why a path cannot take the backup's parameter file; empty when it can.
std::string backupPathProblem(const std::string& parameterFile);

enum class BackedUp { Parameters, ServiceImage };

struct Backup {
  // Why the backup is not whole: "no servo is identified in the adapter", "its parameters
  // cannot be read", "cannot write FILE: why", "its service image could not be saved to FILE".
  std::string refusal;

  explicit operator bool() const { return refusal.empty(); }
};

// Saves the identified servo's parameter block, raw as it reads now, as a parameter file, and
// for a family that has service images (type-3, legacy) an image beside it, through Read in
// service mode. Talks to the servo only through the memory reads of Read. saved hears of each
// file as soon as it is whole on disk.
Backup backUpServo(Core& core, const std::filesystem::path& parameterFile,
                   const std::function<void(BackedUp, const std::filesystem::path&)>& saved = {});

}  // namespace servotune::core
