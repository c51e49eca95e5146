/*
 * Exercises the main window as a whole through WindowRig: startup layout and texts, attaching a
 * servo, reading, updating, links, exit and dragging the window. User input goes in as real clicks
 * and keys, and model state is read or set on the device thread through onDevice. Gate holds the
 * device thread inside an exchange, so tests can look at the window while an operation waits and
 * then release it. A test then settles and checks the window again.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "device/boot_protocol.h"
#include "tests/app/device_gate.h"
#include "tests/app/window_fixture.h"
#include "tests/support/update_package.h"

namespace servotune::app {
namespace {

using device::ServoFamily;

// Looks up the label by object name.
QString labelText(const WindowRig& rig, const char* name) {
  return rig.widget<QLabel>(name)->text();
}

TEST(MainWindow, IsBorderlessAtItsSizeAndPlace) {
  WindowRig rig;
  EXPECT_TRUE(rig.window->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(rig.window->size(), QSize(748, 637));
  EXPECT_EQ(rig.window->pos(), QPoint(200, 200));
  EXPECT_EQ(rig.window->windowTitle(), "Program Software");
}

TEST(MainWindow, ShowsTheStartupState) {
  WindowRig rig;
  EXPECT_EQ(rig.window->log()->toPlainText(), "V0.5");
  // The log is editable so that the user can type in it; output from the model still appends to
  // it.
  EXPECT_FALSE(rig.window->log()->isReadOnly());
  for (const char* name : {"cxlblServoName", "cxlbl5"})
    EXPECT_EQ(labelText(rig, name), "Servo Name: ");
  for (const char* name : {"cxlblManuf", "cxlbl6"})
    EXPECT_EQ(labelText(rig, name), "Manufacture: ");
  for (const char* name : {"cxlblFirm", "cxlbl7"})
    EXPECT_EQ(labelText(rig, name), "Firmware: ");
  EXPECT_TRUE(rig.shown("imgNoConn"));
  EXPECT_FALSE(rig.shown("imgConn"));
  EXPECT_EQ(rig.widget<QWidget>("imgNoConn")->x(), 16);
  EXPECT_EQ(rig.widget<QStackedWidget>("cxpgcntrl1")->currentWidget(),
            rig.widget<QWidget>("cxtbsht1"));

  const char* captions[] = {"Read", "Write", "Open", "Save", "UPF", "Default", "Exit"};
  // The first button may sit at y = 0, so the running top starts at -1. Each next button must sit
  // strictly lower, which keeps the seven buttons in order.
  int top = -1;
  for (int i = 0; i < 7; ++i) {
    // The widget is found through the object name of the model's button, which ties each caption
    // to the model's order of action buttons.
    const auto* button = rig.window->findChild<QAbstractButton*>(
        QString::fromStdString(rig.core.form.actionButtons[i]->objectName()));
    EXPECT_EQ(button->text(), captions[i]);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->size(), QSize(80, 28));
    EXPECT_GT(button->y(), top);
    top = button->y();
  }

  EXPECT_EQ(labelText(rig, "lbl2"), "Travel Range: 22");
  EXPECT_EQ(labelText(rig, "lbl3"), "PWM Power: 39.2 %");
  EXPECT_EQ(labelText(rig, "lbl5"), "Sensitivity: High");
  EXPECT_EQ(labelText(rig, "lbl13"), "PWM Power:");
  EXPECT_FALSE(rig.shown("lbl1"));
  EXPECT_FALSE(rig.shown("rztrPPM"));
}

TEST(MainWindow, AnnouncesAnAdapterPluggedBeforeStartOnceTheDeviceLoopRuns) {
  WindowRig rig(true);
  // Nothing is logged until the device loop runs, even though the adapter was already present.
  EXPECT_EQ(rig.window->log()->toPlainText(), "V0.5");

  rig.watchDevices();
  rig.settle();

  const QString product = QString::fromStdString(rig.sim.adapter().productName());
  EXPECT_EQ(rig.window->log()->toPlainText(), "Info:" + product + "\nAdapter plug-in!");
  EXPECT_TRUE(rig.shown("imgConn"));
  EXPECT_FALSE(rig.shown("imgNoConn"));
  const auto [active, interval, onDevice] = rig.onDevice([&rig] {
    const auto* poll = rig.device.home().findChild<QTimer*>("tmr1");
    return std::tuple(poll->isActive(), poll->interval(),
                      poll->thread() == QThread::currentThread());
  });
  EXPECT_TRUE(active);
  EXPECT_EQ(interval, 300);
  EXPECT_TRUE(onDevice) << "the poll ticks on the device thread";
}

TEST(MainWindow, ReadFillsThePageFromTheServo) {
  WindowRig rig;
  rig.attach(ServoFamily::Type3);
  const int servoTravel = rig.onDevice([&rig] { return rig.core.editor.travelSlider.position(); });
  auto* travel = rig.widget<QSlider>("rztrAngle");
  // Picks a value that differs from the servo's whatever it is: 6 when the servo holds 5,
  // otherwise 5. The read must then restore the servo's value.
  travel->setValue(servoTravel == 5 ? 6 : 5);
  ASSERT_NE(rig.onDevice([&rig] { return rig.core.editor.travelSlider.position(); }), servoTravel);

  QTest::mouseClick(rig.widget<QAbstractButton>("imgRead"), Qt::LeftButton);

  EXPECT_EQ(rig.log().back(), "Success read parameter!");
  EXPECT_EQ(travel->value(), servoTravel);
  EXPECT_EQ(labelText(rig, "lbl2"), QString("Travel Range: %1").arg(servoTravel));
  EXPECT_TRUE(labelText(rig, "cxlblServoName").startsWith("Servo Name: "));
  // The name label must hold more than its prefix, so the read filled in a name.
  EXPECT_GT(labelText(rig, "cxlblServoName").size(), QString("Servo Name: ").size());
}

TEST(MainWindow, InputCarriesTheShiftStateItWasGivenWith) {
  WindowRig rig;
  auto* open = rig.widget<QAbstractButton>("imgOpen");
  QTest::mouseClick(open, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_TRUE(rig.onDevice([&rig] { return rig.inputShiftHeld; }));
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_FALSE(rig.onDevice([&rig] { return rig.inputShiftHeld; }));
}

TEST(MainWindow, TypeFourServoShowsTheReducedPageAndGreysOutDefault) {
  WindowRig rig;
  rig.attach(ServoFamily::Type4);
  EXPECT_EQ(rig.widget<QStackedWidget>("cxpgcntrl1")->currentWidget(),
            rig.widget<QWidget>("cxtbsht4"));
  auto* defaultButton = rig.widget<QAbstractButton>("vgcrnrbtnCornerButton9");
  EXPECT_FALSE(defaultButton->isEnabled());
  const auto linesBefore = rig.log().size();
  QTest::mouseClick(defaultButton, Qt::LeftButton);
  // Clicking a disabled button reaches no handler, so no log line is added.
  EXPECT_EQ(rig.log().size(), linesBefore);
  EXPECT_TRUE(labelText(rig, "cxlbl7").startsWith("Firmware: V"));
}

TEST(MainWindow, ShowsTheUpdatesProgressBesideTheLogWhileItRuns) {
  WindowRig rig;
  QTest::mouseClick(rig.widget<QAbstractButton>("imgUPF"), Qt::LeftButton);
  // With no servo attached, UPF stops at once with the connection error and leaves the bar hidden.
  EXPECT_EQ(rig.log().back(), "Error :Please check connect of module!");
  auto* bar = rig.widget<QProgressBar>("updateProgress");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(rig.shown("updateProgress"));
  rig.onDevice([&rig] {
    rig.core.form.updateProgress.setVisible(true);
    rig.core.form.updateProgress.setPercent(40);
  });
  EXPECT_TRUE(rig.shown("updateProgress"));
  EXPECT_EQ(bar->value(), 40);
  // While visible, the bar sits to the right of the log, and the log does not overlap it.
  EXPECT_LE(rig.window->log()->geometry().right(), bar->geometry().left());
  rig.onDevice([&rig] { rig.core.form.updateProgress.setVisible(false); });
  // Once the bar hides, the log takes back its width of 716.
  EXPECT_EQ(rig.window->log()->width(), 716);
}

// The window stays free while the device keeps an operation waiting: its buttons and the page
// show that they wait too, the log scrolls, and the window closes only once no servo changes.
TEST(MainWindow, WhileAnOperationWaitsForTheDeviceTheWindowShowsItAndStaysOpenForAChange) {
  struct Case {
    const char* button;
    bool changesServo;
  };
  // Read leaves the servo unchanged and Write (img5) changes it, so close() is expected to succeed
  // only during the read.
  for (const Case c : {Case{"imgRead", false}, Case{"img5", true}}) {
    SCOPED_TRACE(c.button);
    WindowRig rig;
    rig.attach(ServoFamily::Type3);
    rig.window->show();
    Gate gate;
    gate.holdExchanges(rig);
    int closes = 0;
    rig.window->onClosed = [&closes] { ++closes; };

    QTest::mouseClick(rig.widget<QAbstractButton>(c.button), Qt::LeftButton);
    // Blocks the test until the device thread is held inside an exchange; processEvents then draws
    // the window's waiting state.
    gate.awaitHeld();
    QApplication::processEvents();

    EXPECT_FALSE(rig.widget<QWidget>("imgRead")->isEnabled());
    EXPECT_FALSE(rig.widget<QWidget>("imgExit")->isEnabled());
    EXPECT_FALSE(rig.widget<QWidget>("rztrAngle")->isEnabled());
    EXPECT_TRUE(rig.window->log()->isEnabled());
    EXPECT_TRUE(rig.window->operationRunning());
    // During a read, closing goes through and onClosed runs once; during a write, close() is
    // refused and onClosed does not run.
    EXPECT_EQ(rig.window->close(), !c.changesServo);
    EXPECT_EQ(closes, c.changesServo ? 0 : 1);

    gate.open();
    rig.settle();
    EXPECT_TRUE(rig.widget<QWidget>("imgRead")->isEnabled());
    EXPECT_TRUE(rig.widget<QWidget>("rztrAngle")->isEnabled());
    EXPECT_FALSE(rig.window->operationRunning());
    if (c.changesServo) {
      EXPECT_EQ(rig.log().back(), "Success write parameter!");
      // Once the write has finished, the same window closes.
      EXPECT_TRUE(rig.window->close());
    }
  }
}

TEST(MainWindow, FollowsAnUpdateThroughItsProgressToItsEnd) {
  WindowRig rig;
  rig.attach(ServoFamily::Type3);
  // Builds an update package signed with the model's package key. The Open dialog's answer is
  // queued on the host, so the UPF click picks that file.
  const testing::UpdatePackage package(16, rig.core.settings.packageKey);
  rig.onDevice([&rig, &package] {
    rig.host.openAnswers.push_back(form::FileChoice{package.path().string(), 2});
  });
  Gate gate;
  int programCommands = 0;
  gate.holdExchanges(rig, [&programCommands](const device::Report& command) {
    // Because of &&, only program commands are counted. The device is held at the eighth one, so
    // part of the update has already run and shown progress.
    return command[device::kCommandByte] == device::kBootCmdProgram && ++programCommands == 8;
  });
  QTest::mouseClick(rig.widget<QAbstractButton>("imgUPF"), Qt::LeftButton);
  gate.awaitHeld();
  QApplication::processEvents();

  EXPECT_TRUE(rig.shown("updateProgress"));
  EXPECT_GT(rig.widget<QProgressBar>("updateProgress")->value(), 0);
  // While the update runs, the last log line is a percentage that is rewritten in place.
  EXPECT_TRUE(rig.window->log()->toPlainText().endsWith("%"));
  EXPECT_FALSE(rig.widget<QWidget>("imgUPF")->isEnabled());

  gate.open();
  rig.settle();
  EXPECT_TRUE(rig.window->log()->toPlainText().endsWith("Success Update!"));
  EXPECT_FALSE(rig.shown("updateProgress"));
  EXPECT_EQ(rig.window->log()->width(), 716);
  EXPECT_TRUE(rig.widget<QWidget>("imgUPF")->isEnabled());
}

TEST(MainWindow, ExitAndWebLinksAskTheHost) {
  WindowRig rig;
  QTest::mouseClick(rig.widget<QWidget>("img7"), Qt::LeftButton);
  QTest::mouseClick(rig.widget<QWidget>("Image1"), Qt::LeftButton);
  QTest::mouseClick(rig.widget<QWidget>("img8"), Qt::LeftButton);
  QTest::mouseClick(rig.widget<QAbstractButton>("imgExit"), Qt::LeftButton);
  const auto [urls, closeRequests] =
      rig.onDevice([&rig] { return std::pair(rig.host.openedUrls, rig.host.closeRequests); });
  EXPECT_EQ(urls, (std::vector<std::string>{rig.core.settings.websiteUrl,
                                            rig.core.settings.websiteUrlAlternate,
                                            rig.core.settings.socialUrl}));
  // Exit does not close the window directly; it sends one close request to the host.
  EXPECT_EQ(closeRequests, 1);
}

TEST(MainWindow, BannersDragTheWindowWithAnyMouseButton) {
  WindowRig rig;
  rig.window->show();
  for (const char* banner : {"img1", "img2"}) {
    const QPoint start = rig.window->pos();
    auto* handle = rig.widget<QWidget>(banner);
    QTest::mousePress(handle, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseMove(handle, QPoint(40, 30));
    QTest::mouseRelease(handle, Qt::RightButton, {}, QPoint(40, 30));
    // Pressing at (10, 10) and releasing at (40, 30) moves the window by (30, 20). The right
    // button is used to show that any mouse button drags.
    EXPECT_EQ(rig.window->pos(), start + QPoint(30, 20)) << banner;
  }
}

}  // namespace
}  // namespace servotune::app
