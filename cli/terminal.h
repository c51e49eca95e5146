#pragma once

// What the command line asks of the terminal and the standard streams.

#include <ostream>
#include <string>

namespace servotune::cli {

// Makes the standard streams write UTF-8 text with the lines ended as on Linux, on a console
// too. Call before anything is printed.
void prepareStandardStreams();

// Whether the stream (std::cout or std::cerr) writes to a terminal.
bool writesToTerminal(const std::ostream& stream);
// Whether standard input reads from one.
bool readsFromTerminal();

// Writes on the terminal itself, not on a standard output that may be redirected to a file,
// where the user would never see it; on stderr where there is no terminal.
void tellTheTerminal(const std::string& text);

// Puts the question to the user on the terminal; true for a yes. Ctrl-C answers No.
bool askOnTheTerminal(const std::string& question);

// Standard output can no longer be written, or its reader has closed its end of the pipe.
bool outputReaderGone();

}  // namespace servotune::cli
