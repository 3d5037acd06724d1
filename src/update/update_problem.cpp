/*
 * Turns an update outcome into the one line shown to the user. ProblemTextId picks a language text
 * by problem. For three problems DescribeOutcome appends the values that explain it: the
 * download's reason, the required and reported battery charge, or the image's size with the
 * model's allowed range.
 */
#include "update/update_problem.hpp"

#include "common/text_ids.hpp"

namespace korvane {

namespace {

// The language text that tells the user about problem (0 for kNone and
// kCancelled, which need no message).
int ProblemTextId(UpdateProblem problem) {
  switch (problem) {
    case UpdateProblem::kNone:
    case UpdateProblem::kCancelled:
      return 0;
    case UpdateProblem::kDownload:
      return text_id::kProblemDownload;
    case UpdateProblem::kDigestMismatch:
      return text_id::kProblemDigestMismatch;
    case UpdateProblem::kDigestMissing:
      return text_id::kProblemDigestMissing;
    case UpdateProblem::kUnpack:
      return text_id::kProblemUnpack;
    case UpdateProblem::kNoInterface:
      return text_id::kProblemNoInterface;
    case UpdateProblem::kStartRefused:
      return text_id::kProblemStartRefused;
    case UpdateProblem::kWriteFailed:
      return text_id::kProblemWriteFailed;
    case UpdateProblem::kInstallerStart:
      return text_id::kProblemInstallerStart;
    case UpdateProblem::kBatteryLow:
      return text_id::kProblemBatteryLow;
    case UpdateProblem::kImageSize:
      return text_id::kProblemImageSize;
  }
  // Reached only for a value outside the enumeration, which then gets no message, as kNone does.
  return 0;
}

}  // namespace

std::string DescribeOutcome(const UpdateOutcome& outcome, const TextLookup& text) {
  const int message = ProblemTextId(outcome.problem);
  if (message == 0) return {};
  std::string line = text(message);
  switch (outcome.problem) {
    case UpdateProblem::kDownload:
      // A download problem without a reason shows its text alone.
      if (!outcome.detail.empty()) line += ": " + outcome.detail;
      break;
    case UpdateProblem::kBatteryLow:
      // For example, a reported charge of 3 gives the text, then ": 25 %. ", the battery-charge
      // text and ": 3 %.".
      line += ": " + std::to_string(kMinUpgradeBattery) + " %. " + text(text_id::kBatteryCharge) + ": " +
              std::to_string(outcome.battery) + " %.";
      break;
    case UpdateProblem::kImageSize:
      // The range comes from the model limits carried in the outcome, not from the image.
      line += ": " + std::to_string(outcome.image_bytes) + " (" + text(text_id::kAllowedImageSizes) + ": " +
              std::to_string(outcome.limits.min_bytes) + " – " + std::to_string(outcome.limits.max_bytes) + ")";
      break;
    default:
      break;
  }
  return line;
}

}  // namespace korvane
