// Neither program looks for its libraries anywhere but in absolute folders: an empty element of
// the search path stored in a program is the current folder, and a relative one is relative to
// it (or to the program), where anyone could plant a library. Both the built programs and those
// that the install step (and so the package) puts in place are read.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fileio/temporary_folder.h"
#include "tests/support/process.h"

namespace servotune {
namespace {

using fileio::TemporaryFolder;

std::vector<std::string> programs() {
  std::vector<std::string> found = {SERVOTUNE_CLI_PROGRAM};
  if (!std::string(SERVOTUNE_APP_PROGRAM).empty())
    found.push_back(SERVOTUNE_APP_PROGRAM);
  return found;
}

// The elements of the RPATH and RUNPATH entries of the program's dynamic section, empty ones
// included.
std::vector<std::string> searchPath(const std::string& program) {
  testing::ProcessRun run;
  run.arguments = {"-d", "-W", program};
  const testing::ProcessResult dynamic = testing::runProcess(SERVOTUNE_READELF, run);
  EXPECT_EQ(dynamic.exitCode, 0) << program << ": " << dynamic.err;
  EXPECT_NE(dynamic.out.find("(NEEDED)"), std::string::npos)
      << program << " has no dynamic section";
  std::vector<std::string> elements;
  std::istringstream lines(dynamic.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("(RUNPATH)") == std::string::npos && line.find("(RPATH)") == std::string::npos)
      continue;
    const std::size_t open = line.find('[');
    std::istringstream path(line.substr(open + 1, line.rfind(']') - open - 1));
    for (std::string element; std::getline(path, element, ':');)
      elements.push_back(element);
    if (line[line.rfind(']') - 1] == ':')
      elements.emplace_back();
  }
  return elements;
}

void expectOnlyAbsoluteFolders(const std::string& program) {
  for (const std::string& element : searchPath(program))
    EXPECT_TRUE(element.starts_with('/'))
        << program << " looks for libraries in \"" << element << "\"";
}

TEST(SearchPath, TheBuiltProgramsLookOnlyInAbsoluteFolders) {
  for (const std::string& program : programs())
    expectOnlyAbsoluteFolders(program);
}

TEST(SearchPath, TheInstalledProgramsLookOnlyInAbsoluteFolders) {
  const TemporaryFolder root;
  testing::ProcessRun install;
  // DESTDIR keeps the files installed to absolute folders (the udev rule) in the test's folder.
  install.arguments = {"-E",
                       "env",
                       "DESTDIR=" + root.path().string(),
                       SERVOTUNE_CMAKE,
                       "--install",
                       SERVOTUNE_BINARY_DIR,
                       "--prefix",
                       "/usr"};
  const testing::ProcessResult installed = testing::runProcess(SERVOTUNE_CMAKE, install);
  ASSERT_EQ(installed.exitCode, 0) << installed.err;
  for (const std::string& built : programs()) {
    const std::filesystem::path program =
        root / "usr" / "bin" / std::filesystem::path(built).filename();
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    expectOnlyAbsoluteFolders(program);
  }
}

}  // namespace
}  // namespace servotune
