#pragma once

// How the command line waits for hot-plug events: on the platform's descriptor of them.

namespace servotune::cli {

// Waits up to timeoutMs for the descriptor to become readable (-1: there is none, only the
// time passes); true when it did.
bool waitForReadable(int fd, int timeoutMs);

}  // namespace servotune::cli
