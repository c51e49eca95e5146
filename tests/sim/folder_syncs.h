#pragma once

// Records what each folder held when the code under test synced it. The test program's own
// fsync stands in for the C library's (and calls it), so that a test sees whether a rename was
// made durable: the folder is synced after the rename, not before it.

#include <set>
#include <string>
#include <vector>

namespace servotune::sim {

struct FolderSync {
  std::string folder;
  std::set<std::string> entries;
};

// Starts recording, forgetting what was recorded before.
void recordFolderSyncs();
// The folders synced since recordFolderSyncs(), in order.
std::vector<FolderSync> recordedFolderSyncs();

}  // namespace servotune::sim
