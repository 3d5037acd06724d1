/*
 * Wraps an open hidraw node as a HidHandle. Adopt sizes the output report from the node's report
 * descriptor, refuses a node that declares one too long, and makes an eventfd that Read polls
 * alongside the node. InterruptRead adds one count to that eventfd, which ends one waiting Read
 * with 0. Write retries a write cut short by a signal.
 */
#include "device/hidraw_handle.hpp"

#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <iostream>

#include "common/text.hpp"
#include "device/report_descriptor.hpp"
#include "device/report_format.hpp"

namespace korvane {

namespace {

// What the node's report descriptor declares of output reports; nothing
// when the descriptor cannot be read (not a hidraw node).
OutputReports DescribedOutput(int fd) {
  int size = 0;
  // A failing ioctl (not a hidraw node) or a size of 0 gives an empty result, so Adopt falls back
  // to report::kPacketSize.
  if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0) return {};
  hidraw_report_descriptor descriptor{};
  // The size is clamped to HID_MAX_DESCRIPTOR_SIZE, the length of the value array the next ioctl
  // fills.
  descriptor.size = static_cast<std::uint32_t>(std::min(size, HID_MAX_DESCRIPTOR_SIZE));
  if (::ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) return {};
  return DescribeOutputReports(std::span(descriptor.value, descriptor.size));
}

}  // namespace

std::unique_ptr<HidrawHandle> HidrawHandle::Adopt(int fd, std::string_view path, std::string product) {
  const OutputReports output = DescribedOutput(fd);
  // No handle owns fd yet, so it is closed here before returning nullptr.
  if (output.too_long) {
    std::cerr << "korvane: " << EscapedControls(path) << " declares an output report longer than "
              << kMaxOutputReportLength << " bytes; the interface is not used\n";
    ::close(fd);
    return nullptr;
  }
  // A semaphore: each interrupt ends exactly one read.
  const int interrupt = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK | EFD_SEMAPHORE);
  if (interrupt < 0) {
    ::close(fd);
    return nullptr;
  }
  // For example, unnumbered reports with 64 data bytes declare 512 bits, which gives 1 + (512 + 7)
  // / 8 = 65 bytes.
  const std::size_t output_length = output.longest.value_or(report::kPacketSize);
  return std::unique_ptr<HidrawHandle>(new HidrawHandle(fd, interrupt, std::move(product), output_length));
}

HidrawHandle::HidrawHandle(int fd, int interrupt, std::string product, std::size_t output_length)
    : fd_(fd), interrupt_(interrupt), product_(std::move(product)), output_length_(output_length) {}

HidrawHandle::~HidrawHandle() {
  ::close(interrupt_);
  ::close(fd_);
}

int HidrawHandle::Write(std::span<const std::uint8_t> report) {
  for (;;) {
    const ssize_t written = ::write(fd_, report.data(), report.size());
    if (written >= 0) return static_cast<int>(written);
    if (errno != EINTR) return -1;
  }
}

int HidrawHandle::Read(std::span<std::uint8_t> buffer, int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  // A negative timeout means wait with no end; the max only keeps the deadline well formed, since
  // it is read only when timeout_ms >= 0.
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeout_ms, 0));
  for (;;) {
    int wait_ms = -1;
    if (timeout_ms >= 0) {
      // The wait is recomputed on each pass, so a retry after EINTR does not lengthen the total
      // wait. Rounding up means 0.4 ms left becomes a 1 ms wait rather than a 0 ms poll.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      wait_ms = static_cast<int>(std::max<long long>(left, 0));
    }
    pollfd watched[2] = {{fd_, POLLIN, 0}, {interrupt_, POLLIN, 0}};
    const int ready = ::poll(watched, 2, wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (ready == 0) return 0;
    // The interrupt is checked first, so it ends the read with 0 even when a report is waiting;
    // that report is left for the next Read.
    if (watched[1].revents & POLLIN) {
      std::uint64_t one = 0;
      [[maybe_unused]] const ssize_t taken = ::read(interrupt_, &one, sizeof one);
      return 0;
    }
    if (watched[0].revents & POLLIN) {
      // hidraw hands out one report per read, cut to the buffer.
      const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
      // A read of 0 bytes falls through to -1.
      if (n > 0) return static_cast<int>(n);
      if (n < 0 && errno == EINTR) continue;
      return -1;  // the node is gone
    }
    // Poll reported the descriptor ready without POLLIN on either one.
    return -1;  // POLLERR, POLLHUP or POLLNVAL: the node is gone
  }
}

void HidrawHandle::InterruptRead() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = ::write(interrupt_, &one, sizeof one);
}

}  // namespace korvane
