#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
  CLI::App app{"servotune-cli: configure programmable RC servos through the USB adapter"};
  CLI11_PARSE(app, argc, argv);
  return 0;
}
