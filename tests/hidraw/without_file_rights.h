#pragma once

// Runs work as a user without root's rights to files runs it, also when the tests run as root:
// on a thread of its own that gives up CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH. Capabilities
// belong to a thread, and one given up from the permitted set cannot be taken back, so the
// thread ends with the work.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace servotune::emulation {

inline void giveUpFileRights() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
  ::syscall(SYS_capget, &header, sets);
  for (const unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    const unsigned bit = 1u << (capability % 32);
    sets[capability / 32].effective &= ~bit;
    sets[capability / 32].permitted &= ~bit;
  }
  ::syscall(SYS_capset, &header, sets);
}

inline void runWithoutFileRights(const std::function<void()>& work) {
  std::thread worker([&work] {
    giveUpFileRights();
    work();
  });
  worker.join();
}

}  // namespace servotune::emulation
