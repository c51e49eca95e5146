#include "app/artwork.h"

#include <QCoreApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

namespace servotune::app {

namespace {

// Draws the document on demand, so that an icon never parses its file again, at any size.
class ArtworkIconEngine : public QIconEngine {
 public:
  explicit ArtworkIconEngine(QString resource) : resource_(std::move(resource)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    artwork(resource_).render(painter, rect);
  }
  // On a clear ground: a new pixmap holds whatever its memory held.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap drawn(size);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    paint(&painter, drawn.rect(), mode, state);
    return drawn;
  }
  QIconEngine* clone() const override { return new ArtworkIconEngine(resource_); }

 private:
  QString resource_;
};

}  // namespace

QSvgRenderer& artwork(const QString& resource) {
  // The application owns the documents; a new application parses them anew.
  static QHash<QString, QPointer<QSvgRenderer>> parsed;
  QPointer<QSvgRenderer>& document = parsed[resource];
  if (document.isNull()) {
    document = new QSvgRenderer(resource, QCoreApplication::instance());
    document->setObjectName(resource);
    document->setAspectRatioMode(Qt::IgnoreAspectRatio);
  }
  return *document;
}

QIcon artworkIcon(const QString& resource) {
  return QIcon(new ArtworkIconEngine(resource));
}

}  // namespace servotune::app
