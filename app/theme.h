#pragma once

// Colours, fonts and the geometry of the main window: one place for the window's look.

#include <QColor>
#include <QFont>
#include <QRect>

class QStyle;

namespace servotune::app {

inline const QColor kPanelColour{35, 24, 21};
inline const QColor kLogBackground{42, 42, 42};
inline const QColor kTextColour{255, 255, 255};
// Amber: at least 3:1 against every background of the window (10:1 and more on the dark ones).
inline const QColor kFocusRingColour{255, 204, 51};

constexpr int kWindowLeft = 200;
constexpr int kWindowTop = 200;
constexpr int kWindowWidth = 748;
constexpr int kWindowHeight = 637;

constexpr QRect kTopBannerRect{0, 0, kWindowWidth, 160};
constexpr QRect kLogRect{16, 84, 716, 70};
// While a firmware update runs, the log makes room for its progress bar on the right.
constexpr QRect kLogBesideProgressRect{16, 84, 572, 70};
constexpr QRect kUpdateProgressRect{596, 107, 136, 24};
constexpr QRect kPanelRect{0, 160, kWindowWidth, 397};
constexpr QRect kBottomBannerRect{0, 557, kWindowWidth, 80};
// Inside the panel.
constexpr QRect kPageContainerRect{8, 8, 620, 381};
constexpr int kButtonColumnLeft = 648;
constexpr int kButtonColumnTop = 24;
constexpr int kButtonPitch = 48;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
// Inside the bottom banner.
constexpr QRect kIndicatorRect{16, 28, 96, 24};
constexpr QRect kWebsiteLinkRect{264, 12, 220, 30};
constexpr QRect kWebsiteAltLinkRect{264, 46, 220, 24};
// Inside the full page: over the top of its background.
constexpr QRect kSocialLinkRect{440, 0, 180, 22};

constexpr int kButtonFontPixels = 14;
constexpr int kLogFontPixels = 13;
constexpr int kEditorFontPixels = 13;

// Arial, or a metric-compatible face (Liberation Sans), or any sans-serif face.
QFont arialFont(int pixelSize, bool bold = false);
// The dialog's buttons ask for the classic dialog face and fall back the same way.
QFont dialogButtonFont(int pixelSize);
// A dark palette on the Fusion style, so that every standard widget suits the artwork.
void applyDarkStyle();
// A new instance of the window's style, Fusion with its own focus marks left out, for a proxy
// style that draws some controls of its own over it.
QStyle* newWindowStyle();

}  // namespace servotune::app
