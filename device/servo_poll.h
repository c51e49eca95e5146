#pragma once

// The 300 ms poll: asks the adapter which servo it holds, follows the family and the page,
// and on a plug-in edge reads the servo's information and parameter block.

#include <cstdint>
#include <functional>

#include "device/clock.h"
#include "device/program_state.h"
#include "device/protocol.h"
#include "device/transport.h"
#include "form/main_form.h"

namespace servotune::device {

// Hands a block just read to the family's decoder, which fills the editor.
struct BlockDecoders {
  std::function<void(const std::uint8_t* block)> type3;
  std::function<void(const std::uint8_t* block)> type4;
  std::function<void(const std::uint8_t* block)> legacy;
};

class ServoPoll {
 public:
  ServoPoll(ProgramState& state, Transport& transport, Clock& clock, form::MainForm& form)
      : state_(state), transport_(transport), clock_(clock), form_(form) {}

  void pollTick();
  void recordProductionDate(const std::uint8_t* block);
  // Name and manufacture date of a type-3 or type-4 parameter block, into the page's labels.
  void showNameAndDate(const std::uint8_t* block, const form::InformationLabels& labels);

  BlockDecoders decoders;

 private:
  std::uint8_t chooseProbe();
  void decide(const Report& reply);
  void plugInEdge(const Report& reply);
  void readBlockInformation(const Report& reply);
  void readLegacyInformation();

  ProgramState& state_;
  Transport& transport_;
  Clock& clock_;
  form::MainForm& form_;
};

}  // namespace servotune::device
