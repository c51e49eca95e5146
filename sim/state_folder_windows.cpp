/*
 * Keeps the state folder on Windows by path: each operation joins the folder's path with the
 * file's name, and files are opened with FILE_FLAG_OPEN_REPARSE_POINT, so that a link is opened as
 * itself and then refused. The lock is a named global mutex whose name comes from the folder's
 * volume serial number and file index. The opened folder keeps the mutex's handle in descriptor_,
 * while subfolders hold -1 and keep their parent, and so the mutex, alive. replace writes and
 * flushes a temporary file, then moves it in place, with fileio::replaceExisting over an existing
 * file that is no reparse point and with MoveFileExW otherwise. Reasons are Windows error codes or
 * the three codes of this file, and reasonText reads both.
 */
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "fileio/windows_error.h"
#include "fileio/windows_files.h"
#include "sim/state_folder.h"

namespace servotune::sim {

namespace {

namespace fs = std::filesystem;

constexpr int kTemporaryNameAttempts = 100;
// The folder's lock, named after the volume and the folder's index on it, so that every name of
// the folder finds it; seen by every session of the machine.
constexpr const wchar_t* kLockPrefix = L"Global\\servotune-state-";

// Reasons of our own beside Windows' error codes.
constexpr DWORD kSymbolicLink = ERROR_CANT_RESOLVE_FILENAME;
// These pass through failure's int parameter as -1 and -2 and come back unchanged when cast to
// DWORD.
constexpr DWORD kNotRegularFile = 0xFFFFFFFF;
constexpr DWORD kFolder = 0xFFFFFFFE;

std::string reasonText(DWORD reason) {
  if (reason == kSymbolicLink)
    return "it is a symbolic link, which is not followed";
  if (reason == kNotRegularFile)
    return "it is not a regular file";
  // A folder gets the same text the POSIX side gives for EISDIR.
  if (reason == kFolder)
    return std::strerror(EISDIR);
  return fileio::windowsErrorText(reason);
}

// Closes a handle when it goes out of scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid())
      ::CloseHandle(handle_);
  }
  // The source is left invalid, so only one Handle closes the handle.
  Handle(Handle&& other) noexcept : handle_(other.release()) {}
  // Swapping hands the old handle to other, which closes it when it is destroyed, so a Handle that
  // is assigned over still gets closed.
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

 private:
  HANDLE handle_;
};

// A file of the folder, never through a link: the link itself is opened, and refused.
Handle openRegularFile(const fs::path& path, DWORD access, DWORD& reason) {
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link instead of its target, and
  // FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so both can be named below instead of
  // failing with a generic error. The share flags keep other openers, deletion included, from
  // being blocked.
  Handle file(::CreateFileW(
      path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    reason = ::GetLastError();
    return file;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  // A pipe or a device is not FILE_TYPE_DISK; a failed information query is refused in the same
  // way.
  if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
      ::GetFileInformationByHandle(file.get(), &information) == 0) {
    reason = kNotRegularFile;
  } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    reason = kSymbolicLink;
  } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    reason = kFolder;
  } else {
    return file;
  }
  // The local Handle goes out of scope here and closes the refused handle.
  return Handle(INVALID_HANDLE_VALUE);
}

bool writeAll(HANDLE file, std::span<const std::uint8_t> bytes, OVERLAPPED* position) {
  DWORD written = 0;
  // A single WriteFile call; fewer bytes written than asked counts as failure, even though
  // GetLastError may still read ERROR_SUCCESS, which writeAt turns into ERROR_DISK_FULL.
  return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, position) !=
             0 &&
         written == bytes.size();
}

// The folder itself, no link in its place and no file of that name; the reason otherwise.
DWORD folderProblem(const fs::path& path) {
  // These are the attributes of the name itself, so a link in place of the folder shows its
  // reparse point attribute.
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return ::GetLastError();
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return kSymbolicLink;
  // A file of that name gives ERROR_DIRECTORY, Windows' code for an invalid directory name.
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ERROR_SUCCESS : ERROR_DIRECTORY;
}

