// HID report descriptors as a device hands them over: whatever the bytes,
// the output report length is within the limit or there is none, and a
// declared report past the limit refuses the interface.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/report_descriptor.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const korvane::OutputReports reports = korvane::DescribeOutputReports(std::span(data, size));
  if (reports.too_long && reports.longest) __builtin_trap();
  if (reports.longest && (*reports.longest < 2 || *reports.longest > korvane::kMaxOutputReportLength)) __builtin_trap();
  return 0;
}
