#include "tests/hidraw/poll_readiness.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace servotune::emulation {

namespace {

constexpr char kWaitingByte = '\0';
constexpr mode_t kNobodyMayOpen = 0;

// openpty() opens the pair inside the C library, out of reach of umockdev's preload, so the
// terminal is a plain one even in a process that runs under it. Neither end may reach a program
// we start: the hang-up must come when we close ours.
void keepFromChildren(int fd) {
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

PollReadiness::PollReadiness() {
  std::array<char, 64> name{};
  if (::openpty(&master_, &slave_, name.data(), nullptr, nullptr) != 0)
    throw std::runtime_error(std::string("Cannot open a pseudo-terminal: ") + std::strerror(errno));
  keepFromChildren(master_);
  keepFromChildren(slave_);
  path_ = name.data();
  // Raw: no echo filling the master's buffer, no line to wait for before poll() says readable.
  termios settings{};
  ::tcgetattr(slave_, &settings);
  ::cfmakeraw(&settings);
  ::tcsetattr(slave_, TCSANOW, &settings);
  ::fcntl(slave_, F_SETFL, ::fcntl(slave_, F_GETFL) | O_NONBLOCK);
  struct stat status {};
  ::fstat(slave_, &status);
  device_ = status.st_rdev;
  mode_ = status.st_mode & 07777;
}

PollReadiness::~PollReadiness() {
  hangUp();
}

unsigned PollReadiness::majorNumber() const {
  return major(device_);
}

unsigned PollReadiness::minorNumber() const {
  return minor(device_);
}

void PollReadiness::setReadable(bool readable) {
  if (readable == readable_ || master_ < 0)
    return;
  char byte = kWaitingByte;
  const ssize_t moved = readable ? ::write(master_, &byte, 1) : ::read(slave_, &byte, 1);
  readable_ = moved == 1 ? readable : readable_;
}

void PollReadiness::hangUp() {
  if (master_ < 0)
    return;
  ::close(slave_);
  ::close(master_);
  master_ = slave_ = -1;
}

void PollReadiness::refuseOpening(bool refuse) {
  if (slave_ >= 0)
    ::fchmod(slave_, refuse ? kNobodyMayOpen : mode_);
}

}  // namespace servotune::emulation
