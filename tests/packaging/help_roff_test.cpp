/*
 * Checks the conversion of CLI11 help text into man-page roff. roffText escapes a single string.
 * commandSection turns a whole command's help into an .SS subsection: the usage line without the
 * program name becomes the title, positionals and options become tagged paragraphs, and closing
 * text goes after a plain paragraph break.
 */
#include "packaging/man/help_roff.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace servotune::packaging {
namespace {

// A dash becomes \-, a backslash becomes \e, and a dot or apostrophe at the start of a line gets a
// leading \& so roff does not read it as a request. A dot at the end is left alone.
TEST(RoffText, EscapesWhatRoffWouldReadAsMarkup) {
  const struct {
    const char* text;
    const char* roff;
  } cases[] = {
      {"plain words", "plain words"}, {"--sim-state DIR", "\\-\\-sim\\-state DIR"},
      {"C:\\servo", "C:\\eservo"},    {".svc files", "\\&.svc files"},
      {"'quoted'", "\\&'quoted'"},    {"ends with a dot.", "ends with a dot."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(roffText(c.text), c.roff) << c.text;
}

// A command's help as CLI11 prints it: positionals, options whose name and type reach the
// description column, a description carried over two lines, and a closing sentence.
constexpr const char* kProduceHelp =
    "Write a parameter file to one servo after another\n"
    "Usage: servotune-cli produce [OPTIONS] PROFILE\n"
    "\n"
    "Positionals:\n"
    "  PROFILE TEXT REQUIRED       Parameter file to write (*.svo)\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n"
    "  --family TEXT:{type3,type4,legacy} REQUIRED\n"
    "                              Servo family the profile belongs to\n"
    "  -v,--verify                 Read each servo back\n"
    "                              and compare it\n"
    "  --dry-run Excludes: --verify\n"
    "\n"
    "Each unit prints one line.\n";

// The expected output drops the --help entry and the "Usage: servotune-cli " prefix. Positional
// names are italic and option names bold, and both names of -v,--verify are bold, joined by ", ".
// An option line that reaches the description column puts its description on the next line, and a
// description over two lines keeps both. Dashes after Excludes: are escaped but not bold.
TEST(CommandSection, TurnsACommandsHelpIntoASubsection) {
  EXPECT_EQ(commandSection(kProduceHelp, "servotune-cli"),
            ".SS \"produce [OPTIONS] PROFILE\"\n"
            "Write a parameter file to one servo after another\n"
            ".PP\n"
            "Positionals:\n"
            ".TP\n"
            "\\fIPROFILE\\fR TEXT REQUIRED\n"
            "Parameter file to write (*.svo)\n"
            ".PP\n"
            "Options:\n"
            ".TP\n"
            "\\fB\\-\\-family\\fR TEXT:{type3,type4,legacy} REQUIRED\n"
            "Servo family the profile belongs to\n"
            ".TP\n"
            "\\fB\\-v\\fR, \\fB\\-\\-verify\\fR\n"
            "Read each servo back\n"
            "and compare it\n"
            ".TP\n"
            "\\fB\\-\\-dry\\-run\\fR Excludes: \\-\\-verify\n"
            ".PP\n"
            "Each unit prints one line.\n");
}

// The indented table after the options is wrapped in .nf/.fi so its columns keep their spacing,
// and the minus signs in its ranges are escaped. The Options heading is left out because --help
// was the only option.
TEST(CommandSection, ShowsATableInTheClosingTextAsItStands) {
  const std::string roff = commandSection(
      "Change values of a parameter file\n"
      "Usage: servotune-cli set [OPTIONS] FILE\n"
      "\n"
      "Options:\n"
      "  -h,--help                   Print this help message and exit\n"
      "\n"
      "Keys and the values they take, by family:\n"
      "  KEY                   type3         legacy\n"
      "  neutral               -127..127     -14..14\n",
      "servotune-cli");
  EXPECT_EQ(roff,
            ".SS \"set [OPTIONS] FILE\"\n"
            "Change values of a parameter file\n"
            ".PP\n"
            "Keys and the values they take, by family:\n"
            ".PP\n"
            ".nf\n"
            "  KEY                   type3         legacy\n"
            "  neutral               \\-127..127     \\-14..14\n"
            ".fi\n")
      << "the table is no list of options, and a command with only --help shows no Options";
}

// Text that has no Usage line, such as an error message, gets no subsection but an exception.
TEST(CommandSection, RefusesTextWithoutAUsageLine) {
  EXPECT_THROW(commandSection("servotune-cli: unknown command\n", "servotune-cli"),
               std::runtime_error);
}

}  // namespace
}  // namespace servotune::packaging
