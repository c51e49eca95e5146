// The man pages as the install step makes them: servotune-cli's documents every command that its
// --help lists with every option that the command's --help names, and groff reads both pages
// without a warning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packaging/man/help_roff.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/support/process.h"

namespace servotune {
namespace {

using fileio::TemporaryFolder;

// The install step may run under DESTDIR; here the page goes where the test says.
testing::ProcessResult run(const std::string& program, std::vector<std::string> arguments) {
  testing::ProcessRun run;
  run.arguments = std::move(arguments);
  run.unsetVariables = {"DESTDIR"};
  return testing::runProcess(program, run);
}

constexpr const char* kPackagingTools[] = {SERVOTUNE_HELP2MAN, SERVOTUNE_GROFF};

struct Page {
  const char* program;
  const char* commandsTool;  // empty for a program without commands
  const char* include;
};

constexpr Page kCliPage = {SERVOTUNE_CLI_PROGRAM, SERVOTUNE_MAN_COMMANDS_TOOL,
                           SERVOTUNE_MAN_SOURCES "/servotune-cli.h2m"};

// The page's roff text, made by the install step's script into `folder`.
std::string makePage(const Page& page, const TemporaryFolder& folder) {
  const testing::ProcessResult made =
      run(SERVOTUNE_CMAKE, {"-DSERVOTUNE_HELP2MAN=" SERVOTUNE_HELP2MAN,
                            std::string("-DSERVOTUNE_MAN_PROGRAM=") + page.program,
                            "-DSERVOTUNE_MAN_NAME=configure programmable RC servos",
                            std::string("-DSERVOTUNE_MAN_INCLUDES=") + page.include +
                                ";" SERVOTUNE_MAN_SOURCES "/common.h2m",
                            std::string("-DSERVOTUNE_MAN_COMMANDS=") + page.commandsTool,
                            "-DSERVOTUNE_MAN_WORKDIR=" + folder.path().string(),
                            "-DSERVOTUNE_MAN_FOLDER=" + folder.path().string(), "-P",
                            SERVOTUNE_MAN_SOURCES "/man_page.cmake"});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  const std::string name = std::filesystem::path(page.program).filename().string();
  const testing::ProcessResult text =
      run("/bin/gzip", {"-dc", (folder / (name + ".1.gz")).string()});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  return text.out;
}

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Each name (a lower-case letter, then letters, digits and dashes) that follows prefix in text;
// keepPrefix puts the prefix in front of it.
std::vector<std::string> namesAfter(const std::string& text, const std::string& prefix,
                                    bool keepPrefix) {
  std::vector<std::string> found;
  for (std::size_t at = text.find(prefix); at != std::string::npos;
       at = text.find(prefix, at + 1)) {
    const std::size_t start = at + prefix.size();
    if (start >= text.size() || text[start] < 'a' || text[start] > 'z')
      continue;
    std::size_t end = start;
    while (end < text.size() && isNameCharacter(text[end]))
      ++end;
    found.push_back((keepPrefix ? prefix : "") + text.substr(start, end - start));
  }
  return found;
}

// What the page says under the command's subsection, up to the next one.
std::string subsection(const std::string& roff, const std::string& command) {
  const std::size_t start = roff.find("\n.SS \"" + command + " ");
  if (start == std::string::npos)
    return {};
  return roff.substr(start, roff.find("\n.SS ", start + 1) - start);
}

class ManPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : kPackagingTools)
      if (!std::filesystem::exists(tool))
        GTEST_SKIP() << "help2man and groff make and read the man pages";
  }
  TemporaryFolder folder;
};

TEST_F(ManPageTest, CliPageDocumentsEveryCommandWithItsOptions) {
  const std::string roff = makePage(kCliPage, folder);
  const std::string help = run(SERVOTUNE_CLI_PROGRAM, {"--help"}).out;
  const std::string listed = help.substr(help.find("\nSubcommands:\n"));
  const std::vector<std::string> commands =
      namesAfter(listed.substr(0, listed.find("\n\n", 1)), "\n  ", false);
  ASSERT_GE(commands.size(), 10u) << help;

  for (const std::string& command : commands) {
    const std::string section = subsection(roff, packaging::roffText(command));
    ASSERT_FALSE(section.empty()) << "no subsection for " << command;
    const std::string commandHelp = run(SERVOTUNE_CLI_PROGRAM, {command, "--help"}).out;
    for (const std::string& option : namesAfter(commandHelp, "--", true)) {
      if (option != "--help") {
        EXPECT_NE(section.find(packaging::roffText(option)), std::string::npos)
            << command << " " << option;
      }
    }
  }
}

// The help names each program as the man pages do, whatever path it was started by (the tests
// start it by its full path in the build folder).
TEST(Usage, NamesTheProgramAndItsCommandNotThePath) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
    const char* usage;
  };
  std::vector<Case> cases = {
      {SERVOTUNE_CLI_PROGRAM, {"--help"}, "Usage: servotune-cli [OPTIONS] SUBCOMMAND\n"},
      {SERVOTUNE_CLI_PROGRAM, {"info", "--help"}, "Usage: servotune-cli info [OPTIONS]\n"},
  };
  if (std::string(SERVOTUNE_APP_PROGRAM) != "")
    cases.push_back({SERVOTUNE_APP_PROGRAM, {"--help"}, "Usage: servotune [OPTIONS]\n"});
  for (const Case& c : cases) {
    const std::string help = run(c.program, c.arguments).out;
    EXPECT_NE(help.find(c.usage), std::string::npos) << help;
  }
}

TEST_F(ManPageTest, GroffReadsEveryPageWithoutAWarning) {
  std::vector<Page> pages = {kCliPage};
  if (std::string(SERVOTUNE_APP_PROGRAM) != "")
    pages.push_back({SERVOTUNE_APP_PROGRAM, "", SERVOTUNE_MAN_SOURCES "/servotune.h2m"});
  for (const Page& page : pages) {
    const std::filesystem::path roff = folder / "page.1";
    fileio::writeBytes(roff, makePage(page, folder));
    const testing::ProcessResult read =
        run(SERVOTUNE_GROFF, {"-man", "-Tutf8", "-ww", "-z", roff.string()});
    EXPECT_EQ(read.exitCode, 0) << page.program;
    EXPECT_EQ(read.err, "") << page.program;
  }
}

}  // namespace
}  // namespace servotune
