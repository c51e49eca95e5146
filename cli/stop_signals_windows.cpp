#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "cli/console_windows.h"
#include "cli/stop_signals.h"
#include "core/servo_change.h"

namespace servotune::cli {

namespace {

// What Windows' own handler ends a console program with on Ctrl+C, Ctrl+Break or a closed
// console (cmd shows it as -1073741510): scripts see what they see of any other program.
constexpr UINT kStoppedStatus = STATUS_CONTROL_C_EXIT;
constexpr DWORD kLineChunk = 256;

std::atomic<bool> onlyRequestStop{false};
std::atomic<bool> stopRequestedByEvent{false};
std::atomic<bool> interruptTold{false};
// Whether a question waits for its answer; it says itself what a stop does to it.
std::atomic<bool> questionWaits{false};
// Set once a stop is held, to wake a waiting question.
HANDLE heldNotice = nullptr;

[[noreturn]] void endProgram() {
  restoreConsole();
  ::ExitProcess(kStoppedStatus);
}

// The output of the operation that has just ended is written before the program ends.
[[noreturn]] void releaseHeldStop(int) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  endProgram();
}

void tellInterruptHeld() {
  if (interruptTold.exchange(true) || !isConsole(2))
    return;
  // This thread shares stderr with the one that logs: one write, not a stream.
  DWORD written = 0;
  ::WriteFile(reinterpret_cast<HANDLE>(::_get_osfhandle(2)), kFinishingFirst.data(),
              static_cast<DWORD>(kFinishingFirst.size()), &written, nullptr);
}

// Windows runs this in a thread of its own for each event. A closed console's event is the
// last word: Windows ends the program once it returns (or some seconds later in any case), so
// it returns only with the program.
BOOL WINAPI takeConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
    return FALSE;
  const bool closed = event == CTRL_CLOSE_EVENT;
  if (onlyRequestStop.load()) {
    stopRequestedByEvent.store(true);
  } else {
    // A held value is never 0, which CTRL_C_EVENT is.
    if (!core::holdStopSignal(static_cast<int>(event) + 1))
      endProgram();
    ::SetEvent(heldNotice);
    if (!closed && !questionWaits.load())
      tellInterruptHeld();
  }
  if (closed)
    ::Sleep(INFINITE);
  return TRUE;
}

// One line read from the console by a thread of its own, which a stop may leave behind.
struct ConsoleLine {
  ConsoleLine() = default;
  ~ConsoleLine() { ::CloseHandle(read); }
  ConsoleLine(const ConsoleLine&) = delete;
  ConsoleLine& operator=(const ConsoleLine&) = delete;

  std::wstring text;
  HANDLE read = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

void readConsoleLine(HANDLE console, const std::shared_ptr<ConsoleLine>& line) {
  wchar_t chunk[kLineChunk];
  DWORD got = 0;
  while (::ReadConsoleW(console, chunk, kLineChunk, &got, nullptr) != 0 && got > 0) {
    line->text.append(chunk, got);
    if (line->text.back() == L'\n')
      break;
  }
  ::CloseHandle(console);
  ::SetEvent(line->read);
}

}  // namespace

void watchStopSignals() {
  heldNotice = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  core::setHeldSignalRelease(releaseHeldStop);
  ::SetConsoleCtrlHandler(takeConsoleEvent, TRUE);
}

void requestStopOnSignal() {
  onlyRequestStop.store(true);
}

bool stopRequested() {
  return stopRequestedByEvent.load();
}

PendingQuestion::PendingQuestion() {
  questionWaits.store(true);
}

PendingQuestion::~PendingQuestion() {
  questionWaits.store(false);
}

std::optional<std::string> PendingQuestion::readLine() {
  const HANDLE console =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE)
    return std::string();
  const auto line = std::make_shared<ConsoleLine>();
  std::thread(readConsoleLine, console, line).detach();
  const HANDLE awaited[] = {line->read, heldNotice};
  if (::WaitForMultipleObjects(2, awaited, FALSE, INFINITE) != WAIT_OBJECT_0)
    return std::nullopt;
  std::wstring& text = line->text;
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
    text.pop_back();
  return utf8FromWide(text);
}

}  // namespace servotune::cli
