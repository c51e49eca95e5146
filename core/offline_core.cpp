/*
 * Starts a Core over a controller that finds nothing, then sets the family after start.
 */
#include "core/offline_core.h"

namespace servotune::core {

OfflineCore::OfflineCore(device::ServoFamily family, form::Host& host)
    : core_(devices_, clock_, host) {
  core_.start();
  core_.state.family = family;
}

}  // namespace servotune::core
