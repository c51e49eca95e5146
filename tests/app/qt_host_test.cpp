/*
 * Drives QtHost's file dialogs and questions through real modal widgets. Filters are given as
 * label|pattern pairs with a 1-based index of the type to preselect, and a chosen file comes back
 * with its path and filter index. Because each call blocks in the dialog's own loop, onModalDialog
 * acts on the dialog from a zero-interval timer. The tests also cover where the question is
 * placed, the thread it is asked on, and cancelDialogs.
 */
#include "app/qt_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

#include "app/confirm_dialog.h"
#include "app/device_thread.h"

namespace servotune::app {
namespace {

// Index 1 selects the first pair (svo) and index 2 the second (svc).
constexpr const char* kSaveFilter = "Servo config file(*.svo)|*.svo|Servo config file(*.svc)|*.svc";

// Runs check on the modal dialog once it shows; check ends the dialog.
void onModalDialog(const std::function<void(QWidget&)>& check) {
  // The timer has no parent. It fires inside the dialog's nested loop and, through deleteLater,
  // goes once control is back in a loop.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, check] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      poll->deleteLater();
      // Stopping before check keeps the timer from finding the same dialog again while check runs.
      poll->stop();
      check(*dialog);
    }
  });
  poll->start(0);
}

struct HostRig {
  HostRig() { windowMail.watch(); }
  Mailbox windowMail;
  // Declared after windowMail, so the host is built with a mailbox that already exists.
  QtHost host{windowMail};
};

TEST(QtHost, SaveDialogPreselectsTheFirstTypeAndTakesTheNameAsTyped) {
  HostRig rig;
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("no_extension");
  onModalDialog([&](QWidget& shown) {
    auto& dialog = dynamic_cast<QFileDialog&>(shown);
    EXPECT_EQ(dialog.selectedNameFilter(), "Servo config file(*.svo)");
    // No suffix is added and no overwrite is confirmed, so "no_extension" comes back unchanged
    // even with svc chosen.
    EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    dialog.selectNameFilter("Servo config file(*.svc)");
    dialog.selectFile(path);
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  const auto choice = rig.host.saveFile(kSaveFilter, 1);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->path, path.toStdString());
  // svc is the second pair of kSaveFilter, hence index 2.
  EXPECT_EQ(choice->filterIndex, 2);
}

TEST(QtHost, DialogPreselectsTheTypeAskedForAndCancelChoosesNothing) {
  HostRig rig;
  onModalDialog([](QWidget& shown) {
    auto& dialog = dynamic_cast<QFileDialog&>(shown);
    EXPECT_EQ(dialog.selectedNameFilter(), "Servo config file(*.svc)");
    dialog.reject();
  });
  EXPECT_FALSE(rig.host.openFile(
      "Servo config file(*.svo)|*.svo|Servo firewire file(*.sfw)|*.sfw|Servo config "
      "file(*.svc)|*.svc",
      3));
}

TEST(QtHost, PlacesTheQuestionAtItsOffsetFromTheMainWindow) {
  QWidget window;
  window.move(230, 140);
  auto* dialog = new ConfirmDialog(&window);
  HostRig rig;
  rig.host.attach(&window, dialog);
  QPoint shownAt;
  onModalDialog([&](QWidget&) {
    shownAt = dialog->pos();
    dialog->answerYes();
  });
  EXPECT_TRUE(rig.host.confirm("Go on?", {170, 200}));
  // The window is at (230, 140) and the offset is (170, 200), so the question shows at (400, 340).
  EXPECT_EQ(shownAt, QPoint(400, 340));
}

// The core asks on the device thread; the question is put on the window's thread, and the
// device thread has its answer once the user gave it.
TEST(QtHost, AsksOnTheWindowsThreadWhileTheDeviceThreadWaits) {
  QWidget window;
  auto* dialog = new ConfirmDialog(&window);
  HostRig rig;
  rig.host.attach(&window, dialog);
  DeviceThread device;
  device.start([](QObject&) {});
  QThread* askedOn = nullptr;
  onModalDialog([&](QWidget&) {
    askedOn = QThread::currentThread();
    dialog->answerYes();
  });
  QEventLoop loop;
  bool answer = false;
  device.post([&] {
    answer = rig.host.confirm("Go on?", {0, 0});
    // The quit is posted to the window thread only after confirm has returned on the device
    // thread, so answer is set before loop.exec returns.
    rig.windowMail.post([&loop] { loop.quit(); });
  });
  loop.exec();
  EXPECT_TRUE(answer);
  // The dialog ran on the application's main thread, not the device thread that asked.
  EXPECT_EQ(askedOn, QApplication::instance()->thread());
}

TEST(QtHost, OnceCancelledEveryDialogChoosesNothingAndTheQuestionIsAnsweredNo) {
  QWidget window;
  HostRig rig;
  rig.host.attach(&window, new ConfirmDialog(&window));
  // Only the first dialog gets the cancelling hook. If saveFile or confirm then showed a dialog,
  // nothing would end it and the test would hang.
  onModalDialog([&rig](QWidget&) { rig.host.cancelDialogs(); });
  EXPECT_FALSE(rig.host.openFile(kSaveFilter, 1));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(rig.host.saveFile(kSaveFilter, 1));
  EXPECT_FALSE(rig.host.confirm("Go on?", {0, 0}));
}

}  // namespace
}  // namespace servotune::app
