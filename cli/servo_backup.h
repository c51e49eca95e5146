#pragma once

// flash --backup: what a firmware update may lose, saved before it starts.

#include <filesystem>
#include <string>

#include "cli/cli_host.h"
#include "core/core.h"

namespace servotune::cli {

// Where the service image goes beside the parameter file: the same name ending in .svc.
std::filesystem::path backupImagePath(const std::filesystem::path& parameterFile);
// Why a path cannot take the backup's parameter file; empty when it can.
std::string backupPathProblem(const std::string& parameterFile);

// Saves the identified servo's parameter block, raw as it reads now, as a parameter file, and
// for a family that has service images (type-3, legacy) an image beside it. True only when
// every file was written whole; else it says why on stderr. Talks to the servo only through
// the memory reads of Read.
bool backUpServo(core::Core& core, CliHost& host, const std::filesystem::path& parameterFile);

}  // namespace servotune::cli
