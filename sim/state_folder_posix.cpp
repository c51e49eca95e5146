/*
 * Keeps the state folder on POSIX systems by holding one descriptor of it and reaching every file
 * with the *at calls relative to that descriptor, using O_NOFOLLOW or AT_SYMLINK_NOFOLLOW, so a
 * name inside the folder is never resolved through a link. open creates the folder, checks its
 * owner and takes a non-blocking exclusive flock on the descriptor. Subfolders get descriptors of
 * their own but keep their parent alive through a shared pointer, so the lock lasts until the last
 * of them is released. read and writeAt go through openFile, which admits only regular files,
 * while replace writes a uniquely named temporary file, syncs it and renames it over the target.
 * Failures come back as errno values or kNotRegularFile, which failure turns into messages.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "sim/state_folder.h"

namespace servotune::sim {

namespace {

namespace fs = std::filesystem;

// Modes passed to mkdirat and openat; the process umask narrows them, so a umask of 022 yields
// 0755 and 0644.
constexpr mode_t kNewFolderMode = 0777;
constexpr mode_t kNewFileMode = 0666;
// replace tries names ending in .0 through .99 before it gives up on a taken temporary name.
constexpr int kTemporaryNameAttempts = 100;

// A reason of our own beside the errno values: a FIFO, a device or a socket.
constexpr int kNotRegularFile = -1;

// subfolder turns a link into ELOOP, and O_NOFOLLOW gives ELOOP for one, so that value gets its
// own message instead of strerror's text.
std::string reasonText(int reason) {
  if (reason == ELOOP)
    return "it is a symbolic link, which is not followed";
  if (reason == kNotRegularFile)
    return "it is not a regular file";
  return std::strerror(reason);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0)
      ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return descriptor_; }
  // Hands the descriptor over without closing it, as open, subfolder and openFile do once every
  // check has passed.
  int release() { return std::exchange(descriptor_, -1); }
  // Closes any held descriptor before taking the new one, so no attempt in replace's loop leaves
  // one open.
  void reset(int descriptor) {
    if (descriptor_ >= 0)
      ::close(descriptor_);
    descriptor_ = descriptor;
  }

 private:
  int descriptor_;
};

// A folder that another user (not root) owns could be changed under us by them.
void checkOwner(int descriptor, const fs::path& path) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0)
    throw std::runtime_error("Cannot use the simulator state folder " + path.string() + ": " +
                             std::strerror(errno));
  if (status.st_uid != ::geteuid() && status.st_uid != 0) {
    throw std::runtime_error("The simulator state folder " + path.string() +
                             " belongs to another user; use a folder of your own.");
  }
}

bool writeAll(int descriptor, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    // write may take fewer bytes than asked, so the loop resends the rest; EINTR means a signal
    // came before anything was written, and the call is retried.
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR)
      continue;
    // Zero bytes written with bytes still left would loop forever, so it counts as a failure just
    // like an error.
    if (written <= 0)
      return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// Gives file the permission bits of the regular file that name in folder is, if any: the file
// it replaces keeps them. A new file keeps those it was created with.
bool keepMode(int folder, const std::string& name, int file) {
  struct stat status {};
  // A missing target, a link or anything but a regular file is no failure: replace then goes on
  // with the new file's own mode.
  if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(status.st_mode))
    return true;
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
  // st_mode.
  return ::fchmod(file, status.st_mode & 07777) == 0;
}

}  // namespace

StateFolder::StateFolder(int descriptor, fs::path path, std::shared_ptr<const StateFolder> parent)
    : descriptor_(descriptor), path_(std::move(path)), parent_(std::move(parent)) {}

// Every folder object is built from a descriptor that has passed its checks, so it is closed
// without a test; closing the root's descriptor also drops its flock.
StateFolder::~StateFolder() {
  ::close(descriptor_);
}

std::shared_ptr<StateFolder> StateFolder::open(const fs::path& dir) {
  std::error_code code;
  // dir itself may be reached through links; only the names inside it are opened without following
  // them.
  fs::create_directories(dir, code);
  if (code) {
    throw std::runtime_error("Cannot create the simulator state folder " + dir.string() + ": " +
                             code.message());
  }
  Descriptor folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) {
    throw std::runtime_error("Cannot open the simulator state folder " + dir.string() + ": " +
                             std::strerror(errno));
  }
  checkOwner(folder.get(), dir);
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting.
  if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      throw std::runtime_error("The simulator state folder " + dir.string() +
                               " is in use by another program.");
    }
    throw std::runtime_error("Cannot lock the simulator state folder " + dir.string() + ": " +
                             std::strerror(errno));
  }
  return std::shared_ptr<StateFolder>(new StateFolder(folder.release(), dir, nullptr));
}

std::shared_ptr<StateFolder> StateFolder::subfolder(const std::string& name) const {
  const fs::path path = path_ / name;
  // An existing entry of any kind passes here; the open below decides whether it is a usable
  // folder.
  if (::mkdirat(descriptor_, name.c_str(), kNewFolderMode) != 0 && errno != EEXIST) {
    throw std::runtime_error("Cannot create the simulator state folder " + path.string() + ": " +
                             std::strerror(errno));
  }
  Descriptor folder(
      ::openat(descriptor_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.get() < 0) {
    // O_DIRECTORY finds a link to a folder to be no folder before O_NOFOLLOW finds it a link.
    int reason = errno;
    struct stat status {};
    // This stat does not follow the name, which tells a link to a folder apart from a plain file;
    // for a plain file the ENOTDIR from the open stands.
    if (::fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode))
      reason = ELOOP;
    throw std::runtime_error("Cannot open the simulator state folder " + path.string() + ": " +
                             reasonText(reason));
  }
  checkOwner(folder.get(), path);
  // This folder holds the lock; the subfolder keeps it open.
  return std::shared_ptr<StateFolder>(new StateFolder(folder.release(), path, shared_from_this()));
}

std::string StateFolder::failure(const std::string& what, const std::string& name,
                                 int reason) const {
  return what + " the simulator state " + (path_ / name).string() + ": " + reasonText(reason);
}

// A regular file only: O_NONBLOCK keeps a FIFO planted in its place from blocking the open.
int StateFolder::openFile(const std::string& name, int flags, int& reason) const {
  // O_NOFOLLOW makes a link fail with ELOOP; O_NONBLOCK changes nothing for reads and writes of a
  // regular file, the only kind that passes.
  Descriptor file(::openat(descriptor_, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // errno is saved at once, before fstat or a closing Descriptor can change it.
  reason = errno;
  if (file.get() < 0)
    return -1;
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) {
    reason = errno;
    return -1;
  }
  if (!S_ISREG(status.st_mode)) {
    // A folder keeps strerror's own text through EISDIR; every other type gets kNotRegularFile.
    reason = S_ISDIR(status.st_mode) ? EISDIR : kNotRegularFile;
    return -1;
  }
  return file.release();
}

bool StateFolder::read(const std::string& name, std::size_t maxBytes,
                       std::optional<std::vector<std::uint8_t>>& content,
                       std::string& error) const {
  int reason = 0;
  const Descriptor file(openFile(name, O_RDONLY, reason));
  // Only a missing file counts as absent; a link, a folder or an open error is refused.
  if (file.get() < 0 && reason == ENOENT) {
    content.reset();
    return true;
  }
  if (file.get() < 0) {
    error = failure("Cannot read", name, reason);
    return false;
  }
  // At most maxBytes are read, and a longer file is cut short without error: a 10-byte file read
  // with maxBytes 95 gives 10 bytes, so the content's size tells which case it was.
  std::vector<std::uint8_t> bytes(maxBytes);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      error = failure("Cannot read", name, errno);
      return false;
    }
    if (got == 0)
      break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  content = std::move(bytes);
  return true;
}

bool StateFolder::replace(const std::string& name, std::span<const std::uint8_t> bytes,
                          std::string& error) const {
  std::string temporary;
  Descriptor file(-1);
  for (int attempt = 0; attempt < kTemporaryNameAttempts && file.get() < 0; ++attempt) {
    // The name starts with a dot and carries the process id and the attempt number, e.g.
    // .params.bin.4242.0, so two processes do not collide, and a leftover from an earlier run only
    // moves the next attempt on.
    temporary = "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(attempt);
    // O_CREAT with O_EXCL fails on any existing name, a link included, so the file written is
    // always one made here.
    file.reset(::openat(descriptor_, temporary.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
    if (file.get() < 0 && errno != EEXIST)
      break;
  }
  if (file.get() < 0) {
    error = failure("Cannot write", name, errno);
    return false;
  }
  // The order matters: the data is written, the mode copied and the file synced before the rename,
  // so once the new name is visible its bytes and mode are already on disk.
  if (!writeAll(file.get(), bytes) || !keepMode(descriptor_, name, file.get()) ||
      ::fsync(file.get()) != 0 ||
      ::renameat(descriptor_, temporary.c_str(), descriptor_, name.c_str()) != 0) {
    // Removing the temporary file leaves the old file as it was.
    error = failure("Cannot write", name, errno);
    ::unlinkat(descriptor_, temporary.c_str(), 0);
    return false;
  }
  // The rename is on disk only once the folder is: without this a power cut could bring back the
  // old file. The file is in place already, so a failure here refuses nothing.
  ::fsync(descriptor_);
  return true;
}

bool StateFolder::writeAt(const std::string& name, std::size_t offset,
                          std::span<const std::uint8_t> bytes, std::string& error) const {
  int reason = 0;
  const Descriptor file(openFile(name, O_WRONLY, reason));
  if (file.get() < 0) {
    error = failure("Cannot write", name, reason);
    return false;
  }
  const ssize_t written =
      ::pwrite(file.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
  // A short pwrite is not resumed; it sets no errno, so it is reported as ENOSPC.
  if (written != static_cast<ssize_t>(bytes.size())) {
    error = failure("Cannot write", name, written < 0 ? errno : ENOSPC);
    return false;
  }
  return true;
}

bool StateFolder::exists(const std::string& name) const {
  struct stat status {};
  // True for a link or an entry of any other kind too, since nothing is opened or followed.
  return ::fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool StateFolder::remove(const std::string& name, std::string& error) const {
  // A missing file counts as removed, so removing twice succeeds; without AT_REMOVEDIR, a folder
  // of that name fails.
  if (::unlinkat(descriptor_, name.c_str(), 0) == 0 || errno == ENOENT)
    return true;
  error = failure("Cannot remove", name, errno);
  return false;
}

}  // namespace servotune::sim
