#include <iostream>

#include "cli/commands.h"
#include "core/adapter_session.h"
#include "core/printable_text.h"

namespace servotune::cli {

namespace {

// One line per adapter: its path, product name and, when it has one, serial number, separated
// by tabs. Nothing is claimed, so an adapter in use by another process is listed too.
int printAdapters(const GlobalOptions& options) {
  device::SystemClock clock;
  const auto adapters = core::listAdapters(options, clock);
  if (adapters.empty()) {
    std::cerr << "No servo programming adapter is connected.\n";
    return 1;
  }
  for (const device::DeviceListing& adapter : adapters) {
    std::cout << core::printableText(adapter.info.identity) << '\t'
              << core::printableText(adapter.productName);
    if (!adapter.info.serialNumber.empty())
      std::cout << '\t' << core::printableText(adapter.info.serialNumber);
    std::cout << '\n';
  }
  return 0;
}

}  // namespace

void addListCommand(CLI::App& app, GlobalOptions& options) {
  app.add_subcommand("list",
                     "Print each connected adapter: its device path, product name and serial "
                     "number (when it has one), separated by tabs")
      ->callback([&options] { endCommand(printAdapters(options)); });
}

}  // namespace servotune::cli
