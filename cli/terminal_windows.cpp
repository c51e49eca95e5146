#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <iostream>

#include "cli/console_windows.h"
#include "cli/terminal.h"

namespace servotune::cli {

namespace {

HANDLE standardHandle(int descriptor) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
}

}  // namespace

// Lines end in LF alone, as on Linux (every console and editor reads them), and a console shows
// UTF-8. The progress bar redraws itself with a carriage return, which every console knows:
// no virtual-terminal sequence is ever written.
void prepareStandardStreams() {
  ::_setmode(1, _O_BINARY);
  ::_setmode(2, _O_BINARY);
  useUtf8Console();
  std::atexit(restoreConsole);
}

bool writesToTerminal(const std::ostream& stream) {
  if (&stream == &std::cout)
    return isConsole(1);
  return &stream == &std::cerr && isConsole(2);
}

bool readsFromTerminal() {
  return isConsole(0);
}

void tellTheTerminal(const std::string& text) {
  const HANDLE console =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) {
    std::cerr << text << std::flush;
    return;
  }
  const std::wstring wide = wideFromUtf8(text);
  DWORD written = 0;
  ::WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  ::CloseHandle(console);
}

// A write of nothing to a pipe whose reader has gone fails; to anything else it does nothing.
bool outputReaderGone() {
  if (!std::cout)
    return true;
  const HANDLE output = standardHandle(1);
  DWORD written = 0;
  if (::GetFileType(output) != FILE_TYPE_PIPE || ::WriteFile(output, "", 0, &written, nullptr))
    return false;
  const DWORD error = ::GetLastError();
  return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
}

}  // namespace servotune::cli
