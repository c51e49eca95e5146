#pragma once

// A file-size limit (ulimit -f) kills a process with SIGXFSZ, leaving its temporary file behind.
// With the signal ignored the write fails with EFBIG instead, and is reported like a full disk.

namespace servotune::fileio {

void reportFileSizeLimitAsWriteError();

}  // namespace servotune::fileio
