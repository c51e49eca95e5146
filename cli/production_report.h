#pragma once

// produce: the production run as the command prints it, a line per unit and a summary.

#include <ostream>

#include "production/production_run.h"

namespace servotune::cli {

// Runs it, with each unit's line and the summary on out and a row that could not be appended
// on stderr; returns the exit status: 0 when no unit failed and every row was appended.
int runProduction(production::ProductionRun& run, production::ProductionBench bench,
                  std::ostream& out);

}  // namespace servotune::cli
