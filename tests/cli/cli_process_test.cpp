// servotune-cli as a script runs it: exit statuses, and files that survive every failure.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "core/settings.h"
#include "crypto/xaes.h"
#include "fileio/text_lines.h"
#include "files/service_image.h"
#include "files/service_image_text.h"
#include "tests/cli/cli_runs.h"
#include "tests/support/special_files.h"

namespace servotune::cli {
namespace {

namespace fs = std::filesystem;
using fileio::readBytes;
using fileio::TemporaryFolder;
using fileio::writeBytes;

// Descriptor numbers of stdout and stderr, closed one at a time in the production-record test.
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

// The command on a simulated type-3 servo kept in the folder "state".
testing::ProcessResult onKeptServo(const TemporaryFolder& folder,
                                   std::vector<std::string> arguments) {
  // The simulated servo keeps its parameters in state/params.bin between processes, so a later
  // call sees what an earlier one wrote.
  arguments.insert(arguments.end(), {"--simulate", "type3", "--sim-state", "state"});
  return runArguments(folder, std::move(arguments));
}

// A run that must fail with exit status 1 without touching s.svo, the folder's other entries or
// the simulator's stored parameters.
struct FailedFileCase {
  const char* name;
  std::function<void(const TemporaryFolder&)> prepare;
  std::vector<std::string> arguments;
  // 0 is used for the full-disk cases, where any write past zero bytes fails.
  std::optional<std::uint64_t> fileSizeLimit;
  const char* error;
};

// s.svo is seeded before prepare runs, so the entry count taken after prepare is the baseline,
// including anything prepare adds.
void expectEveryFileKept(const FailedFileCase& c) {
  SCOPED_TRACE(c.name);
  TemporaryFolder folder;
  writeBytes(folder / "s.svo", oldParameterFile());
  c.prepare(folder);
  const std::size_t entries = folder.entries();
  testing::ProcessRun run;
  run.arguments = c.arguments;
  run.fileSizeLimit = c.fileSizeLimit;
  const auto result = runCli(folder, run);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
  EXPECT_EQ(readBytes(folder / "s.svo"), oldParameterFile());
  EXPECT_EQ(folder.entries(), entries) << "no temporary file is left behind";
  // Only the simulator-state case makes this folder, and it seeds params.bin with the old bytes,
  // so a failed write to the servo must leave them.
  if (fs::exists(folder / "state")) {
    EXPECT_EQ(readBytes(folder / "state" / "params.bin"), oldParameterFile());
  }
}

TEST(CliFiles, AFailedSaveOrOpenLeavesEveryFileAsItWas) {
  const FailedFileCase cases[] = {
      {"save over a folder",
       [](const TemporaryFolder& folder) { fs::create_directory(folder / "folder"); },
       {"set", "s.svo", "--family", "type3", "travel=100", "-o", "folder"},
       {},
       "Cannot create file folder"},
      {"type-2 servo read into a file",
       [](const TemporaryFolder&) {},
       {"--simulate", "type2", "read", "-o", "s.svo"},
       {},
       "type2 servo cannot be read"},
  };
  for (const FailedFileCase& c : cases)
    expectEveryFileKept(c);
}

TEST(CliFiles, AFullDiskOrAFifoLeavesEveryFileAsItWas) {
  const auto none = [](const TemporaryFolder&) {};
  // Opening a FIFO that has no other end blocks, so the program must answer with an error rather
  // than hang.
  const auto fifo = [](const TemporaryFolder& folder) {
    ASSERT_TRUE(testing::makeFifo(folder / "fifo"));
  };
  const auto stateFolder = [](const TemporaryFolder& folder) {
    fs::create_directory(folder / "state");
    writeBytes(folder / "state" / "params.bin", oldParameterFile());
  };
  const FailedFileCase cases[] = {
      {"full disk",
       none,
       {"set", "s.svo", "--family", "type3", "travel=100"},
       0,
       "Cannot write file s.svo"},
      {"save over a FIFO",
       fifo,
       {"set", "s.svo", "--family", "type3", "travel=100", "-o", "fifo"},
       {},
       "Cannot create file fifo"},
      {"open a FIFO", fifo, {"show", "fifo", "--family", "type3"}, {}, "Cannot open file fifo"},
      {"simulator state on a full disk",
       stateFolder,
       {"--simulate", "type3", "--sim-state", "state", "write", "s.svo"},
       0,
       "Cannot write the simulator state"},
  };
  for (const FailedFileCase& c : cases)
    expectEveryFileKept(c);
}

// Exit 0 means success, 1 a failure of the servo, adapter or file, and 2 a wrong command line,
// including a value out of range.
TEST(CliExits, TellTheTruth) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {{"--version"}, 0, "servotune-cli 0.5", ""},
      {{"--simulate", "type3", "info"}, 0, "Servo Name: ST-3015", ""},
      {{"info", "--simulate", "legacy"}, 0, "Servo Name:", ""},
      {{"--simulate", "none", "info"}, 1, "", "No servo identified in the adapter."},
      {{"--sim-state", "state", "info"}, 2, "", "--sim-state requires --simulate"},
      {{"--simulate", "type3", "--sim-silent-after", "0", "info"},
       1,
       "",
       "The servo programming adapter sim:adapter does not answer; unplug it and plug it in "
       "again.\n"},
      {{"info", "--bogus"}, 2, "", "--bogus"},
      {{"--simulate", "type3", "--sim-second-adapter", "type4", "list"},
       0,
       "sim:adapter\tUSB Servo Programmer V1.2\nsim:adapter2\tUSB Servo Programmer V1.2\tSIM0002\n",
       ""},
      {{"--simulate", "none", "--sim-second-adapter", "type4", "--adapter", "SIM0002", "info"},
       0,
       "Servo Name: ST-4020",
       ""},
      {{"info", "--sim-second-adapter", "type4", "--simulate", "type3", "--adapter", "sim:adapter"},
       0,
       "Servo Name: ST-3015",
       ""},
      {{"--sim-second-adapter", "type4", "list"},
       2,
       "",
       "--sim-second-adapter requires --simulate"},
      {{"set", "s.svo", "--family", "legacy", "travel=200"}, 1, "", "Incorrect config file"},
      {{"set", "s.svo", "--family", "type3", "inversion=true", "travel=0"}, 2, "", "out of range"},
      {{"set", "s.svo", "--family", "type3", "overload_protection=true", "level2_pwm=50"},
       0,
       "level2_pwm=50 is stored as 49.804",
       ""},
  };
  for (const Case& c : cases) {
    // The last argument names the case in a failure message.
    SCOPED_TRACE(c.arguments.back());
    TemporaryFolder folder;
    writeBytes(folder / "s.svo", oldParameterFile());
    const auto result = runArguments(folder, c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    // An empty expected text is found at position 0 of anything, so each case checks only the
    // stream whose text it gives.
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    // Any failure must leave s.svo byte for byte as planted.
    if (c.exitCode != 0) {
      EXPECT_EQ(readBytes(folder / "s.svo"), oldParameterFile());
    }
  }
}

// Checks stdout, which TellTheTruth leaves unchecked for this command, and expects no label at all
// when no servo is found.
TEST(CliExits, InfoWithoutAServoPrintsNoEmptyLabels) {
  TemporaryFolder folder;
  const auto result = runArguments(folder, {"--simulate", "none", "info"});
  EXPECT_EQ(result.out.find("Servo Name:"), std::string::npos) << result.out;
}

// Reads the kept servo into p.svo and changes its travel. A dry run must only print the 180 -> 120
// difference, while write --verify changes the stored parameters, after which a second dry run
// finds nothing to change.
TEST(CliWrite, DryRunChangesNothingThenWriteVerifyTakesTheFile) {
  TemporaryFolder folder;
  ASSERT_EQ(onKeptServo(folder, {"read", "-o", "p.svo"}).exitCode, 0);
  ASSERT_EQ(runArguments(folder, {"set", "p.svo", "--family", "type3", "travel=120"}).exitCode, 0);
  // A snapshot of the servo's parameters before any write, used for both comparisons below.
  const std::string factory = readBytes(folder / "state" / "params.bin");

  const auto preview = onKeptServo(folder, {"write", "--dry-run", "p.svo"});
  EXPECT_EQ(preview.exitCode, 0) << preview.err;
  EXPECT_NE(preview.out.find("travel: 180 -> 120\nDry run: nothing was written."),
            std::string::npos)
      << preview.out;
  EXPECT_EQ(readBytes(folder / "state" / "params.bin"), factory);

  const auto written = onKeptServo(folder, {"write", "--verify", "p.svo"});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  EXPECT_NE(written.out.find("Verified"), std::string::npos) << written.out;
  EXPECT_NE(readBytes(folder / "state" / "params.bin"), factory);
  EXPECT_NE(onKeptServo(folder, {"write", "--dry-run", "p.svo"}).out.find("Nothing would change."),
            std::string::npos);
}

// A new process holds zeros where the servo holds its name: an image that names fewer bytes than
// the block must leave the others as the servo has them.
TEST(CliImportImage, BytesAShortImageDoesNotNameKeepTheServosValues) {
  // Index of the travel value within the parameter block.
  constexpr std::size_t kTravelByte = 4;
  TemporaryFolder folder;
  // Exporting gives a genuine sealed image. Unsealing it yields text whose third line is the
  // servo's name, reused so that the short images name the same servo.
  ASSERT_EQ(onKeptServo(folder, {"export-image", "servo.svc"}).exitCode, 0);
  const std::string servo = readBytes(folder / "state" / "params.bin");
  files::ImageBytes genuine{};
  const std::string genuineFile = readBytes(folder / "servo.svc");
  std::copy(genuineFile.begin(), genuineFile.end(), genuine.begin());
  const std::string genuineText =
      files::unsealImage(crypto::TXAes(), core::Settings{}.imageKey, genuine);
  const std::string servoName(fileio::splitLines(genuineText).at(2));
  // With 0 values the import must change no byte. With 50, the first 50 bytes come from the servo
  // except travel, which is set to 77, and bytes 50 onward stay as the servo has them.
  for (const std::size_t count : {0u, 50u}) {
    SCOPED_TRACE(count);
    std::vector<std::uint8_t> values(servo.begin(), servo.begin() + count);
    std::string expected = servo;
    if (count > kTravelByte)
      values[kTravelByte] = static_cast<std::uint8_t>(expected[kTravelByte] = 77);
    const auto image = files::sealImage(crypto::TXAes(), core::Settings{}.imageKey,
                                        files::imageText(servoName, values));
    ASSERT_TRUE(image);
    writeBytes(folder / "short.svc", std::string(image->begin(), image->end()));

    const auto imported = onKeptServo(folder, {"import-image", "short.svc"});
    EXPECT_EQ(imported.exitCode, 0) << imported.out;
    // The whole stored block must equal expected, so any byte the image did not name must still
    // hold the servo's value.
    EXPECT_EQ(readBytes(folder / "state" / "params.bin"), expected);
  }
  // After the short imports, the full-length image exported at the start must still be accepted.
  EXPECT_EQ(onKeptServo(folder, {"import-image", "servo.svc"}).exitCode, 0)
      << "the servo's own image still fits";
}

// Rules change keys the user did not name; each change is told on stderr.
TEST(CliSet, SaysEveryValueARuleChanged) {
  struct Case {
    std::vector<std::string> settings;
    std::string err;
  };
  // Turning sanwa_sr on and then off moves travel twice, and each move gets its own line; setting
  // travel directly reports nothing.
  const Case cases[] = {
      {{"futaba_sr=on"}, "futaba_sr=on also changed travel: 180 -> 90\n"},
      {{"sanwa_sr=on", "sanwa_sr=off"},
       "sanwa_sr=on also changed travel: 180 -> 72\nsanwa_sr=off also changed travel: 72 -> 177\n"},
      {{"travel=100", "inversion=true"}, ""},
  };
  TemporaryFolder factory;
  // A factory profile is read once and copied into a fresh folder for each case, so every case
  // starts from the same bytes.
  ASSERT_EQ(runArguments(factory, {"--simulate", "type3", "read", "-o", "p.svo"}).exitCode, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.front());
    TemporaryFolder folder;
    writeBytes(folder / "p.svo", readBytes(factory / "p.svo"));
    std::vector<std::string> arguments = {"set", "p.svo", "--family", "type3"};
    arguments.insert(arguments.end(), c.settings.begin(), c.settings.end());
    const auto result = runArguments(folder, arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, c.err);
  }
}

