#pragma once

#include <chrono>

namespace korvane::test {

// How long a test waits for a condition it polls before it calls the wait
// failed. It only ends a hang: a passing wait returns as soon as the
// condition holds. The sanitizer builds on a loaded two-core machine take
// several seconds for what an idle build does at once (ten thousand DPI
// reports, a retry one second after a dropped write), so it is generous.
inline constexpr auto kWaitDeadline = std::chrono::seconds(30);

}  // namespace korvane::test