// The name of the folder's lock, from the folder's volume serial number and file index.
DWORD lockNameOf(const fs::path& dir, std::wstring& name) {
  // Opened without FILE_FLAG_OPEN_REPARSE_POINT; open has already refused a link in dir's place
  // through folderProblem.
  const Handle folder(::CreateFileW(dir.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION information{};
  if (!folder.valid() || ::GetFileInformationByHandle(folder.get(), &information) == 0)
    return ::GetLastError();
  // The volume serial and file index identify the folder under whatever path names it: serial 1234
  // with index high 0 and low 56 gives Global\servotune-state-1234-0-56.
  name = kLockPrefix + std::to_wstring(information.dwVolumeSerialNumber) + L"-" +
         std::to_wstring(information.nFileIndexHigh) + L"-" +
         std::to_wstring(information.nFileIndexLow);
  return ERROR_SUCCESS;
}

}  // namespace

StateFolder::StateFolder(int descriptor, fs::path path, std::shared_ptr<const StateFolder> parent)
    : descriptor_(descriptor), path_(std::move(path)), parent_(std::move(parent)) {}

StateFolder::~StateFolder() {
  // Only the root folder holds the mutex; when its handle is closed and no other handle is left,
  // the mutex goes away and the folder is free.
  if (descriptor_ != -1)
    ::CloseHandle(::LongToHandle(descriptor_));
}

// A folder's owner is not checked here: Windows keeps no shared sticky folder such as /tmp, and
// the folder's access rights decide who may change it.
std::shared_ptr<StateFolder> StateFolder::open(const fs::path& dir) {
  std::error_code code;
  fs::create_directories(dir, code);
  if (code) {
    throw std::runtime_error("Cannot create the simulator state folder " + dir.string() + ": " +
                             code.message());
  }
  // Checked before the lock is named, so a link or a file in dir's place is refused with its own
  // reason.
  if (const DWORD problem = folderProblem(dir); problem != ERROR_SUCCESS) {
    throw std::runtime_error("Cannot open the simulator state folder " + dir.string() + ": " +
                             reasonText(problem));
  }
  std::wstring lockName;
  if (const DWORD problem = lockNameOf(dir, lockName); problem != ERROR_SUCCESS) {
    throw std::runtime_error("Cannot lock the simulator state folder " + dir.string() + ": " +
                             reasonText(problem));
  }
  // The lock is held while the mutex exists: whoever makes it holds the folder, and it goes with
  // the program, however that ends. It is never waited for, so that it belongs to no thread.
  const HANDLE lock = ::CreateMutexW(nullptr, FALSE, lockName.c_str());
  // Read at once: after a returned handle, ERROR_ALREADY_EXISTS tells that the mutex was already
  // there; with no handle, ERROR_ACCESS_DENIED tells that one exists that this process may not
  // open.
  const DWORD reason = ::GetLastError();
  // A handle to another program's mutex is closed so that it cannot keep their lock alive after
  // they end.
  if (lock != nullptr && reason == ERROR_ALREADY_EXISTS)
    ::CloseHandle(lock);
  if (lock == nullptr && reason != ERROR_ACCESS_DENIED) {
    throw std::runtime_error("Cannot lock the simulator state folder " + dir.string() + ": " +
                             reasonText(reason));
  }
  // A denied open and an existing mutex both mean that another program holds the folder.
  if (lock == nullptr || reason == ERROR_ALREADY_EXISTS) {
    throw std::runtime_error("The simulator state folder " + dir.string() +
                             " is in use by another program.");
  }
  // HandleToLong fits the handle into the int descriptor_, and the destructor turns it back with
  // LongToHandle.
  return std::shared_ptr<StateFolder>(new StateFolder(::HandleToLong(lock), dir, nullptr));
}

std::shared_ptr<StateFolder> StateFolder::subfolder(const std::string& name) const {
  const fs::path path = path_ / name;
  // An existing entry of any kind passes here; folderProblem below refuses whatever is not a
  // folder.
  if (::CreateDirectoryW(path.c_str(), nullptr) == 0 && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    throw std::runtime_error("Cannot create the simulator state folder " + path.string() + ": " +
                             reasonText(::GetLastError()));
  }
  if (const DWORD problem = folderProblem(path); problem != ERROR_SUCCESS) {
    throw std::runtime_error("Cannot open the simulator state folder " + path.string() + ": " +
                             reasonText(problem));
  }
  // This folder holds the lock; the subfolder keeps it open.
  return std::shared_ptr<StateFolder>(new StateFolder(-1, path, shared_from_this()));
}

std::string StateFolder::failure(const std::string& what, const std::string& name,
                                 int reason) const {
  return what + " the simulator state " + (path_ / name).string() + ": " +
         reasonText(static_cast<DWORD>(reason));
}

bool StateFolder::read(const std::string& name, std::size_t maxBytes,
                       std::optional<std::vector<std::uint8_t>>& content,
                       std::string& error) const {
  DWORD reason = ERROR_SUCCESS;
  const Handle file = openRegularFile(path_ / name, GENERIC_READ, reason);
  // A missing file and a missing folder on its path both count as absent.
  if (!file.valid() && (reason == ERROR_FILE_NOT_FOUND || reason == ERROR_PATH_NOT_FOUND)) {
    content.reset();
    return true;
  }
  if (!file.valid()) {
    error = failure("Cannot read", name, static_cast<int>(reason));
    return false;
  }
  std::vector<std::uint8_t> bytes(maxBytes);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD got = 0;
    // Near the end of the file ReadFile returns fewer bytes than asked, and success with zero
    // bytes means the end of the file.
    if (::ReadFile(file.get(), bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled),
                   &got, nullptr) == 0) {
      error = failure("Cannot read", name, static_cast<int>(::GetLastError()));
      return false;
    }
    if (got == 0)
      break;
    filled += got;
  }
  bytes.resize(filled);
  content = std::move(bytes);
  return true;
}

