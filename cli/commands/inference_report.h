#pragma once

#include "remap/infer/wiring_inference.h"
#include "remap/infer/word_inference.h"

#include <string>

namespace ravelpin::cli {

// The wiring found, as a wiring file: after each line, the closest other
// choice and how many bytes of the chip it would change; then, in comments,
// the lines the image cannot tell apart, the stuck pins and the bytes the
// wiring does not explain.
std::string InferenceReport(const InferredWiring& found);

// What is in doubt, in one sentence; empty when nothing is.
std::string DoubtSummary(const InferredWiring& found);

// The same for a 16-bit bus: the wiring file, then what each half of the bus
// leaves in doubt, named by the microcontroller's lines.
std::string WordInferenceReport(const InferredWordWiring& found);
std::string WordDoubtSummary(const InferredWordWiring& found);

// For a refusal: the pins along which the read-back does not vary, when
// more do than the image explains ("; la relecture ne change avec aucune
// des broches A2, A9 de la mémoire : sont-elles bloquées ?"); empty if none.
std::string StillPinsNote(const InferredWiring& found);

} // namespace ravelpin::cli
