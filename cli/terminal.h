#pragma once

// What the command line asks of the terminal and the standard streams.

#include <ostream>
#include <string>

namespace servotune::cli {

// Whether the stream (std::cout or std::cerr) writes to a terminal.
bool writesToTerminal(const std::ostream& stream);
// Whether standard input reads from one.
bool readsFromTerminal();

// Puts the question to the user on the terminal itself, not on a standard output that may be
// redirected to a file, where the user would never see what the program waits for; true for a
// yes. Ctrl-C answers No.
bool askOnTheTerminal(const std::string& question);

// Standard output can no longer be written, or its reader has closed its end of the pipe.
bool outputReaderGone();

}  // namespace servotune::cli
