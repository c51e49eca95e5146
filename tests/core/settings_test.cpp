/*
 * Tests how hex keys are read. parseKey takes exactly thirty-two hex digits in either case and
 * otherwise throws a SettingsError whose text names the variable. fromEnvironment keeps the
 * built-in keys when a variable is unset, but throws when it is set to an empty value.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/environment.h"

namespace servotune::core {
namespace {

TEST(Settings, KeyIsThirtyTwoHexDigitsInEitherCase) {
  const CipherKey key = parseKey("SERVOTUNE_IMAGE_KEY", "00112233445566778899aabbCCDDEEFF");
  EXPECT_EQ(key, (CipherKey{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB,
                            0xCC, 0xDD, 0xEE, 0xFF}));
}

TEST(Settings, MalformedKeyIsAnErrorNamingTheVariable) {
  // The rows are empty, too short, two digits too many, one non-hex digit, and a leading space in
  // place of a digit.
  for (const char* text :
       {"", "0011", "00112233445566778899aabbccddeeff00", "00112233445566778899aabbccddeefg",
        " 0112233445566778899aabbccddeeff"}) {
    SCOPED_TRACE(text);
    try {
      parseKey("SERVOTUNE_PACKAGE_KEY", text);
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& error) {
      EXPECT_NE(std::string(error.what()).find("SERVOTUNE_PACKAGE_KEY"), std::string::npos);
    }
  }
}

// An empty value usually comes from an unset shell variable: it must not pass as "no key".
TEST(Settings, AnEmptyKeyIsMalformedAndAnUnsetOneTheBuiltInKey) {
  for (const char* variable : {"SERVOTUNE_IMAGE_KEY", "SERVOTUNE_PACKAGE_KEY"}) {
    SCOPED_TRACE(variable);
    {
      // The scoped variable restores the previous state when the block ends, so the empty case
      // below starts from the same point.
      const testing::ScopedVariable unset(variable, std::nullopt);
      EXPECT_EQ(Settings::fromEnvironment().imageKey, Settings{}.imageKey);
      EXPECT_EQ(Settings::fromEnvironment().packageKey, Settings{}.packageKey);
    }
    const testing::ScopedVariable empty(variable, "");
    try {
      Settings::fromEnvironment();
      ADD_FAILURE() << "accepted";
    } catch (const SettingsError& error) {
      // An rfind at position 0 checks that the message begins with the variable's name followed by
      // " is empty".
      EXPECT_EQ(std::string(error.what()).rfind(std::string(variable) + " is empty", 0), 0u)
          << error.what();
    }
  }
}

}  // namespace
}  // namespace servotune::core
