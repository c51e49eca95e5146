/*
 * Turns CLI11's help text for one command into a roff subsection for a man page. commandSection
 * finds the "Usage: " line, makes the rest of it, less the program name, the .SS title, and copies
 * the lines above it. It splits what follows into blank-line-separated blocks. A block under a
 * heading ending in ':' whose lines all read as items or continuations becomes a .TP list, with
 * option names bold and the help option dropped. Any other block becomes prose, with indented
 * lines kept unfilled. roffText escapes every piece of text that reaches the output.
 */
#include "packaging/man/help_roff.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace servotune::packaging {

namespace {

// CLI11 starts an option's description in this column, or on the next line when the option's
// name and type reach it.
constexpr std::size_t kDescriptionColumn = 30;
constexpr std::string_view kUsage = "Usage: ";
constexpr std::string_view kHelpOption = "-h,--help";

// All-space or empty text gives an empty view, which blocksOf treats as a blank line.
std::string_view withoutTrailingSpace(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// A final newline adds no empty line, because the loop stops once the text is used up: "a\n\nb"
// gives "a", "", "b".
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(withoutTrailingSpace(text.substr(0, end)));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

// Runs of lines that blank lines separate.
std::vector<std::vector<std::string_view>> blocksOf(const std::vector<std::string_view>& lines) {
  // Starts with one open block; a run of blank lines opens only one new block, and an empty block
  // left at the end is dropped.
  std::vector<std::vector<std::string_view>> blocks(1);
  for (std::string_view line : lines) {
    if (!line.empty())
      blocks.back().push_back(line);
    else if (!blocks.back().empty())
      blocks.emplace_back();
  }
  if (blocks.back().empty())
    blocks.pop_back();
  return blocks;
}

bool indented(std::string_view line) {
  return !line.empty() && line.front() == ' ';
}

// A continuation has exactly 30 spaces before its text and extends the description of the item
// above it.
bool isContinuation(std::string_view line) {
  return line.size() > kDescriptionColumn && line.find_first_not_of(' ') == kDescriptionColumn;
}

struct Item {
  std::string_view spec;  // names, then type and constraints, single-spaced
  std::vector<std::string_view> description;
};

// An item's first line: two spaces, its name and type, and its description from the column.
// A table in a command's closing text has wider gaps and is no item.
std::optional<Item> itemStart(std::string_view line) {
  if (line.size() < 3 || line.substr(0, 2) != "  " || line[2] == ' ')
    return std::nullopt;
  // With no description at the column, the whole rest of the line is the spec, as for a name so
  // long that CLI11 moved its description to the next line.
  Item item{line.substr(2), {}};
  // The column must follow a space and start text: "  -o,--output TEXT" padded to column 30 and
  // then a description gives the spec "-o,--output TEXT".
  if (line.size() > kDescriptionColumn && line[kDescriptionColumn - 1] == ' ' &&
      line[kDescriptionColumn] != ' ') {
    item.spec = withoutTrailingSpace(line.substr(2, kDescriptionColumn - 2));
    item.description.push_back(line.substr(kDescriptionColumn));
  }
  // A double space inside the spec means the wider gaps of a table, so the line is no item.
  if (item.spec.find("  ") != std::string_view::npos)
    return std::nullopt;
  return item;
}

// The items under a heading such as "Options:", or nothing when the block is other text.
std::optional<std::vector<Item>> itemsOf(const std::vector<std::string_view>& block) {
  // A heading is unindented, ends in ':' and has at least one line under it.
  if (block.size() < 2 || indented(block.front()) || block.front().back() != ':')
    return std::nullopt;
  std::vector<Item> items;
  for (std::size_t i = 1; i < block.size(); ++i) {
    // A continuation line before any item fails itemStart, because its third character is a space,
    // so the whole block is refused.
    if (isContinuation(block[i]) && !items.empty()) {
      items.back().description.push_back(block[i].substr(kDescriptionColumn));
    } else if (std::optional<Item> item = itemStart(block[i])) {
      items.push_back(*item);
    } else {
      return std::nullopt;
    }
  }
  return items;
}

// "-o,--output TEXT" with each name in bold, "FILE TEXT REQUIRED" with the name in italics.
std::string specRoff(std::string_view spec) {
  const std::size_t space = spec.find(' ');
  std::string_view names = spec.substr(0, space);
  std::string roff;
  // Names starting with '-' are options, and each comma-separated name is bolded; otherwise the
  // name is positional and set in italics.
  if (names.front() == '-') {
    while (!names.empty()) {
      const std::size_t comma = names.find(',');
      roff += (roff.empty() ? "\\fB" : ", \\fB") + roffText(names.substr(0, comma)) + "\\fR";
      names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
  } else {
    roff = "\\fI" + roffText(names) + "\\fR";
  }
  if (space != std::string_view::npos)
    roff += " " + roffText(spec.substr(space + 1));
  return roff;
}

std::string itemsRoff(std::string_view heading, const std::vector<Item>& items) {
  std::string roff;
  for (const Item& item : items) {
    // The help option is left out; when it is a heading's only item, the roff stays empty and the
    // .PP heading is skipped too.
    if (item.spec == kHelpOption)
      continue;
    roff += ".TP\n" + specRoff(item.spec) + "\n";
    for (std::string_view line : item.description)
      roff += roffText(line) + "\n";
  }
  return roff.empty() ? roff : ".PP\n" + roffText(heading) + "\n" + roff;
}

// Prose is filled; indented lines (a table, an example) are shown as they stand.
std::string textRoff(const std::vector<std::string_view>& block) {
  std::string roff;
  bool shownAsIs = false;
  for (std::size_t i = 0; i < block.size(); ++i) {
    // A new paragraph starts at the first line and wherever the indentation changes; each unfilled
    // run is closed with .fi before prose follows and at the end.
    if (i == 0 || indented(block[i]) != shownAsIs) {
      if (shownAsIs)
        roff += ".fi\n";
      shownAsIs = indented(block[i]);
      roff += shownAsIs ? ".PP\n.nf\n" : ".PP\n";
    }
    roff += roffText(block[i]) + "\n";
  }
  return shownAsIs ? roff + ".fi\n" : roff;
}

std::string sectionTitle(std::string_view title) {
  std::string quoted;
  // Double quotes become \(dq so they cannot end the quoted .SS argument early.
  for (char c : roffText(title))
    quoted += c == '"' ? std::string("\\(dq") : std::string(1, c);
  return ".SS \"" + quoted + "\"\n";
}

}  // namespace

std::string roffText(std::string_view text) {
  std::string roff;
  // A line starting with '.' or '\'' would be read as a roff request, so \& goes before it.
  if (!text.empty() && (text.front() == '.' || text.front() == '\''))
    roff = "\\&";
  for (char c : text) {
    // Backslash becomes \e and hyphen \- so that roff prints them as they stand.
    if (c == '\\')
      roff += "\\e";
    else if (c == '-')
      roff += "\\-";
    else
      roff += c;
  }
  return roff;
}

std::string commandSection(std::string_view help, std::string_view program) {
  const std::vector<std::string_view> lines = linesOf(help);
  std::size_t usage = 0;
  // Finds the first line that starts with "Usage: "; a help text without one is an error.
  while (usage < lines.size() && lines[usage].substr(0, kUsage.size()) != kUsage)
    ++usage;
  if (usage == lines.size())
    throw std::runtime_error("the help has no usage line");

  std::string_view title = lines[usage].substr(kUsage.size());
  // Strips the program name and the character after it, so "Usage: tool read [OPTIONS]" with
  // program "tool" gives the title "read [OPTIONS]".
  if (title.substr(0, program.size()) == program && title.size() > program.size())
    title = title.substr(program.size() + 1);
  std::string roff = sectionTitle(title);
  for (std::size_t i = 0; i < usage; ++i)
    roff += roffText(lines[i]) + "\n";

  // The blocks after the usage line are judged one by one; a heading block that fails as an item
  // list is written as prose.
  const std::vector<std::string_view> rest(lines.begin() + usage + 1, lines.end());
  for (const std::vector<std::string_view>& block : blocksOf(rest)) {
    if (std::optional<std::vector<Item>> items = itemsOf(block))
      roff += itemsRoff(block.front(), *items);
    else
      roff += textRoff(block);
  }
  return roff;
}

}  // namespace servotune::packaging
