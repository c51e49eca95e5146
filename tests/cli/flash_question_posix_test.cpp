// flash's question as a user at a terminal meets it: asked on the terminal even when the output
// goes to a file, with the package's text unable to drive the terminal, and answered there.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "firmware/package_builder.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/firmware/package_text.h"

namespace servotune::cli {
namespace {

namespace fs = std::filesystem;
using fileio::readBytes;
using fileio::TemporaryFolder;

constexpr int kWaitMs = 30000;
constexpr const char* kPrompt = "[y/N] ";
constexpr const char* kClearScreen = "\033[2J";

// A package whose model tag would clear the screen if printed raw.
void writeHostilePackage(const fs::path& file) {
  firmware::PackageContents contents;
  contents.bootIdentity = {0xA5, 0x0F};
  contents.modelTag = kClearScreen;
  contents.erases = {{0x00, 0x00}};
  contents.records = {{0x0100, {1, 2, 3, 4}}};
  ASSERT_TRUE(firmware::writePackageFile(file, firmware::packageText(contents),
                                         core::Settings{}.packageKey));
}

struct TerminalRun {
  int exitCode = -1;     // -1 when a signal ended the program
  int signal = 0;        // the signal that ended it
  std::string terminal;  // what the terminal showed
};

// Runs the command with a new terminal as its standard input and stderr and its stdout in
// out.txt; once the terminal shows the question, types keys there.
TerminalRun runOnTerminal(const fs::path& folder, std::vector<std::string> words,
                          const std::string& keys) {
  std::string program = SERVOTUNE_CLI_PROGRAM;
  words.insert(words.begin(), program);
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string out = (folder / "out.txt").string();

  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 || ::chdir(folder.c_str()) != 0)
      ::_exit(127);
    ::alarm(kWaitMs / 1000);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  TerminalRun run;
  bool answered = false;
  for (;;) {
    pollfd watched{terminal, POLLIN, 0};
    if (::poll(&watched, 1, kWaitMs) <= 0)
      break;
    char buffer[4096];
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got <= 0)
      break;
    run.terminal.append(buffer, static_cast<std::size_t>(got));
    if (!answered && run.terminal.find(kPrompt) != std::string::npos)
      answered = ::write(terminal, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  ::close(terminal);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return run;
}

TEST(FlashQuestion, IsAskedOnTheTerminalWithTheModelTagMadeHarmless) {
  struct Case {
    const char* keys;
    int exitCode;
    const char* lastLine;
  };
  for (const Case& c : {Case{"y\n", 0, "Success Update!"},
                        Case{"n\n", 1, "Error 1032:Firmware upgrade is terminated."}}) {
    SCOPED_TRACE(c.keys);
    TemporaryFolder folder;
    writeHostilePackage(folder / "fw.sfw");
    const TerminalRun run =
        runOnTerminal(folder.path(), {"--simulate", "type2", "flash", "fw.sfw"}, c.keys);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.terminal;
    EXPECT_NE(run.terminal.find("module [ ?[2J ]"), std::string::npos) << run.terminal;
    EXPECT_NE(run.terminal.find(kPrompt), std::string::npos) << run.terminal;
    EXPECT_EQ(run.terminal.find(kClearScreen), std::string::npos);
    const std::string out = readBytes(folder / "out.txt");
    EXPECT_EQ(out.find(kPrompt), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(c.lastLine) + "\n"), std::string::npos) << out;
  }
}

// Nothing has been changed while the question waits: Ctrl-C answers No at once, the boot loader
// is left as after No, and the program ends as Ctrl-C ends it.
TEST(FlashQuestion, CtrlCAnswersNoAtOnce) {
  TemporaryFolder folder;
  writeHostilePackage(folder / "fw.sfw");
  std::string factoryFlash(0x10000, '\0');
  for (std::size_t at = 0; at < factoryFlash.size(); ++at)
    factoryFlash[at] = static_cast<char>(at % 251);

  const TerminalRun run = runOnTerminal(
      folder.path(), {"--simulate", "type2", "--sim-state", "servo", "flash", "fw.sfw"}, "\x03");

  EXPECT_EQ(run.signal, SIGINT) << run.terminal;
  EXPECT_EQ(run.terminal.find("finishes that first"), std::string::npos) << run.terminal;
  const std::string out = readBytes(folder / "out.txt");
  EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1),
            "Error 1032:Firmware upgrade is terminated.\n")
      << out;
  EXPECT_TRUE(readBytes(folder / "servo" / "flash.bin") == factoryFlash) << "nothing was erased";
}

}  // namespace
}  // namespace servotune::cli
