#include "app/screenshot.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace servotune::app {

// The window asks the device thread, ten times a second, whether the servo is there; the
// device thread clicks Read once it is, and answers once the read is over. The picture is
// taken once the window has drawn what the read showed.
void screenshotWhenRead(core::Core& core, QWidget& window, Crossing& crossing, const QString& path,
                        std::function<void(int status)> end) {
  auto* poll = new QTimer(&window);
  auto clicked = std::make_shared<bool>(false);  // on the device thread only
  const QDeadlineTimer deadline(kScreenshotGiveUpMs);
  const auto takePicture = [&window, path, end, poll] {
    poll->stop();
    QTimer::singleShot(kScreenshotSettleMs, &window, [&window, path, end] {
      if (window.grab().save(path, "PNG")) {
        end(0);
        return;
      }
      qCritical().noquote() << "Cannot save the picture to" << path;
      end(1);
    });
  };
  QObject::connect(poll, &QTimer::timeout, &window,
                   [&core, &crossing, clicked, deadline, takePicture, poll, end] {
                     if (deadline.hasExpired()) {
                       poll->stop();
                       qCritical() << "No servo was identified; no picture taken";
                       end(1);
                       return;
                     }
                     crossing.toDevice([&core, &crossing, clicked, takePicture] {
                       if (*clicked || !core.state.servoPresent)
                         return;
                       *clicked = true;
                       core.form.readButton.click();
                       crossing.toWindow(takePicture);
                     });
                   });
  poll->start(kScreenshotPollMs);
}

}  // namespace servotune::app
