#pragma once

// What poll() and fstat() see on an emulated hidraw node. umockdev hands a node's read, write
// and ioctl to its handler, but poll() and fstat() reach the file behind the node: the slave
// side of a pseudo-terminal. One byte waits in the terminal while an input report does, so
// poll() waits for a report as on hidraw and times out when none comes; closing the terminal
// hangs up every open file of the node, as a removed device does; and fstat() gives a character
// device, which udev finds through the node's "dev" attribute. A process that leads its session
// and has no controlling terminal would take the terminal as its own when it opens the node, and
// get SIGHUP at the removal; programs started from a shell, by ctest or by the helper do not.

#include <sys/types.h>

#include <string>

namespace servotune::emulation {

class PollReadiness {
 public:
  // Throws std::runtime_error when no pseudo-terminal can be had.
  PollReadiness();
  ~PollReadiness();
  PollReadiness(const PollReadiness&) = delete;
  PollReadiness& operator=(const PollReadiness&) = delete;

  // The terminal's own path, /dev/pts/N, where the node links to, and its device numbers.
  const std::string& path() const { return path_; }
  unsigned majorNumber() const;
  unsigned minorNumber() const;

  void setReadable(bool readable);
  // Every open file of the node hangs up; the terminal is of no further use.
  void hangUp();
  // Permission bits that let nobody but a process with root's capabilities open it, or the
  // terminal's own again.
  void refuseOpening(bool refuse);

 private:
  int master_ = -1;
  int slave_ = -1;  // ours, to take the waiting byte back
  std::string path_;
  dev_t device_ = 0;
  mode_t mode_ = 0;
  bool readable_ = false;
};

}  // namespace servotune::emulation
