#pragma once

// Turns a command's --help, as CLI11 prints it, into roff for a man page, so that the pages
// say exactly what the programs say.

#include <string>
#include <string_view>

namespace servotune::packaging {

// Text as roff shows it literally: backslashes and dashes escaped, a leading dot or quote
// kept from being read as a request.
std::string roffText(std::string_view text);

// One subsection for the command whose help this is: titled with its usage (the part after
// `program`), then its description, its positionals and options as tagged paragraphs and its
// closing text. The -h,--help that every command takes is left out.
std::string commandSection(std::string_view help, std::string_view program);

}  // namespace servotune::packaging
