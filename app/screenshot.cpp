#include "app/screenshot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace servotune::app {

namespace {
void saveAndQuit(QWidget& window, const QString& path) {
  if (window.grab().save(path, "PNG")) {
    QCoreApplication::exit(0);
    return;
  }
  qCritical().noquote() << "Cannot save the picture to" << path;
  QCoreApplication::exit(1);
}
}  // namespace

void screenshotWhenRead(core::Core& core, QWidget& window, const QString& path) {
  auto* poll = new QTimer(&window);
  const QDeadlineTimer deadline(kScreenshotGiveUpMs);
  QObject::connect(poll, &QTimer::timeout, &window, [&core, &window, path, poll, deadline] {
    if (core.state.servoPresent) {
      poll->stop();
      core.guarded([&core] { core.form.readButton.click(); });
      QTimer::singleShot(kScreenshotSettleMs, &window,
                         [&window, path] { saveAndQuit(window, path); });
    } else if (deadline.hasExpired()) {
      poll->stop();
      qCritical() << "No servo was identified; no picture taken";
      QCoreApplication::exit(1);
    }
  });
  poll->start(kScreenshotPollMs);
}

}  // namespace servotune::app