// One production run with --verify and a log. log and logAfter use "/" for a folder, and an empty
// logAfter means no log may be created.
struct ProduceCase {
  const char* name;
  const char* servo;
  const char* profileFamily;
  std::string log;  // the log's content before; "/" for a folder in its place
  std::optional<std::uint64_t> fileSizeLimit;
  int exitCode;
  const char* out;
  const char* err;
  std::string logAfter;  // how the log starts after; "/" where it stays a folder
};

// The log's first line, written when the log starts empty.
const std::string kLogHeader = "time,servo_name,manufacture_date,firmware,result,differed\n";

// The type-3 factory parameters with the travel set to 120, as a file's bytes.
std::string travelProfile() {
  TemporaryFolder folder;
  EXPECT_EQ(runArguments(folder, {"--simulate", "type3", "read", "-o", "p.svo"}).exitCode, 0);
  EXPECT_EQ(runArguments(folder, {"set", "p.svo", "--family", "type3", "travel=120"}).exitCode, 0);
  return readBytes(folder / "p.svo");
}

void expectProductionRun(const ProduceCase& c, const std::string& profile) {
  SCOPED_TRACE(c.name);
  TemporaryFolder folder;
  writeBytes(folder / "p.svo", profile);
  if (c.log == "/")
    fs::create_directory(folder / "log.csv");
  else if (!c.log.empty())
    writeBytes(folder / "log.csv", c.log);
  testing::ProcessRun run;
  run.arguments = {"--simulate",    c.servo,    "produce", "p.svo",  "--family",
                   c.profileFamily, "--verify", "--log",   "log.csv"};
  run.fileSizeLimit = c.fileSizeLimit;
  // A run that ends by itself is not interrupted.
  run.interruptWhenOutputHas = c.fileSizeLimit ? "" : "Unit 1:";

  const auto result = runCli(folder, run);

  EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
  EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
  EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  if (c.logAfter == "/") {
    EXPECT_TRUE(fs::is_directory(folder / "log.csv"));
  } else if (c.logAfter.empty()) {
    EXPECT_FALSE(fs::exists(folder / "log.csv")) << "refused before the log was made";
  } else {
    const std::string log = readBytes(folder / "log.csv");
    EXPECT_EQ(log.substr(0, c.logAfter.size()), c.logAfter);
    // The log gains exactly one record line when it began empty. The one-unit case ends with the
    // header plus one record, 2 newlines, while the full-disk case keeps "earlier\n" at 1.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'),
              std::count(c.logAfter.begin(), c.logAfter.end(), '\n') + (c.log.empty() ? 1 : 0))
        << log;
  }
}

