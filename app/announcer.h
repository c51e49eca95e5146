#pragma once

// Tells a screen reader of news it should speak at once, wherever the focus is: a new line in
// the log, the adapter connected or gone. For the accessibility bus it is a notification that
// shows with the news as its name, which screen readers speak as it appears.

#include <QString>
#include <QWidget>

namespace servotune::app {

class Announcer : public QWidget {
 public:
  explicit Announcer(QWidget* window);

  void announce(const QString& news);
};

}  // namespace servotune::app
