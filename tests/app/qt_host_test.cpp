#include "app/qt_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/confirm_dialog.h"

namespace servotune::app {
namespace {

constexpr const char* kSaveFilter = "Servo config file(*.svo)|*.svo|Servo config file(*.svc)|*.svc";

// Runs check on the file dialog once it shows; check ends the dialog.
void onFileDialog(const std::function<void(QFileDialog&)>& check) {
  QTimer::singleShot(0, [check] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    check(*dialog);
  });
}

TEST(QtHost, SaveDialogPreselectsTheFirstTypeAndTakesTheNameAsTyped) {
  QtHost host;
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("no_extension");
  onFileDialog([&](QFileDialog& dialog) {
    EXPECT_EQ(dialog.selectedNameFilter(), "Servo config file(*.svo)");
    EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    dialog.selectNameFilter("Servo config file(*.svc)");
    dialog.selectFile(path);
    QMetaObject::invokeMethod(&dialog, "accept");
  });
  const auto choice = host.saveFile(kSaveFilter, 1);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->path, path.toStdString());
  EXPECT_EQ(choice->filterIndex, 2);
}

TEST(QtHost, DialogPreselectsTheTypeAskedForAndCancelChoosesNothing) {
  QtHost host;
  onFileDialog([](QFileDialog& dialog) {
    EXPECT_EQ(dialog.selectedNameFilter(), "Servo config file(*.svc)");
    dialog.reject();
  });
  EXPECT_FALSE(
      host.openFile("Servo config file(*.svo)|*.svo|Servo firewire file(*.sfw)|*.sfw|Servo config "
                    "file(*.svc)|*.svc",
                    3));
}

// The handlers ask for Shift when they start; the host answers from the keyboard's state.
TEST(QtHost, ShiftHeldFollowsTheKeyboard) {
  QtHost host;
  QWidget window;
  window.show();
  QTest::keyPress(&window, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_TRUE(host.shiftHeld());
  QTest::keyRelease(&window, Qt::Key_Shift);
  EXPECT_FALSE(host.shiftHeld());
}

TEST(QtHost, PlacesTheQuestionAtItsOffsetFromTheMainWindow) {
  QWidget window;
  window.move(230, 140);
  auto* dialog = new ConfirmDialog(&window);
  QtHost host;
  host.attach(&window, dialog);
  QPoint shownAt;
  QTimer::singleShot(0, dialog, [&] {
    shownAt = dialog->pos();
    dialog->answerYes();
  });
  EXPECT_TRUE(host.confirm("Go on?", {170, 200}));
  EXPECT_EQ(shownAt, QPoint(400, 340));
}

}  // namespace
}  // namespace servotune::app