TEST(CliProduce, CtrlCEndsTheRunWithASummaryAndABadProfileOrLogRefusesAtOnce) {
  // A servo of another family is logged as a failed unit. A legacy-family profile is refused
  // before any log exists, and a folder in the log's place is refused with exit 1.
  const ProduceCase cases[] = {
      {"one unit, then Ctrl-C",
       "type3",
       "type3",
       "",
       {},
       0,
       "Unit 1: ST-3015, made 2021/6/15, firmware V010105: verified; differed in travel\n"
       "Production run ended: 1 unit, 1 done, 0 failed.\n",
       "Success write parameter!",
       kLogHeader},
      {"a servo of another family",
       "type4",
       "type3",
       "",
       {},
       1,
       "other family: type4\nProduction run ended: 1 unit, 0 done, 1 failed.\n",
       "",
       kLogHeader},
      {"a profile of another size", "type3", "legacy", "", {}, 1, "", "Incorrect config file", ""},
      {"a folder for the log",
       "type3",
       "type3",
       "/",
       {},
       1,
       "",
       "Cannot write the log log.csv: it is a folder",
       "/"},
  };
  const std::string profile = travelProfile();
  for (const ProduceCase& c : cases)
    expectProductionRun(c, profile);
}

TEST(CliProduce, AFullDiskEndsTheRunWithTheLogAsItWas) {
  // "earlier\n" is 8 bytes, the same as the file size limit, so the first append fails. The unit
  // still counts as done, the run exits 1 and the log keeps only its earlier line.
  expectProductionRun(
      {"a full disk", "type3", "type3", "earlier\n", 8, 1,
       "Production run ended: 1 unit, 1 done, 0 failed.\n",
       "Cannot append to the log log.csv: File too large; the production run stops.", "earlier\n"},
      travelProfile());
}

