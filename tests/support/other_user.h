#pragma once

// Another user, for the tests where ownership matters: the suite runs as root, here and in CI,
// and acts as nobody through setpriv.

#include <sys/types.h>

#include <string>
#include <vector>

namespace servotune::testing {

constexpr uid_t kNobody = 65534;
constexpr uid_t kDaemon = 1;
constexpr const char* kSetpriv = "/usr/bin/setpriv";

// The arguments that make setpriv run program as nobody, with no supplementary groups.
inline std::vector<std::string> asNobody(const std::string& program) {
  return {"--reuid=nobody", "--regid=nogroup", "--clear-groups", program};
}

}  // namespace servotune::testing
