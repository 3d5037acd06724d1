#include "platform/termination_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace korvane {

namespace {

constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};

// The pipe's writing end, for the handler: write() is safe in a handler.
volatile std::sig_atomic_t g_write_fd = -1;

void OnSignal(int signal) {
  const auto byte = static_cast<unsigned char>(signal);
  const int fd = g_write_fd;
  if (fd < 0) return;
  // The interrupted code may be about to read errno. A write that fails
  // finds the pipe full of signals still to be read: nothing is lost.
  const int saved_errno = errno;
  [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
  errno = saved_errno;
}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_fd_ = fds[0];
  g_write_fd = fds[1];
  for (const int signal : kSignals) Handle(signal, OnSignal);
}

TerminationSignals::~TerminationSignals() {
  for (const int signal : kSignals) Handle(signal, SIG_DFL);
  const int write_fd = g_write_fd;
  g_write_fd = -1;
  if (write_fd >= 0) ::close(write_fd);
  if (read_fd_ >= 0) ::close(read_fd_);
}

std::optional<int> TerminationSignals::Take() {
  unsigned char byte = 0;
  if (read_fd_ < 0 || ::read(read_fd_, &byte, 1) != 1) return std::nullopt;
  return byte;
}

void TerminationSignals::EndBy(int signal) {
  Handle(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace korvane
