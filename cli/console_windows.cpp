#include "cli/console_windows.h"

#include <io.h>
#include <windows.h>

#include <atomic>

namespace servotune::cli {

namespace {
// The console's output code page before useUtf8Console(); 0 while unchanged.
std::atomic<UINT> codePageBefore{0};
}  // namespace

bool isConsole(int descriptor) {
  DWORD mode = 0;
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
  return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

void useUtf8Console() {
  if (!isConsole(1) && !isConsole(2))
    return;
  const UINT before = ::GetConsoleOutputCP();
  if (before != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8) != 0)
    codePageBefore.store(before);
}

// The console outlives the program: the shell and the programs after it find its code page
// as it was.
void restoreConsole() {
  if (const UINT before = codePageBefore.exchange(0))
    ::SetConsoleOutputCP(before);
}

std::wstring wideFromUtf8(std::string_view text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size);
  wide.resize(static_cast<std::size_t>(length));
  return wide;
}

std::string utf8FromWide(std::wstring_view text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace servotune::cli
