// The operations of the main window's buttons, as both programs start them: each says how it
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
using fileio::TemporaryFolder;
using form::Ending;
using Lines = std::vector<std::string>;
using testing::Rig;

// The operation on the rig, with a folder for the files it is given or chooses.
using Operation = std::function<form::Outcome(Rig&, const TemporaryFolder&)>;

// One row of the table holds the family to attach, the operation, and the ending, failure and log
// lines expected. The lines are compared both with the outcome's own lines and with what the rig's
// log gained during the call, so the two must agree exactly.
struct Case {
  const char* name;
  ServoFamily family;  // None: no adapter
  Operation operation;
  Ending ending;
  // The failure is compared whole. Rows write it as a number and a text, with an empty number
  // where the text carries none, and as an empty pair where the operation sets no failure.
  form::Failure failure;
  Lines lines;
};

// Injects one read fault into the simulated adapter and then calls the given Core member through
// the pointer, so any operation that starts with a read fails there. A failing read gives number
// 03 from read but 04 from write, so each operation numbers its own failures.
form::Outcome failingFirstRead(Rig& rig, form::Outcome (Core::*operation)()) {
  rig.sim.adapter().injectFault(sim::Fault::ReadFails, 1);
  return (rig.core.*operation)();
}

// Import with no file chosen ends Failed with 506 rather than Cancelled. The update whose dialog
// is cancelled ends Cancelled yet still carries a failure text. So the ending and the failure are
// set separately by each operation.
const Case kCases[] = {
    {"read without an adapter",
     ServoFamily::None,
     [](Rig& rig, const TemporaryFolder&) { return rig.core.read(); },
     Ending::Failed,
     {"01", "Error 01:Please check connect of module!"},
     {"Error 01:Please check connect of module!"}},
    {"read",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder&) { return rig.core.read(); },
     Ending::Succeeded,
     {},
     {"Success read parameter!"}},
    {"read failing",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder&) { return failingFirstRead(rig, &Core::read); },
     Ending::Failed,
     {"03", "Error 03:Can't read parameter!"},
     {"Error 03:Can't read parameter!"}},
    {"image of a servo that has none",
     ServoFamily::Type4,
     [](Rig& rig, const TemporaryFolder& folder) {
       // For Type4 the expected lines show a successful read before the export ends Failed with an
       // empty failure.
       return rig.core.exportImage((folder / "a.svc").string());
     },
     Ending::Failed,
     {},
     {"Success read parameter!"}},
    {"image whose dialog is cancelled",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder&) { return rig.core.exportImage(); },
     Ending::Cancelled,
     {},
     {"Success read parameter!", "High Level Read Mode!"}},
    {"image chosen in its dialog",
     ServoFamily::Legacy,
     [](Rig& rig, const TemporaryFolder& folder) {
       // Queues one answer for the save dialog, so exportImage without a path takes this file; the
       // cancelled case above queues none and ends Cancelled.
       rig.host.saveAnswers.push_back(form::FileChoice{(folder / "a.svc").string(), 2});
       return rig.core.exportImage();
     },
     Ending::Succeeded,
     {},
     {"Success read parameter!", "High Level Read Mode!"}},
    {"write",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder&) { return rig.core.write(); },
     Ending::Succeeded,
     {},
     {"Success write parameter!"}},
    {"write whose read fails",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder&) { return failingFirstRead(rig, &Core::write); },
     Ending::Failed,
     {"04", "Error 04:Can't read parameter!"},
     {"Error 04:Can't read parameter!"}},
    {"image import cancelled",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder&) { return rig.core.importImage(); },
     Ending::Failed,
     {"506", "Error 506:Can't write parameter!"},
     {"High Level Write Mode!", "Error 506:Can't write parameter!"}},
    {"image import of a file that is no image",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder& folder) {
       // Ninety-five zero bytes: the import logs 701 for the file between its mode line and its
       // own 506, yet the outcome reports only 506.
       fileio::writeBytes(folder / "p.svo", std::string(95, '\0'));
       return rig.core.importImage((folder / "p.svo").string());
     },
     Ending::Failed,
     {"506", "Error 506:Can't write parameter!"},
     {"High Level Write Mode!", "Error 701:Can't Open config file!",
      "Error 506:Can't write parameter!"}},
    {"defaults",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder&) { return rig.core.restoreDefaults(); },
     Ending::Succeeded,
     {},
     {"Success to default!"}},
    {"defaults without an adapter",
     ServoFamily::None,
     [](Rig& rig, const TemporaryFolder&) { return rig.core.restoreDefaults(); },
     Ending::Failed,
     {},
     {}},
    {"open of a file of the wrong size",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder& folder) {
       // Ninety-four bytes is refused for its size, giving a failure with an empty number and only
       // the text.
       fileio::writeBytes(folder / "short.svo", std::string(94, '\0'));
       return rig.core.openParameterFile((folder / "short.svo").string());
     },
     Ending::Failed,
     {"", "Incorrect config file,please check it."},
     {"Incorrect config file,please check it."}},
    {"save cancelled",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder&) { return rig.core.saveParameterFile(); },
     Ending::Cancelled,
     {},
     {}},
    {"update without an adapter",
     ServoFamily::None,
     [](Rig& rig, const TemporaryFolder&) { return rig.core.updateFirmware(); },
     Ending::Failed,
     {"", "Error :Please check connect of module!"},
     {"Error :Please check connect of module!"}},
    {"update whose package dialog is cancelled",
     ServoFamily::Type3,
     [](Rig& rig, const TemporaryFolder&) { return rig.core.updateFirmware(); },
     Ending::Cancelled,
     {"", "Error Update,please check connect."},
     {"Boot Version:V1.3", "Error Update,please check connect."}},
};

