// servotune-cli and files that belong to other users, as root sets them up: Linux's owners and
// permission bits.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/cli/cli_runs.h"
#include "tests/support/other_user.h"

namespace servotune::cli {
namespace {

namespace fs = std::filesystem;
using fileio::readBytes;
using fileio::TemporaryFolder;
using fileio::writeBytes;
using testing::kNobody;

// Files a user may not overwrite, and names that must work, with another user where ownership
// matters: nobody plants links, and owns files it may not write.
TEST(CliFiles, OverwriteOnlyWhatTheUserMayAndSaveAnyLegalName) {
  // Giving a file to kNobody and starting the program as that user both need root, so any other
  // user skips the test instead of failing it.
  if (::geteuid() != 0)
    GTEST_SKIP() << "running as another user needs root";
  // Each case seeds the work folder and runs the program once. It then checks the exit status, a
  // piece of stderr, a file that must stay untouched and a file that must be newly written.
  struct Case {
    const char* name;
    std::function<void(const fs::path& work)> prepare;
    // When set, the program runs through setpriv as kNobody instead of as root.
    bool asNobody;
    std::vector<std::string> arguments;
    // Empty leaves the run's file size limit alone; 0 makes the program's first write fail with
    // "File too large", as the full-disk case expects.
    std::optional<std::uint64_t> fileSizeLimit;
    int exitCode;
    // Searched for in stderr; an empty string is found at position 0 of any text, so the success
    // cases check nothing there.
    std::string error;
    const char* kept;  // a file that must keep its old content, or nullptr
    std::string made;  // a file that must be written, or empty
  };
  const auto nothing = [](const fs::path&) {};
  // Plants the file with the old bytes, owned by nobody with mode 0444, so even its owner has no
  // write bit and the save must be refused.
  const auto readOnly = [](const char* name) {
    return [name](const fs::path& work) {
      writeBytes(work / name, oldParameterFile());
      ASSERT_EQ(::chown((work / name).c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(::chmod((work / name).c_str(), 0444), 0);
    };
  };
  // Linux allows at most 255 bytes in one name, so this legal name leaves only 5 bytes to spare.
  const std::string longName(250, 'n');
  // Without -o, set saves back into s.svo, which the read-only parameter case relies on.
  const std::vector<std::string> setTravel = {"set", "s.svo", "--family", "type3", "travel=77"};
  const auto setTravelInto = [&setTravel](const std::string& output) {
    std::vector<std::string> arguments = setTravel;
    arguments.insert(arguments.end(), {"-o", output});
    return arguments;
  };
  const Case cases[] = {
      {"another user's link in a shared folder",
       [](const fs::path& work) {
         // Mode 01777 makes the folder writable by everyone with the sticky bit, as /tmp is. The
         // link there points at victim, and lchown gives the link itself to nobody, not victim.
         fs::create_directory(work / "shared");
         ::chmod((work / "shared").c_str(), 01777);
         fs::create_symlink(work / "victim", work / "shared" / "x.svo");
         ASSERT_EQ(::lchown((work / "shared" / "x.svo").c_str(), kNobody, kNobody), 0);
       },
       false,
       setTravelInto("shared/x.svo"),
       {},
       1,
       "Cannot create file shared/x.svo: it is a symbolic link that another user made in a "
       "shared folder",
       "victim",
       ""},
      {"a read-only parameter file",
       readOnly("s.svo"),
       true,
       setTravel,
       {},
       1,
       "Cannot create file s.svo: Permission denied",
       "s.svo",
       ""},
      {"a read-only service image",
       readOnly("img.svc"),
       true,
       {"--simulate", "type3", "export-image", "img.svc"},
       {},
       1,
       "Cannot create file img.svc: Permission denied",
       "img.svc",
       ""},
      {"a service image on a full disk",
       nothing,
       false,
       {"--simulate", "type3", "export-image", "img.svc"},
       0,
       1,
       "Cannot write file img.svc: File too large",
       nullptr,
       ""},
      {"a link to a file not there yet",
       [](const fs::path& work) { fs::create_symlink("made.svo", work / "link.svo"); },
       false,
       setTravelInto("link.svo"),
       {},
       0,
       "",
       nullptr,
       "made.svo"},
      {"a name of 250 bytes",
       nothing,
       false,
       setTravelInto(longName),
       {},
       0,
       "",
       nullptr,
       longName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    ::chmod(folder.path().c_str(), 0755);
    const fs::path work = folder / "work";
    fs::create_directory(work);
    ASSERT_EQ(::chown(work.c_str(), kNobody, kNobody), 0);
    writeBytes(work / "s.svo", oldParameterFile());
    ASSERT_EQ(::chown((work / "s.svo").c_str(), kNobody, kNobody), 0);
    writeBytes(work / "victim", oldParameterFile());
    c.prepare(work);
    // Counted after preparing, so the final count may differ only by the one file a successful
    // save adds, and a leftover temporary file would show.
    const auto entries = std::distance(fs::directory_iterator(work), fs::directory_iterator());

    testing::ProcessRun run;
    run.workingFolder = work;
    run.fileSizeLimit = c.fileSizeLimit;
    std::string program = SERVOTUNE_CLI_PROGRAM;
    // setpriv becomes the program; asNobody's arguments put the CLI program after it, ahead of the
    // case's own arguments.
    if (c.asNobody) {
      run.arguments = testing::asNobody(program);
      program = testing::kSetpriv;
    }
    run.arguments.insert(run.arguments.end(), c.arguments.begin(), c.arguments.end());
    const auto result = testing::runProcess(program, run);

    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    if (c.kept) {
      EXPECT_EQ(readBytes(work / c.kept), oldParameterFile());
    }
    if (!c.made.empty()) {
      // 95 bytes is the length of oldParameterFile, the size of a type-3 parameter file.
      EXPECT_EQ(readBytes(work / c.made).size(), 95u);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()),
              entries + (c.made.empty() ? 0 : 1))
        << "no temporary file is left behind";
  }
}

}  // namespace
}  // namespace servotune::cli
