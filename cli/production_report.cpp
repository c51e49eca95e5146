/*
 * Prints a production run. runProduction installs a unitDone callback on the bench that writes
 * each unit's line, then runs it. It reports a failed log append on stderr and ends with a summary
 * of units, done and failed.
 */
#include "cli/production_report.h"

#include <iostream>
#include <string>
#include <vector>

#include "core/printable_text.h"

namespace servotune::cli {

namespace {

constexpr int kFailed = 1;

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return text;
}

void printUnit(std::ostream& out, int unit, const production::UnitRecord& record) {
  out << "Unit " << unit << ": " << core::printableText(record.servoName) << ", made "
      << core::printableText(record.manufactured) << ", firmware "
      << core::printableText(record.firmware) << ": " << record.result;
  if (!record.differed.empty())
    out << "; differed in " << joined(record.differed);
  // std::endl flushes, so each unit's line appears as soon as that unit is done rather than when
  // the run ends.
  out << std::endl;
}

}  // namespace

int runProduction(production::ProductionRun& run, production::ProductionBench bench,
                  std::ostream& out) {
  bench.unitDone = [&out](int unit, const production::UnitRecord& record) {
    printUnit(out, unit, record);
  };
  const production::ProductionSummary summary = run.run(bench);
  if (!summary.logError.empty())
    std::cerr << summary.logError << "; the production run stops.\n";
  out << "Production run ended: " << summary.units << (summary.units == 1 ? " unit, " : " units, ")
      << summary.units - summary.failed << " done, " << summary.failed << " failed." << std::endl;
  return summary.succeeded() ? 0 : kFailed;
}

}  // namespace servotune::cli