// Each case gets a fresh rig and folder so nothing carries over. The log size taken before the
// call lets the test compare only the lines this operation added. The host's error list must stay
// empty because no row ends Raised.
TEST(OperationOutcome, TellsHowItEndedAndTheLinesItLogged) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // With ServoFamily::None the rig gets no adapter attached.
    if (c.family != ServoFamily::None)
      rig.attach(c.family);
    TemporaryFolder folder;
    const std::size_t before = rig.log().size();

    const form::Outcome outcome = c.operation(rig, folder);

    EXPECT_EQ(outcome.ending, c.ending);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.lines, c.lines);
    // The offset is cast because log iterators take a signed difference, not a size_t.
    EXPECT_EQ(Lines(rig.log().begin() + static_cast<std::ptrdiff_t>(before), rig.log().end()),
              c.lines);
    EXPECT_TRUE(rig.host.errors.empty());
  }
}

// Opening a file that does not exist must end Raised, with the failure text, the host's shown
// error carrying a "Program Software: " prefix, and the activity stopped afterwards.
TEST(OperationOutcome, AToolkitErrorIsShownAndEndsTheOperationAsRaised) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  TemporaryFolder folder;
  const std::string missing = (folder / "missing.svo").string();
  // The queued open answer names a file that is never created.
  rig.host.openAnswers.push_back(form::FileChoice{missing, 1});

  const form::Outcome outcome = rig.core.openParameterFile();

  EXPECT_EQ(outcome.ending, Ending::Raised);
  EXPECT_EQ(outcome.failure.text, "Cannot open file " + missing);
  EXPECT_EQ(rig.host.errors, Lines{"Program Software: Cannot open file " + missing});
  EXPECT_FALSE(rig.core.form.activity.running());
}

// A file given is the one the dialog would have chosen, and no dialog opens.
TEST(OperationOutcome, AGivenFileAsksNoDialog) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  // The package is built with the core's own package key so that updateFirmware accepts it.
  const testing::UpdatePackage package(4, rig.core.settings.packageKey);
  TemporaryFolder folder;

  // Order matters here: save writes p.svo, which open then reads, and export writes i.svc, which
  // import then reads.
  EXPECT_TRUE(rig.core.saveParameterFile((folder / "p.svo").string()).succeeded());
  EXPECT_TRUE(rig.core.openParameterFile((folder / "p.svo").string()).succeeded());
  EXPECT_TRUE(rig.core.exportImage((folder / "i.svc").string()).succeeded());
  EXPECT_TRUE(rig.core.importImage((folder / "i.svc").string()).succeeded());
  const form::Outcome update = rig.core.updateFirmware(package.path().string());

  EXPECT_TRUE(update.succeeded());
  ASSERT_FALSE(update.lines.empty());
  EXPECT_EQ(update.lines.front(), "Boot Version:V1.3");
  EXPECT_EQ(update.lines.back(), "Success Update!");
  // Both filter lists stay empty, showing that no open or save dialog was asked for in any of the
  // five calls.
  EXPECT_TRUE(rig.host.openFilters.empty());
  EXPECT_TRUE(rig.host.saveFilters.empty());
}

// The stop signals wait for an operation that changes the servo, and only for one.
TEST(OperationOutcome, OnlyTheOperationsThatChangeTheServoAreMarkedAsChanges) {
  // Each row names one operation and whether it must run marked as a servo change.
  const struct {
    const char* name;
    std::function<form::Outcome(Core&)> operation;
    bool change;
  } cases[] = {
      {"read", [](Core& core) { return core.read(); }, false},
      {"write", [](Core& core) { return core.write(); }, true},
      {"defaults", [](Core& core) { return core.restoreDefaults(); }, true},
      {"image import", [](Core& core) { return core.importImage(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.attach(ServoFamily::Type3);
    std::vector<bool> changeRunning;
    // The handler runs for each logged line, so the first entry records the mark while the
    // operation is still going.
    rig.core.form.log.subscribe([&] { changeRunning.push_back(servoChangeRunning()); });
    c.operation(rig.core);
    ASSERT_FALSE(changeRunning.empty());
    EXPECT_EQ(changeRunning.front(), c.change);
    // After the operation returns, no change may be left marked as running.
    EXPECT_FALSE(servoChangeRunning());
  }
}

}  // namespace
}  // namespace servotune::core