// A result that does not reach its reader is a failure, whichever command printed it.
TEST(CliExits, OutputThatCannotBeWrittenFails) {
  struct Case {
    std::vector<std::string> arguments;
    std::string outputFile;
    std::optional<std::uint64_t> fileSizeLimit;
  };
  const Case cases[] = {
      {{"--simulate", "type3", "read", "--json"}, "/dev/full", {}},
      {{"--simulate", "type3", "info"}, "/dev/full", {}},
      {{"--simulate", "type3", "list"}, "/dev/full", {}},
      {{"show", "s.svo", "--family", "type3"}, "/dev/full", {}},
      {{"--version"}, "/dev/full", {}},
      {{"--simulate", "type3", "info"}, "info.txt", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back() + " > " + c.outputFile);
    TemporaryFolder folder;
    writeBytes(folder / "s.svo", oldParameterFile());
    testing::ProcessRun run;
    run.arguments = c.arguments;
    run.fileSizeLimit = c.fileSizeLimit;
    run.outputFile = c.outputFile;
    const auto result = runCli(folder, run);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("servotune-cli: the output could not be written in full"),
              std::string::npos)
        << result.err;
  }
}

// Started without stdout or stderr, the production run still keeps its record to itself.
TEST(CliProduce, ARecordIsNotMixedWithOutputWhenAStandardDescriptorIsClosed) {
  TemporaryFolder profileFolder;
  ASSERT_EQ(runArguments(profileFolder, {"--simulate", "type3", "read", "-o", "p.svo"}).exitCode,
            0);
  for (const int closed : {kStandardOutput, kStandardError}) {
    SCOPED_TRACE(closed);
    TemporaryFolder folder;
    writeBytes(folder / "p.svo", readBytes(profileFolder / "p.svo"));
    testing::ProcessRun run;
    run.arguments = {"--simulate", "type3", "produce", "p.svo",
                     "--family",   "type3", "--log",   "r.csv"};
    run.closedDescriptors = {closed};
    // Each run is stopped on text from the stream still open: "Success write parameter!" goes to
    // stderr, as the first production case shows, and "Unit 1:" goes to stdout.
    run.interruptWhenOutputHas = closed == kStandardOutput ? "Success write parameter!" : "Unit 1:";

    const auto result = runCli(folder, run);

    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string log = readBytes(folder / "r.csv");
    EXPECT_EQ(log.substr(0, log.find('\n')),
              "time,servo_name,manufacture_date,firmware,result,differed");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    // The profile is the servo's own read, so the differed field stays empty.
    EXPECT_NE(log.find(",ST-3015,2021/6/15,V010105,written,\n"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace servotune::cli
