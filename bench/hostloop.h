// The bench's host: the cost per call of many conversions in one process.
#pragma once

#include <string>

namespace kelvorn::bench {

// Converts MODEL (a STAAD file in the current folder's reach) CALLS times
// through the host entry, each call writing frame_qex.fem in the current
// folder; the processor time per call in seconds, -1 when a call fails.
double hostCalls(const std::string& model, int calls);

}  // namespace kelvorn::bench
