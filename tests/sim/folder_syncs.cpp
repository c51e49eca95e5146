/*
 * Stands in for fsync in the test program. While recording is on, each call checks whether the
 * descriptor is a directory; if so it stores the directory's path and entry names at that moment,
 * then passes the call on to the next fsync that dlsym finds. One mutex guards the recording flag
 * and the list, and recordedFolderSyncs returns a copy.
 */
#include "tests/sim/folder_syncs.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <filesystem>
#include <mutex>

namespace servotune::sim {
namespace {

std::mutex recordedLock;
bool recording = false;
std::vector<FolderSync> recorded;

void noteIfFolder(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISDIR(status.st_mode))
    return;
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor));
  FolderSync sync{folder.string(), {}};
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    sync.entries.insert(entry.path().filename().string());
  recorded.push_back(std::move(sync));
}

}  // namespace

void recordFolderSyncs() {
  const std::lock_guard lock(recordedLock);
  recording = true;
  recorded.clear();
}

std::vector<FolderSync> recordedFolderSyncs() {
  const std::lock_guard lock(recordedLock);
  return recorded;
}

}  // namespace servotune::sim

extern "C" int fsync(int descriptor) {
  using Fsync = int (*)(int);
  // Looked up once, on the first call.
  static const auto libraryFsync = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  {
    const std::lock_guard lock(servotune::sim::recordedLock);
    if (servotune::sim::recording)
      servotune::sim::noteIfFolder(descriptor);
  }
  return libraryFsync(descriptor);
}
