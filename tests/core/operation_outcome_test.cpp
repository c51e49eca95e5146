// The operations of the main window's buttons, as the command line calls them: each says how it
// ended, with the number and line of its failure, and hands back exactly the lines it logged.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/servo_change.h"
#include "sim/sim_adapter.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/support/rig.h"
#include "tests/support/update_package.h"

namespace servotune::core {
namespace {

using device::ServoFamily;
using form::Ending;
using Lines = std::vector<std::string>;
using testing::Rig;

struct Case {
  const char* name;
  ServoFamily family;  // None: no adapter
  std::function<void(Rig&, const fileio::TemporaryFolder&)> prepare;
  std::function<form::Outcome(Core&)> operation;
  Ending ending;
  form::Failure failure;
  Lines lines;
};

void nothing(Rig&, const fileio::TemporaryFolder&) {}

void chooseToOpen(Rig& rig, const std::filesystem::path& path, int filterIndex = 1) {
  rig.host.openAnswers.push_back(form::FileChoice{path.string(), filterIndex});
}

const Case kCases[] = {
    {"read without an adapter",
     ServoFamily::None,
     nothing,
     &Core::read,
     Ending::Failed,
     {"01", "Error 01:Please check connect of module!"},
     {"Error 01:Please check connect of module!"}},
    {"read",
     ServoFamily::Type3,
     nothing,
     &Core::read,
     Ending::Succeeded,
     {},
     {"Success read parameter!"}},
    {"read failing",
     ServoFamily::Type3,
     [](Rig& rig, const fileio::TemporaryFolder&) {
       rig.sim.adapter().injectFault(sim::Fault::ReadFails, 1);
     },
     &Core::read,
     Ending::Failed,
     {"03", "Error 03:Can't read parameter!"},
     {"Error 03:Can't read parameter!"}},
    {"image of a servo that has none",
     ServoFamily::Type4,
     nothing,
     &Core::exportImage,
     Ending::Failed,
     {},
     {"Success read parameter!"}},
    {"image whose dialog is cancelled",
     ServoFamily::Type3,
     nothing,
     &Core::exportImage,
     Ending::Cancelled,
     {},
     {"Success read parameter!", "High Level Read Mode!"}},
    {"image saved",
     ServoFamily::Legacy,
     [](Rig& rig, const fileio::TemporaryFolder& folder) {
       rig.host.saveAnswers.push_back(form::FileChoice{(folder / "a.svc").string(), 2});
     },
     &Core::exportImage,
     Ending::Succeeded,
     {},
     {"Success read parameter!", "High Level Read Mode!"}},
    {"write",
     ServoFamily::Type3,
     nothing,
     &Core::write,
     Ending::Succeeded,
     {},
     {"Success write parameter!"}},
    {"write whose read fails",
     ServoFamily::Type3,
     [](Rig& rig, const fileio::TemporaryFolder&) {
       rig.sim.adapter().injectFault(sim::Fault::ReadFails, 1);
     },
     &Core::write,
     Ending::Failed,
     {"04", "Error 04:Can't read parameter!"},
     {"Error 04:Can't read parameter!"}},
    {"image import cancelled",
     ServoFamily::Type3,
     nothing,
     &Core::importImage,
     Ending::Failed,
     {"506", "Error 506:Can't write parameter!"},
     {"High Level Write Mode!", "Error 506:Can't write parameter!"}},
    {"image import of a file that is no image",
     ServoFamily::Type3,
     [](Rig& rig, const fileio::TemporaryFolder& folder) {
       fileio::writeBytes(folder / "p.svo", std::string(95, '\0'));
       chooseToOpen(rig, folder / "p.svo", 3);
     },
     &Core::importImage,
     Ending::Failed,
     {"506", "Error 506:Can't write parameter!"},
     {"High Level Write Mode!", "Error 701:Can't Open config file!",
      "Error 506:Can't write parameter!"}},
    {"defaults",
     ServoFamily::Type3,
     nothing,
     &Core::restoreDefaults,
     Ending::Succeeded,
     {},
     {"Success to default!"}},
    {"defaults without an adapter",
     ServoFamily::None,
     nothing,
     &Core::restoreDefaults,
     Ending::Failed,
     {},
     {}},
    {"open of a file of the wrong size",
     ServoFamily::Type3,
     [](Rig& rig, const fileio::TemporaryFolder& folder) {
       fileio::writeBytes(folder / "short.svo", std::string(94, '\0'));
       chooseToOpen(rig, folder / "short.svo");
     },
     &Core::openParameterFile,
     Ending::Failed,
     {"", "Incorrect config file,please check it."},
     {"Incorrect config file,please check it."}},
    {"save cancelled",
     ServoFamily::Type3,
     nothing,
     &Core::saveParameterFile,
     Ending::Cancelled,
     {},
     {}},
    {"update without an adapter",
     ServoFamily::None,
     nothing,
     &Core::updateFirmware,
     Ending::Failed,
     {"", "Error :Please check connect of module!"},
     {"Error :Please check connect of module!"}},
    {"update whose package dialog is cancelled",
     ServoFamily::Type3,
     nothing,
     &Core::updateFirmware,
     Ending::Cancelled,
     {"", "Error Update,please check connect."},
     {"Boot Version:V1.3", "Error Update,please check connect."}},
};

TEST(OperationOutcome, TellsHowItEndedAndTheLinesItLogged) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    if (c.family != ServoFamily::None)
      rig.attach(c.family);
    fileio::TemporaryFolder folder;
    c.prepare(rig, folder);
    const std::size_t before = rig.log().size();

