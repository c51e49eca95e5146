// What an operation hands back: the lines it logged, and the number its failure line gives.

#include "form/outcome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servotune::form {
namespace {

using Lines = std::vector<std::string>;

TEST(LogRecording, KeepsWhatTheLogTookWhileItLivedAlsoWhenNested) {
  Memo log("log");
  log.append("before");
  Lines outer;
  Lines inner;
  {
    // A Recording collects lines appended or replaced while it lives, and it gives them back
    // through lines().
    const Memo::Recording operation(log);
    log.replaceLast("replaced before");  // the operation made this line what it is
    log.append("a");
    {
      const Memo::Recording read(log);
      log.append("b");
      log.replaceLast("c");
      // The nested recording sees only "c", because "b" was replaced within its own lifetime.
      inner = read.lines();
    }
    log.append("d");
    // The outer recording also holds the inner one's "c", so nesting hides nothing from an
    // enclosing recording.
    outer = operation.lines();
  }
  log.append("after");
  EXPECT_EQ(inner, (Lines{"c"}));
  EXPECT_EQ(outer, (Lines{"replaced before", "a", "c", "d"}));
  EXPECT_EQ(log.lines(), (Lines{"replaced before", "a", "c", "d", "after"}));
}

TEST(Failure, TakesTheNumberItsLineGives) {
  const struct {
    const char* line;
    const char* number;
  } cases[] = {
      {"Error 01:Please check connect of module!", "01"},
      {"Error 506:Can't write parameter!", "506"},
      {"Error 1034:Firmware file is damaged (line 2).", "1034"},
      {"Error Update-02 Write error.", "Update-02"},
      {"Error :Please check connect of module!", ""},
      {"Error! Can't set default!", ""},
      {"Error Update,please check connect.", ""},
      {"Incorrect config file,please check it.", ""},
      {"Boot Version:ERROR!", ""},
  };
  // The cases cover a number ended by a colon and a code ended by a space. They also cover lines
  // with an empty field, with "Error!", with a word ended by a comma, or with no "Error " prefix
  // at all, and each of these gives an empty number. The text is the whole line in every case.
  for (const auto& c : cases) {
    const Failure failure = Failure::logged(c.line);
    EXPECT_EQ(failure.number, c.number) << c.line;
    EXPECT_EQ(failure.text, c.line);
  }
}

TEST(Failure, IsLoggedByTheOperationThatEndsWithIt) {
  Memo log("log");
  // failWith appends the line to the log and also returns a Failed outcome that carries the parsed
  // failure.
  const Outcome outcome = failWith(log, "Error 03:Can't read parameter!");
  EXPECT_EQ(outcome.ending, Ending::Failed);
  EXPECT_EQ(outcome.failure, (Failure{"03", "Error 03:Can't read parameter!"}));
  EXPECT_EQ(log.lines(), (Lines{"Error 03:Can't read parameter!"}));
}

}  // namespace
}  // namespace servotune::form
