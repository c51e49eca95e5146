#pragma once

// Which file a name the user gave stands for when we write it. A symbolic link at the end of the
// name is followed the way the kernel follows one with its symlink protection on: never when
// another user planted it in a shared folder (sticky and writable by all, such as /tmp), so that
// no one can make us overwrite a file of their choosing.

#include <filesystem>
#include <optional>
#include <string>

namespace servotune::fileio {

// The name with every symbolic link at its end followed, also one that points to nothing yet;
// the name itself when it is no link or does not exist. Nothing, with the reason in error, for
// a link that is not followed or a chain of links too long.
std::optional<std::filesystem::path> followedTarget(const std::filesystem::path& name,
                                                    std::string& error);

}  // namespace servotune::fileio
