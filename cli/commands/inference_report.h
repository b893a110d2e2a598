#pragma once

#include "remap/infer/wiring_inference.h"

#include <string>

namespace ravelpin::cli {

// The wiring found, as a wiring file: after each line, the closest other
// choice and how many bytes of the chip it would change; then, in comments,
// the lines the image cannot tell apart, the stuck pins and the bytes the
// wiring does not explain.
std::string InferenceReport(const InferredWiring& found);

// What is in doubt, in one sentence; empty when nothing is.
std::string DoubtSummary(const InferredWiring& found);

} // namespace ravelpin::cli
