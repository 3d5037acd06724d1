#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace korvane {

// The longest output report an interface may declare and still be used,
// as written (report id byte included). Buffers of this size are made for
// every write, so a device cannot make the program allocate more.
inline constexpr std::size_t kMaxOutputReportLength = 4096;

// What a HID report descriptor declares of its output reports.
struct OutputReports {
  // The longest output report as written: the report id byte (0 when the
  // reports are unnumbered) and its data bytes. nullopt when the descriptor
  // declares no output report, ends inside an item, pops more than it
  // pushed, or declares one that is too long.
  std::optional<std::size_t> longest;
  // Some output report is longer than kMaxOutputReportLength: the interface
  // is not to be used. Sizes are not added up past the limit, so no
  // descriptor can make the arithmetic wrap.
  bool too_long = false;
};

OutputReports DescribeOutputReports(std::span<const std::uint8_t> descriptor);

}  // namespace korvane
