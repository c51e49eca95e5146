// The production run on the rig: servos swapped by a script whenever the run waits, the
// recording clock instead of real time.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/production_report.h"
#include "params/detached_editor.h"
#include "params/parameter_setting.h"
#include "tests/cli/cli_rig.h"
#include "tests/fileio/temporary_folder.h"

namespace servotune::cli {
namespace {

using device::ServoFamily;
using fileio::readBytes;
using fileio::TemporaryFolder;
using production::ProductionBench;
using production::ProductionLog;
using production::ProductionRun;
using production::Profile;

// The type-3 factory parameters with the travel set to 120.
Profile travelProfile() {
  // The editor decodes the factory block and applies travel=120. It then encodes over a copy of
  // the factory bytes, so only the travel differs from the factory block.
  params::DetachedEditor editor(ServoFamily::Type3);
  const auto factory = sim::SimServo::make(ServoFamily::Type3).factoryBlock();
  editor.show(factory);
  // applySetting gives an empty text on success, so any problem text fails the test.
  EXPECT_EQ(params::applySetting(editor.editor, ServoFamily::Type3, "travel=120"), "");
  Profile profile{ServoFamily::Type3, {}};
  std::copy(factory.begin(), factory.end(), profile.block.begin());
  editor.encode(profile.block);
  return profile;
}

// One servo that the script puts into the socket, taken in list order.
struct Unit {
  ServoFamily family;
  bool keepsOldValues = false;  // acknowledges the write but stores nothing
};

class ProductionRig : public ::testing::Test, protected CliRig {
 protected:
  // The rig starts with an adapter and an empty socket, so the first wait of the run inserts unit
  // 1.
  ProductionRig() { sim.plugAdapter(); }

  // Whenever the run waits: an empty socket takes the next unit (or, with none left, the
  // operator presses Ctrl-C); a unit the run has dealt with is taken out.
  ProductionBench scriptedBench(const ProductionRun& run, const std::vector<Unit>& units) {
    // There are three callbacks: what happens at each wait, whether the run should stop, and the
    // timestamp of the next log row. The last member stays empty.
    return {[this, &run, &units] {
              sim::SimAdapter& adapter = sim.adapter();
              if (!adapter.servo && next < units.size()) {
                adapter.servo = sim::SimServo::make(units[next].family);
                if (units[next].keepsOldValues)
                  adapter.injectFault(sim::Fault::WriteNotStored);
                ++next;
              } else if (!adapter.servo) {
                stop = true;
              } else if (run.units() == static_cast<int>(next)) {
                adapter.servo.reset();
              }
            },
            [this] { return stop; },
            [this] { return "2024-05-01T10:00:0" + std::to_string(++rows) + "+02:00"; },
            {}};
  }

  // Index of the next unit to insert. stop is set once the list is used up and the socket is
  // empty, and rows counts the timestamps handed out.
  std::size_t next = 0;
  bool stop = false;
  int rows = 0;
};

TEST_F(ProductionRig, ThreeUnitsOneOfAnotherFamilyOneFailingVerify) {
  TemporaryFolder folder;
  fileio::writeBytes(folder / "log.csv", "earlier,row\n");
  std::string error;
  std::optional<ProductionLog> log = ProductionLog::open(folder / "log.csv", error);
  ASSERT_TRUE(log) << error;
  const Profile profile = travelProfile();
  std::ostringstream out;
  // With true, each write is verified, which is why unit 3 reports a verify failure. Rows are
  // appended to the opened log.
  ProductionRun run(core, profile, true, &*log);
  const std::vector<Unit> units = {
      {ServoFamily::Type3}, {ServoFamily::Type4}, {ServoFamily::Type3, true}};

  // The exit code is 1 because two of the three units failed.
  EXPECT_EQ(runProduction(run, scriptedBench(run, units), out), 1);

  EXPECT_EQ(out.str(),
            "Unit 1: ST-3015, made 2021/6/15, firmware V010105: verified; differed in travel\n"
            "Unit 2: ST-4020, made 2022/3/10, firmware V010103: other family: type4\n"
            "Unit 3: ST-3015, made 2021/6/15, firmware V010105: verify failed: travel; differed "
            "in travel\n"
            "Production run ended: 3 units, 1 done, 2 failed.\n");
  // The earlier row is kept, so the log appends. The last column names the parameters that
  // differed, and it is empty for the unit of the other family.
  EXPECT_EQ(readBytes(folder / "log.csv"),
            "earlier,row\n"
            "2024-05-01T10:00:01+02:00,ST-3015,2021/6/15,V010105,verified,travel\n"
            "2024-05-01T10:00:02+02:00,ST-4020,2022/3/10,V010103,other family: type4,\n"
            "2024-05-01T10:00:03+02:00,ST-3015,2021/6/15,V010105,verify failed: travel,travel\n");
  // The last unit was taken out before the run stopped, which leaves the socket empty.
  EXPECT_EQ(sim.adapter().servo, std::nullopt);
}

TEST_F(ProductionRig, WritesEveryUnitOfTheFamilyAndExitsZeroWhenNoneFailed) {
  const Profile profile = travelProfile();
  std::ostringstream out;
  ProductionRun run(core, profile, false, nullptr);
  const std::vector<Unit> units = {{ServoFamily::Type3}, {ServoFamily::Type3}};

  EXPECT_EQ(runProduction(run, scriptedBench(run, units), out), 0);
  EXPECT_EQ(run.units(), 2);
  EXPECT_NE(out.str().find("Unit 2: ST-3015, made 2021/6/15, firmware V010105: written; differed "
                           "in travel\n"),
            std::string::npos)
      << out.str();
  // The pauses land on the rig's recording clock, so the test does not wait in real time.
  EXPECT_TRUE(clock.pauses.size() > 0) << "the pauses were taken on the recording clock";
}

}  // namespace
}  // namespace servotune::cli
