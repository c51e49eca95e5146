#pragma once

// For the README's picture: once the simulated servo has been identified, clicks "Read",
// saves a picture of the main window and ends the program.

#include <QString>
#include <functional>

#include "app/crossing.h"
#include "core/core.h"

class QWidget;

namespace servotune::app {

constexpr int kScreenshotPollMs = 100;
constexpr int kScreenshotSettleMs = 400;
constexpr int kScreenshotGiveUpMs = 10000;

// Ends the program through end: with 0 once the picture is saved, with 1 when it cannot be
// saved or no servo shows within 10 s.
void screenshotWhenRead(core::Core& core, QWidget& window, Crossing& crossing, const QString& path,
                        std::function<void(int status)> end);

}  // namespace servotune::app
