#pragma once

// The filter lists of the main window's shared open and save dialogs.

namespace servotune::files {

constexpr const char* kOpenDialogFilter =
    "Servo config file(*.svo)|*.svo|Servo firewire file(*.sfw)|*.sfw|Servo config "
    "file(*.svc)|*.svc";
constexpr const char* kSaveDialogFilter =
    "Servo config file(*.svo)|*.svo|Servo config file(*.svc)|*.svc";

}  // namespace servotune::files
