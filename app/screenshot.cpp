#include "app/screenshot.h"

#include <QBuffer>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "fileio/replacing_file.h"

namespace servotune::app {

namespace {

// Encodes the picture in memory and replaces the file whole, as every file we write is.
bool savePicture(const QPixmap& picture, const QString& path, std::string& error) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) {
    error = "the picture could not be encoded";
    return false;
  }
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(png.constData()),
                        static_cast<std::size_t>(png.size()));
  return fileio::replaceFile(QFile::encodeName(path).toStdString(), bytes, error);
}

}  // namespace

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
      std::string error;
      if (savePicture(window.grab(), path, error)) {
        end(0);
        return;
      }
      qCritical().noquote() << QStringLiteral("Cannot save the picture to %1: %2")
                                   .arg(path, QString::fromStdString(error));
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
