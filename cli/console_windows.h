#pragma once

// What the command line's Windows files share: the console and UTF-16 text.

#include <string>
#include <string_view>

namespace servotune::cli {

// Whether the C runtime's descriptor (0, 1 or 2) is a console.
bool isConsole(int descriptor);

// Makes a console that standard output or stderr writes to show UTF-8, until
// restoreConsole(), which an ending program calls however it ends.
void useUtf8Console();
void restoreConsole();

std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

}  // namespace servotune::cli
