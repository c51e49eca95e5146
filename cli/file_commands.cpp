// show and set: the parameters of a file, without a device.

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/editor_values.h"
#include "cli/file_session.h"
#include "core/core.h"
#include "core/key_table.h"

namespace servotune::cli {

namespace {

// Exit status for a file that cannot be opened or saved.
constexpr int kFailed = 1;
// Exit status for a setting the core refuses.
constexpr int kUsage = 2;

// Shared by show and set; settings and output are used by set only.
struct FileOptions {
  std::string file;
  std::string family;
  bool json = false;
  std::vector<std::string> settings;
  std::string output;
};

int runShow(const FileOptions& show) {
  // An unknown family name leaves no family current, but the --family check only lets known names
  // through.
  FileSession session(show.family);
  if (!session.open(show.file))
    return kFailed;
  const core::Core& core = session.core();
  printValues(editorValues(core.editor, core.state.family), show.json);
  return 0;
}

// One KEY=VALUE as given, kept so that the saved file can be checked against it afterwards.
struct Asked {
  std::string key;
  std::string text;              // the value as given
  params::ParameterValue shown;  // the value the editor showed right after it
};

// Returns a pointer into values, or nullptr when the key is absent; the pointer is valid only
// while that vector lives.
const params::ParameterValue* valueOf(const std::vector<params::NamedValue>& values,
                                      const std::string& key) {
  const auto found =
      std::find_if(values.begin(), values.end(),
                   [&key](const params::NamedValue& value) { return value.key == key; });
  return found == values.end() ? nullptr : &found->value;
}

// Where the file does not hold a value as it was asked for (rounded to what the servo stores,
// or changed by a later setting's rule), says what it holds.
void printStoredValues(const core::Core& saved, const std::vector<Asked>& asked) {
  // Values are read back from the working block after the save, so they reflect what the file
  // holds.
  const auto stored = core::blockValues(saved.state.family, saved.state.workingBlock);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const Asked& setting = asked[i];
    // Only a key's last setting is checked, because earlier ones are overwritten. With "travel=100
    // travel=120" only travel=120 is compared.
    const bool setAgainLater =
        std::any_of(asked.begin() + static_cast<std::ptrdiff_t>(i) + 1, asked.end(),
                    [&](const Asked& later) { return later.key == setting.key; });
    const params::ParameterValue* value = valueOf(stored, setting.key);
    if (!setAgainLater && value != nullptr && *value != setting.shown) {
      std::cout << setting.key << "=" << setting.text << " is stored as " << valueText(*value)
                << '\n';
    }
  }
}

// A setting's rule may change other keys (FUTABA SR halves the travel): each is told.
void printRuleChanges(const std::string& setting, const std::string& key,
                      const std::vector<params::NamedValue>& before,
                      const std::vector<params::NamedValue>& after) {
  // Before and after are compared by position. The set key itself is skipped, since only the other
  // keys the rule touched are reported.
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i].key != key && before[i].value != after[i].value) {
      std::cerr << setting << " also changed " << after[i].key << ": " << valueText(before[i].value)
                << " -> " << valueText(after[i].value) << '\n';
    }
  }
}

int runSet(const FileOptions& set) {
  FileSession session(set.family);
  if (!session.open(set.file))
    return kFailed;
  core::Core& core = session.core();
  std::vector<Asked> asked;
  for (const std::string& setting : set.settings) {
    // Values before the setting, so that printRuleChanges can see what its rule changed.
    const auto before = core.parameterValues();
    const std::string refused = core.applySetting(setting);
    if (!refused.empty()) {
      std::cerr << refused << "; nothing was written.\n";
      // The first refused setting stops the command before anything is saved.
      return kUsage;
    }
    // The key is the text before the first '=', and the value is the text after it.
    const std::string key = setting.substr(0, setting.find('='));
    const auto after = core.parameterValues();
    printRuleChanges(setting, key, before, after);
    // shown is the editor's value right after this setting, before any later setting's rule can
    // alter it.
    asked.push_back({key, setting.substr(key.size() + 1), *valueOf(after, key)});
  }
  // Without -o the file is saved over itself.
  const std::string& output = set.output.empty() ? set.file : set.output;
  if (!saveParameters(core, output))
    return kFailed;
  // Runs only after a successful save, comparing what was asked against what the file now stores.
  printStoredValues(core, asked);
  return 0;
}

