#include <iostream>

#include "cli/commands.h"
#include "core/device_choice.h"
#include "core/printable_text.h"
#include "device/protocol.h"

namespace servotune::cli {

namespace {

// One line per adapter: its path, product name and, when it has one, serial number, separated
// by tabs. Nothing is claimed, so an adapter in use by another process is listed too.
int listAdapters(const GlobalOptions& options) {
  device::SystemClock clock;
  const core::Devices devices = core::chooseDevices(options, clock);
  const auto adapters =
      devices.controller->listDevices(device::kAdapterVendorId, device::kAdapterProductId);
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
      ->callback([&options] { endCommand(listAdapters(options)); });
}

}  // namespace servotune::cli
