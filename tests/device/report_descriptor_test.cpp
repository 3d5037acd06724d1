/*
 * Checks DescribeOutputReports against report descriptors written as hex text. For each named case
 * it compares two results: the longest output report length, counting its id byte, and whether
 * some report goes past the 4 KiB limit.
 */
#include "device/report_descriptor.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/sim_test_support.hpp"

namespace korvane {
namespace {

using sim::test::Hex;

// One descriptor and its expected result. length is nullopt when there is no output report, when
// the descriptor cannot be parsed, or when a report is too long; only in that last case is
// too_long true.
struct DescriptorCase {
  std::string name;
  std::string descriptor;
  std::optional<std::size_t> length;
  bool too_long = false;
};

// Report descriptors written out item by item; the length counts the report
// id byte and the longest output report's data. A report over 4 KiB, however
// its size is reached, marks the interface as not to be used.
TEST(ReportDescriptor, OutputReportLength) {
  std::string many_items;
  // Three hundred copies of one small item, shared by the two cases whose total is only reached by
  // adding many items together.
  for (int i = 0; i < 300; ++i) many_items += " 91 02";
  // A report over the limit under any report id clears the length for the whole interface, even
  // when another id's report would fit.
  const std::vector<DescriptorCase> cases{
      {"the mouse's configuration interface: 64 bytes in, 64 bytes out",
       "06 01 FF 09 10 A1 01 15 00 26 FF 00 75 08 95 40 09 10 81 02 95 40 09 10 91 02 C0", 65},
      {"numbered reports: the longest output report decides",
       "06 EF FF 09 00 A1 01 75 08 85 05 95 3F 09 00 91 02 85 06 95 07 09 00 91 02 85 05 95 3F 09 00 81 02 C0", 64},
      {"a keyboard's LED report: 5 bits and 3 bits of padding",
       "05 01 09 06 A1 01 05 08 19 01 29 05 75 01 95 05 91 02 75 03 95 01 91 01 C0", 2},
      {"push and pop restore the report size",
       "06 01 FF 09 10 A1 01 75 08 A4 75 10 95 02 09 10 81 02 B4 95 20 09 10 91 02 C0", 33},
      {"a two-byte report count", "06 01 FF 09 10 A1 01 75 08 96 00 01 09 10 91 02 C0", 257},
      {"a long item is skipped", "FE 02 10 AA BB 75 08 95 40 91 02", 65},
      {"input only: no output report", "05 01 09 02 A1 01 75 08 95 03 81 06 C0", std::nullopt},
      {"an item cut short", "75 08 95 40 91 02 26 FF", std::nullopt},
      {"a long item cut short", "75 08 95 40 91 02 FE 05 10 AA", std::nullopt},
      {"a pop without a push", "75 08 95 40 91 02 B4", std::nullopt},
      {"empty", "", std::nullopt},
      {"4 KiB as written: the longest report taken", "75 08 96 FF 0F 91 02", 4096},
      {"one byte more", "75 08 96 00 10 91 02", std::nullopt, true},
      {"about 35 TB: the largest size and count", "77 FF FF FF FF 96 FF FF 91 02", std::nullopt, true},
      {"4.85 GB from a four-byte count", "97 90 90 90 90 75 08 90", std::nullopt, true},
      {"items that would wrap the sum", "77 FF FF FF FF 97 FF FF FF FF" + many_items, std::nullopt, true},
      {"small items adding up past the limit", "75 08 95 40" + many_items, std::nullopt, true},
      {"a long report under another id still refuses the interface", "85 01 75 08 95 40 91 02 85 02 96 00 20 91 02",
       std::nullopt, true},
  };
  for (const DescriptorCase& c : cases) {
    // Both fields are checked for every case, so a refused interface must also report no length.
    const OutputReports reports = DescribeOutputReports(Hex(c.descriptor));
    EXPECT_EQ(reports.longest, c.length) << c.name;
    EXPECT_EQ(reports.too_long, c.too_long) << c.name;
  }
}

}  // namespace
}  // namespace korvane
