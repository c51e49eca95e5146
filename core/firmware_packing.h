#pragma once

// pack: a firmware package built from an Intel HEX file, for the boot loader and the servo
// model it names, enciphered with the package key.

#include <cstddef>
#include <string>
#include <vector>

#include "core/settings.h"

namespace servotune::core {

struct PackRequest {
  std::string hexFile;
  std::string bootId;                          // 4 hex digits
  std::string model;                           // the servo model's tag
  std::vector<std::string> erases = {"0000"};  // each an erase directive's 4 hex digits
  std::string output;
};

struct Packing {
  std::string error;                  // why no package was written, naming the file
  std::vector<std::string> warnings;  // about the HEX file, once it was read whole
  std::size_t records = 0;
  std::size_t dataBytes = 0;

  explicit operator bool() const { return error.empty(); }
};

// Reads the HEX file record by record into the package's text, enciphers it and writes the
// package whole, or not at all.
Packing packFirmware(const PackRequest& request, const CipherKey& packageKey);

// Why a text cannot be a boot identity or an erase directive (4 hex digits); empty when it can.
std::string twoBytesProblem(const std::string& text);
// Why a text cannot be a package's model tag; empty when it can.
std::string modelTagProblem(const std::string& text);

}  // namespace servotune::core
