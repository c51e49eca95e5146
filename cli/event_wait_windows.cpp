#include <windows.h>

#include <algorithm>

#include "cli/event_wait.h"
#include "form/main_form.h"

namespace servotune::cli {

// Windows' adapters are listed again after each wait, and a listing has no descriptor: only the
// time passes, at most one poll interval, so that an adapter plugged in meanwhile is soon seen.
bool waitForReadable(int, int timeoutMs) {
  ::Sleep(static_cast<DWORD>(std::clamp(timeoutMs, 0, form::kPollIntervalMs)));
  return false;
}

}  // namespace servotune::cli