    const form::Outcome outcome = c.operation(rig.core);

    EXPECT_EQ(outcome.ending, c.ending);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.lines, c.lines);
    EXPECT_EQ(Lines(rig.log().begin() + static_cast<std::ptrdiff_t>(before), rig.log().end()),
              c.lines);
    EXPECT_TRUE(rig.host.errors.empty());
  }
}

TEST(OperationOutcome, AToolkitErrorIsShownAndEndsTheOperationAsRaised) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  fileio::TemporaryFolder folder;
  const std::string missing = (folder / "missing.svo").string();
  chooseToOpen(rig, missing);

  const form::Outcome outcome = rig.core.openParameterFile();

  EXPECT_EQ(outcome.ending, Ending::Raised);
  EXPECT_EQ(outcome.failure.text, "Cannot open file " + missing);
  EXPECT_EQ(rig.host.errors, Lines{"Program Software: Cannot open file " + missing});
  EXPECT_FALSE(rig.core.form.activity.running());
}

TEST(OperationOutcome, AnUpdateThatWentThroughEndsWithItsSuccessLine) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  const testing::UpdatePackage package(4, rig.core.settings.packageKey);
  chooseToOpen(rig, package.path(), 2);

  const form::Outcome outcome = rig.core.updateFirmware();

  EXPECT_TRUE(outcome.succeeded());
  ASSERT_FALSE(outcome.lines.empty());
  EXPECT_EQ(outcome.lines.front(), "Boot Version:V1.3");
  EXPECT_EQ(outcome.lines.back(), "Success Update!");
}

// The stop signals wait for an operation that changes the servo, and only for one.
TEST(OperationOutcome, OnlyTheOperationsThatChangeTheServoAreMarkedAsChanges) {
  const struct {
    const char* name;
    std::function<form::Outcome(Core&)> operation;
    bool change;
  } cases[] = {
      {"read", &Core::read, false},
      {"write", &Core::write, true},
      {"defaults", &Core::restoreDefaults, true},
      {"image import", &Core::importImage, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.attach(ServoFamily::Type3);
    std::vector<bool> changeRunning;
    rig.core.form.log.subscribe([&] { changeRunning.push_back(servoChangeRunning()); });
    c.operation(rig.core);
    ASSERT_FALSE(changeRunning.empty());
    EXPECT_EQ(changeRunning.front(), c.change);
    EXPECT_FALSE(servoChangeRunning());
  }
}

}  // namespace
}  // namespace servotune::core
