/*
 * Turns unit records into CSV rows and appends them to the log file. open hands out a log only
 * when the file opened and starts with the header row; append then sends one row per call, and
 * both report the file's own error next to the path.
 */
#include "production/production_log.h"

#include "core/printable_text.h"

namespace servotune::production {

std::string csvField(const std::string& text) {
  // Plain text passes as it is; a field holding a comma, quote, CR or LF gets quoted.
  if (text.find_first_of(",\"\r\n") == std::string::npos)
    return text;
  std::string quoted = "\"";
  for (const char c : text) {
    // Each quote is doubled, so a field of one quote character comes out as four.
    if (c == '"')
      quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string csvRow(const UnitRecord& record) {
  std::string differed;
  for (const std::string& field : record.differed)
    differed += (differed.empty() ? "" : ";") + field;
  // Text from the device has its control characters replaced, as on the terminal.
  return csvField(record.time) + ',' + csvField(core::printableText(record.servoName)) + ',' +
         csvField(core::printableText(record.manufactured)) + ',' +
         csvField(core::printableText(record.firmware)) + ',' + csvField(record.result) + ',' +
         csvField(differed) + '\n';
}

std::optional<ProductionLog> ProductionLog::open(const std::filesystem::path& path,
                                                 std::string& error) {
  fileio::AppendingFile file(path);
  if (file.isOpen() && file.startWith(kProductionLogHeader))
    return ProductionLog(path, std::move(file));
  error = "Cannot write the log " + path.string() + ": " + file.error();
  return std::nullopt;
}

bool ProductionLog::append(const UnitRecord& record, std::string& error) {
  if (file_.append(csvRow(record)))
    return true;
  error = "Cannot append to the log " + path_.string() + ": " + file_.error();
  return false;
}

}  // namespace servotune::production
