/*
 * Checks that checkPackageHeader compares a package header with the servo's boot identity first
 * and its model second. Each case parses a one-line package and runs the check with a fixed
 * identity, servo name and family. The verdict and refusal text are compared, and a recording
 * callback shows whether the user was asked anything.
 */
#include "firmware/header_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/firmware/package_text.h"

namespace servotune::firmware {
namespace {

using device::ServoFamily;

// The four hex digits after '#' must read as these two bytes in this order, so a header starting
// 0FA5 is refused.
const EraseBytes kBootIdentity{0xA5, 0x0F};

// Acts as the user: each question the check asks is kept, and every one gets the same answer.
struct Asked {
  std::vector<std::string> questions;
  bool answer = false;
  HeaderCheck check(const std::string& header, const std::string& servoName, ServoFamily family) {
    // The header is the package's only line, so a header that fails to parse fails here rather
    // than inside the check.
    const PackageParse parse = parsePackage(packageLines({header}));
    EXPECT_TRUE(parse.package) << header;
    return checkPackageHeader(*parse.package, kBootIdentity, servoName, family,
                              [this](const std::string& question) {
                                questions.push_back(question);
                                return answer;
                              });
  }
};

TEST(HeaderCheck, ComparesBootIdentityThenModelWithoutCaseOrSpaces) {
  const struct {
    std::string header;
    std::string servoName;
    ServoFamily family;
    bool accepted;
    std::string refusal;
  } cases[] = {
      {"#a50FST-3015", "ST-3015 ", ServoFamily::Type3, true, ""},
      {"#A50Fst -3015", "S T-3015", ServoFamily::Type3, true, ""},
      {"XA50FST-3015", "ST-3015", ServoFamily::Type3, false, ""},
      {"#A50EST-3015", "ST-3015", ServoFamily::Type3, false, "Error 1030:Firmware is incorrect."},
      {"#0FA5ST-3015", "ST-3015", ServoFamily::Type3, false, "Error 1030:Firmware is incorrect."},
      {"#A50FST-4020", "ST-3015", ServoFamily::Type3, false, "Error 1031:Firmware is incorrect."},
      {"#A50FST-3015", "", ServoFamily::Type3, false, "Error 1031:Firmware is incorrect."},
      {"#A50F", "", ServoFamily::Type4, true, ""},
      {"#A50FST-3015", "ST-3015", ServoFamily::None, true, ""},
      {"#A50FST-30", "ST-3015", ServoFamily::None, false, "Error 1031:Firmware is incorrect."},
  };
  // A header without its leading '#' is refused with an empty refusal text. An empty servo name on
  // a Type3 servo gets 1031, while Type4 passes with an empty tag and name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header + " / " + c.servoName);
    Asked asked;
    const HeaderCheck check = asked.check(c.header, c.servoName, c.family);
    EXPECT_EQ(check.accepted, c.accepted);
    EXPECT_EQ(check.refusal, c.refusal);
    EXPECT_TRUE(asked.questions.empty());
  }
}

TEST(HeaderCheck, AsksWhenTheModelIsUnknownAndTheAnswerDecides) {
  // Under family None, an empty, short or blank-padded name leads to the question, and a yes
  // accepts.
  for (const std::string name : {"", "X", " X "}) {
    Asked asked;
    asked.answer = true;
    EXPECT_TRUE(asked.check("#A50FST 3015", name, ServoFamily::None).accepted);
    ASSERT_EQ(asked.questions.size(), 1u);
    // The question names the tag with its space removed, so "ST 3015" becomes ST3015.
    EXPECT_EQ(asked.questions[0],
              "Unable to determine the current module model.The firmware you currently select "
              "is suitable for module [ ST3015 ].If you select an inappropriate firmware to "
              "update to the current module, it may cause damage.Please select YES to update, "
              "else please choose No.");
  }
  // The default answer of no ends the update with 1032.
  Asked declined;
  const HeaderCheck check = declined.check("#A50FST-3015", "", ServoFamily::None);
  EXPECT_FALSE(check.accepted);
  EXPECT_EQ(check.refusal, "Error 1032:Firmware upgrade is terminated.");
}

}  // namespace
}  // namespace servotune::firmware
