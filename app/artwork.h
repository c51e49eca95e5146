#pragma once

// The program's SVG artwork: each document is parsed once, when it is first drawn, and shared by
// everything that draws it (the pictures, the window icon, the page's check marks and arrows).
// Window thread only.

#include <QIcon>
#include <QString>

class QSvgRenderer;

namespace servotune::app {

// The parsed document of a resource such as ":/artwork/banner_top.svg", kept for the life of the
// application, which owns it. Drawn into any rectangle it fills it, whatever its proportions.
QSvgRenderer& artwork(const QString& resource);

// An icon drawn from the artwork at whatever size and scale it is asked for.
QIcon artworkIcon(const QString& resource);

}  // namespace servotune::app
