#pragma once

// The production run's record: one CSV row per unit, appended to a file that may hold the
// rows of earlier runs, or of other benches writing to it at the same time.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fileio/appending_file.h"

namespace servotune::production {

struct UnitRecord {
  std::string time;  // ISO 8601, local time with its offset
  std::string servoName;
  std::string manufactured;  // year/month/day, as the servo gives it
  std::string firmware;
  std::string result;                 // "verified", "written", "verify failed: travel", ...
  std::vector<std::string> differed;  // the fields in which the unit differed from the profile
};

constexpr const char* kProductionLogHeader =
    "time,servo_name,manufacture_date,firmware,result,differed\n";

// The time as the log writes it: ISO 8601, local time with its offset (2024-05-01T10:15:30+02:00).
std::string localTimeText(std::time_t time);

// One field as RFC 4180 has it: quoted, with quotes doubled, when it holds a comma, a quote
// or a line break.
std::string csvField(const std::string& text);
// The record's row, line break included; the differing fields are joined with ';'.
std::string csvRow(const UnitRecord& record);

class ProductionLog {
 public:
  // Opens the file for appending, creating it with the header row when it is empty or new;
  // nothing, with the reason in error, when it cannot be opened or written.
  static std::optional<ProductionLog> open(const std::filesystem::path& path, std::string& error);

  // Appends the record's row whole; false, with the reason in error, when it did not go out.
  bool append(const UnitRecord& record, std::string& error);

 private:
  ProductionLog(std::filesystem::path path, fileio::AppendingFile file)
      : path_(std::move(path)), file_(std::move(file)) {}

  std::filesystem::path path_;
  fileio::AppendingFile file_;
};

}  // namespace servotune::production
