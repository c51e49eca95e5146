#pragma once

// What the Windows files of fileio/ share: what an open handle stands for, and a C stream over
// a handle for writers and readers that stream.

#include <windows.h>

#include <cstdio>
#include <filesystem>

namespace servotune::fileio {

enum class HandleKind { kRegularFile, kFolder, kOther };

// A file on a disk, a folder, or anything else (a pipe, a console, a device such as NUL).
HandleKind kindOf(HANDLE handle);

// A C stream that owns handle from now on; nullptr, with the handle closed, when none can be
// made. mode is fopen's ("rb", "wb").
std::FILE* streamOwning(HANDLE handle, const char* mode);

// Puts replacement in the place of the existing target with ReplaceFileW, which gives it the
// target's attributes and access rights; false with GetLastError() set when it cannot.
bool replaceExisting(const std::filesystem::path& target, const std::filesystem::path& replacement);

}  // namespace servotune::fileio
