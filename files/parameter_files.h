#pragma once

// Open and Save: a parameter file is the raw parameter block of the current servo family,
// 95 bytes (22 for the legacy servo), without header; its size is its only family mark.

#include <string>

#include "device/program_state.h"
#include "form/host.h"
#include "form/main_form.h"
#include "form/outcome.h"
#include "params/parameter_codec.h"

namespace servotune::files {

constexpr const char* kIncorrectFileLine = "Incorrect config file,please check it.";

class ParameterFiles {
 public:
  ParameterFiles(device::ProgramState& state, form::MainForm& form, form::Host& host,
                 params::ParameterCodec& codec)
      : state_(state), form_(form), host_(host), codec_(codec) {}

  // Asks for a file unless one is given, checks its size against the current family and shows
  // it in the editor.
  form::Outcome open(const form::GivenFile& file = {});
  // Asks for a file unless one is given and writes the editor's values over the working block
  // into it.
  form::Outcome save(const form::GivenFile& file = {});

 private:
  form::Outcome openFile(const std::string& path);
  void saveFile(const std::string& path);

  device::ProgramState& state_;
  form::MainForm& form_;
  form::Host& host_;
  params::ParameterCodec& codec_;
};

}  // namespace servotune::files
