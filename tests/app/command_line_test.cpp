// The window's command line is read before Qt starts: help, version and usage errors work on
// a machine without a display.

#include <gtest/gtest.h>

#include "tests/support/process.h"

namespace servotune::app {
namespace {

TEST(CommandLine, AnswersWithoutADisplay) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* output;
  };
  const Case cases[] = {
      {{"--help"}, 0, "--simulate"},
      {{"--version"}, 0, "servotune 0.5"},
      {{"--bogus"}, 2, "--bogus"},
      {{"--sim-state", "folder"}, 2, "--sim-state requires --simulate"},
      {{"--simulate", "type9"}, 2, "type9"},
      {{"--simulate", "type3", "--sim-erase-ms", "60001"}, 2, "--sim-erase-ms"},
      {{"--sim-silent-after", "10"}, 2, "--sim-silent-after requires --simulate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    testing::ProcessRun run;
    run.arguments = c.arguments;
    run.unsetVariables = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const auto result = testing::runProcess(SERVOTUNE_PROGRAM, run);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE((result.out + result.err).find(c.output), std::string::npos)
        << result.out << result.err;
  }
}

}  // namespace
}  // namespace servotune::app