// The table's column order.
constexpr device::ServoFamily kFileFamilies[] = {
    device::ServoFamily::Type3, device::ServoFamily::Legacy, device::ServoFamily::Type4};

// One line of cells, each but the last padded to its column's width.
std::string tableRow(const std::vector<std::string>& cells) {
  // Column widths in characters, for the key column and for each family's column.
  constexpr std::size_t kKeyWidth = 22;
  constexpr std::size_t kValueWidth = 14;
  std::string row = "  ";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    row += cells[i];
    const std::size_t width = i == 0 ? kKeyWidth : kValueWidth;
    // The last cell is not padded. A cell as wide as its column, or wider, still gets one space:
    // "travel" (6 characters) gets 16 spaces to reach 22.
    if (i + 1 < cells.size())
      row.append(width > cells[i].size() ? width - cells[i].size() : 1, ' ');
  }
  return row + '\n';
}

// The keys of every family with their ranges, one row per key, one column per family.
std::string keyTable() {
  // Keys are collected in first-seen order across the families. A family without a key shows "-"
  // in that key's row.
  std::vector<std::string> keys;
  std::vector<std::vector<params::KeyRange>> columns;
  std::vector<std::string> header = {"KEY"};
  for (const device::ServoFamily family : kFileFamilies) {
    columns.push_back(core::keyRanges(family));
    header.emplace_back(device::familyName(family));
    for (const params::KeyRange& range : columns.back()) {
      if (std::find(keys.begin(), keys.end(), range.key) == keys.end())
        keys.push_back(range.key);
    }
  }
  std::string table = "Keys and the values they take, by family:\n" + tableRow(header);
  for (const std::string& key : keys) {
    std::vector<std::string> cells = {key};
    for (const std::vector<params::KeyRange>& column : columns) {
      const auto found =
          std::find_if(column.begin(), column.end(),
                       [&key](const params::KeyRange& range) { return range.key == key; });
      // found->values is the text of what the key takes in this family.
      cells.push_back(found == column.end() ? "-" : found->values);
    }
    table += tableRow(cells);
  }
  return table;
}

void addFileOptions(CLI::App& command, FileOptions& options) {
  // Positional and required; the description gives the two file sizes.
  command.add_option("FILE", options.file, "Parameter file (95 bytes, or 22 for legacy)")
      ->required();
  // IsMember limits the name to the three families that files exist for.
  command.add_option("--family", options.family, "Servo family the file belongs to")
      ->required()
      ->check(CLI::IsMember({"type3", "type4", "legacy"}));
}

}  // namespace

void addFileCommands(CLI::App& app) {
  // The shared_ptr keeps the options alive for the callback after this function returns; the
  // parser fills them before the callback runs.
  auto show = std::make_shared<FileOptions>();
  CLI::App* showCommand =
      app.add_subcommand("show", "Print the parameters of a file, without a device");
  addFileOptions(*showCommand, *show);
  showCommand->add_flag("--json", show->json, "Print the values as one JSON object");
  showCommand->callback([show] { endCommand(runShow(*show)); });

  auto set = std::make_shared<FileOptions>();
  CLI::App* setCommand = app.add_subcommand(
      "set", "Change values of a parameter file (KEY=VALUE, applied in order), without a device");
  addFileOptions(*setCommand, *set);
  setCommand->add_option("SETTINGS", set->settings, "KEY=VALUE pairs")->required();
  setCommand->add_option("-o,--output", set->output, "Save here instead of over FILE");
  // The footer is given the function itself, so the table is built only when help is printed.
  setCommand->footer(keyTable);
  setCommand->callback([set] { endCommand(runSet(*set)); });
}

}  // namespace servotune::cli
