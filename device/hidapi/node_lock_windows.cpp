#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "device/hidapi/node_lock.h"
#include "fileio/windows_error.h"

namespace servotune::device {

namespace {

// Seen by every session of the machine, as a device is.
constexpr const wchar_t* kMutexPrefix = L"Global\\servotune-hid-";

// A mutex's name may not hold a backslash after its namespace; device paths are the same
// device whatever their case.
std::wstring mutexName(const std::string& path) {
  std::wstring name = kMutexPrefix;
  for (const char character : path) {
    const auto wide = static_cast<wchar_t>(static_cast<unsigned char>(character));
    name.push_back(wide == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(wide)));
  }
  return name;
}

}  // namespace

// The mutex is the claim while it exists: whoever makes it holds the device, and it goes with
// the last handle, also when a program ends without letting it go. It is never waited for, so
// that it belongs to no thread.
NodeLock::NodeLock(const std::string& path) {
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, mutexName(path).c_str());
  const DWORD reason = ::GetLastError();
  if (mutex != nullptr && reason != ERROR_ALREADY_EXISTS) {
    descriptor_ = ::HandleToLong(mutex);
    return;
  }
  if (mutex != nullptr)
    ::CloseHandle(mutex);
  // A mutex of that name made in another session with its own access rights is refused to us.
  inUse_ = mutex != nullptr || reason == ERROR_ACCESS_DENIED;
  if (!inUse_)
    error_ = fileio::errnoFromWindowsError(reason);
}

NodeLock::~NodeLock() {
  if (descriptor_ != -1)
    ::CloseHandle(::LongToHandle(descriptor_));
}

}  // namespace servotune::device