// The new file is on disk before it takes the old one's place; ReplaceFileW gives it the old
// one's attributes and access rights, and a first file is moved in writing through.
bool StateFolder::replace(const std::string& name, std::span<const std::uint8_t> bytes,
                          std::string& error) const {
  fs::path temporary;
  Handle file(INVALID_HANDLE_VALUE);
  for (int attempt = 0; attempt < kTemporaryNameAttempts && !file.valid(); ++attempt) {
    temporary = path_ / ("." + name + "." + std::to_string(::GetCurrentProcessId()) + "." +
                         std::to_string(attempt));
    // CREATE_NEW fails with ERROR_FILE_EXISTS on a taken name, which moves the loop on to the next
    // name; share mode 0 keeps others from opening the file while it is written.
    file = Handle(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS)
      break;
  }
  if (!file.valid()) {
    error = failure("Cannot write", name, static_cast<int>(::GetLastError()));
    return false;
  }
  const bool written = writeAll(file.get(), bytes, nullptr) && ::FlushFileBuffers(file.get()) != 0;
  // Read before CloseHandle can change it, so a failed write or flush keeps its own reason.
  DWORD reason = ::GetLastError();
  ::CloseHandle(file.release());
  const fs::path target = path_ / name;
  bool moved = false;
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  // A folder at the target is refused with kFolder instead of having the file moved onto it.
  if (written && exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    reason = kFolder;
  } else if (written) {
    const bool plainFile = exists && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    moved = plainFile ? fileio::replaceExisting(target, temporary)
                      : ::MoveFileExW(temporary.c_str(), target.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    reason = ::GetLastError();
  }
  if (!moved) {
    error = failure("Cannot write", name, static_cast<int>(reason));
    ::DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

bool StateFolder::writeAt(const std::string& name, std::size_t offset,
                          std::span<const std::uint8_t> bytes, std::string& error) const {
  DWORD reason = ERROR_SUCCESS;
  const Handle file = openRegularFile(path_ / name, GENERIC_WRITE, reason);
  if (!file.valid()) {
    error = failure("Cannot write", name, static_cast<int>(reason));
    return false;
  }
  OVERLAPPED position{};
  // The 64-bit offset is split into halves: 0x100000010 gives Offset 0x10 and OffsetHigh 1. On a
  // handle opened without FILE_FLAG_OVERLAPPED, the OVERLAPPED only sets the position and the
  // write is synchronous.
  position.Offset = static_cast<DWORD>(offset);
  position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
  if (!writeAll(file.get(), bytes, &position)) {
    const DWORD failed = ::GetLastError();
    error = failure("Cannot write", name,
                    static_cast<int>(failed == ERROR_SUCCESS ? ERROR_DISK_FULL : failed));
    return false;
  }
  return true;
}

bool StateFolder::exists(const std::string& name) const {
  // Any entry counts, a folder or a link included, since the attributes are those of the name
  // itself.
  return ::GetFileAttributesW((path_ / name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool StateFolder::remove(const std::string& name, std::string& error) const {
  if (::DeleteFileW((path_ / name).c_str()) != 0)
    return true;
  const DWORD reason = ::GetLastError();
  // Only a missing file counts as removed; a missing folder on the path is reported.
  if (reason == ERROR_FILE_NOT_FOUND)
    return true;
  error = failure("Cannot remove", name, static_cast<int>(reason));
  return false;
}

}  // namespace servotune::sim
