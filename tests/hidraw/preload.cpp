#include "tests/hidraw/preload.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __asan_init();
#endif

namespace servotune::emulation {

namespace {

constexpr const char* kPreloadLibrary = "libumockdev-preload.so.0";
// Set before starting again, so that a preload that does not load ends in a message, not a loop.
constexpr const char* kRestartedVariable = "SERVOTUNE_PRELOAD_RESTARTED";

std::string sanitizerRuntime() {
#if defined(__SANITIZE_ADDRESS__)
  Dl_info runtime{};
  if (::dladdr(reinterpret_cast<void*>(&__asan_init), &runtime) != 0 &&
      runtime.dli_fname != nullptr)
    return runtime.dli_fname;
#endif
  return {};
}

bool preloadActive() {
  void* loaded = ::dlopen(kPreloadLibrary, RTLD_LAZY | RTLD_NOLOAD);
  if (loaded != nullptr)
    ::dlclose(loaded);
  return loaded != nullptr;
}

// LD_PRELOAD for a program under the preload, in front of what LD_PRELOAD holds now. In a build
// with AddressSanitizer its runtime stays first, as it must; the preload comes next.
std::string preloadValue() {
  const char* existing = std::getenv("LD_PRELOAD");
  if (existing != nullptr && std::strstr(existing, kPreloadLibrary) != nullptr)
    return existing;
  std::string value = sanitizerRuntime();
  if (!value.empty())
    value += ':';
  value += kPreloadLibrary;
  if (existing != nullptr && *existing != '\0')
    value += std::string(":") + existing;
  return value;
}

}  // namespace

void runUnderPreload(char** argv) {
  if (preloadActive()) {
    ::unsetenv(kRestartedVariable);
    return;
  }
  if (std::getenv(kRestartedVariable) != nullptr) {
    std::cerr << argv[0] << ": umockdev's " << kPreloadLibrary
              << " does not load; install umockdev (scripts/bootstrap.sh does).\n";
    std::exit(EXIT_FAILURE);
  }
  ::setenv(kRestartedVariable, "1", 1);
  ::setenv("LD_PRELOAD", preloadValue().c_str(), 1);
  ::execv("/proc/self/exe", argv);
  std::cerr << argv[0] << ": cannot start again under umockdev's preload: " << std::strerror(errno)
            << '\n';
  std::exit(EXIT_FAILURE);
}

}  // namespace servotune::emulation
