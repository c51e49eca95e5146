/*
 * Checks how LogPrinter turns a log memo and a progress bar into text on a stream. Off a terminal,
 * each distinct progress value becomes one plain line. On a terminal, the values redraw a single
 * bar after carriage returns.
 */
#include "cli/log_printer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace servotune::cli {
namespace {

struct Printed {
  // The subscriptions capture this, so a Printed must stay where it was built.
  explicit Printed(bool terminal) : printer(log, progress, out, terminal) {
    log.subscribe([this] { printer.logChanged(); });
    progress.subscribe([this] { printer.progressChanged(); });
  }
  // The procedure's pattern: a line, the bar, progress values replacing the last line, the end.
  std::string update() {
    log.append("Update....Don't Remove device!");
    progress.setVisible(true);
    // The values repeat on purpose: each one must still be printed only once.
    for (const char* value : {"0%", "0%", "50%", "50%", "99%"}) {
      log.replaceLast(value);
      progress.setPercent(std::stoi(value));
    }
    progress.setVisible(false);
    log.append("Success Update!");
    return out.str();
  }

  form::Memo log{"log"};
  form::ProgressBar progress{"progress"};
  std::ostringstream out;
  LogPrinter printer;
};

TEST(LogPrinter, PrintsEachProgressValueOnceWhenNotOnATerminal) {
  Printed printed(false);
  EXPECT_EQ(printed.update(), "Update....Don't Remove device!\n0%\n50%\n99%\nSuccess Update!\n");
}

TEST(LogPrinter, DrawsOneBarOnATerminal) {
  Printed printed(true);
  const std::string out = printed.update();
  EXPECT_EQ(out.rfind("Update....Don't Remove device!\n", 0), 0u) << out;
  // At 50% the bar has 20 of its 40 cells filled.
  EXPECT_NE(out.find("\r[####################                    ] 50%"), std::string::npos);
  EXPECT_EQ(out.find("50%\n"), std::string::npos);
  EXPECT_NE(out.find("] 99%\nSuccess Update!\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace servotune::cli
