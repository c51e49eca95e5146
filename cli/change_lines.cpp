/*
 * Renders parameter block changes for write --dry-run: one line per changed field with both values
 * as valueText writes them, then one line per other byte with both values in hexadecimal.
 */
#include "cli/change_lines.h"

#include <cstdio>

#include "cli/editor_values.h"

namespace servotune::cli {

namespace {

std::string hexByte(std::uint8_t value) {
  char text[8];
  // Two uppercase hex digits, so 18 prints as "0x12"; the buffer holds those four characters and
  // the terminator.
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

}  // namespace

std::string changeLines(const params::BlockChanges& changes) {
  std::string lines;
  for (const params::FieldChange& field : changes.fields) {
    lines += field.key + ": " + valueText(field.before) + " -> " + valueText(field.after) + '\n';
  }
  for (const params::ByteChange& byte : changes.otherBytes) {
    lines += "byte " + std::to_string(byte.offset) + ": " + hexByte(byte.before) + " -> " +
             hexByte(byte.after) + '\n';
  }
  return lines;
}

}  // namespace servotune::cli
