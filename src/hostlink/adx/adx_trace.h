// The trace source "ADX" of the host data exchange: what the service, its
// streams and its commands do with the host's messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace ADX {

// Built on first use. Level Error: a machine without a host (every start)
// times its first notification out, which is no fault; a host monitor
// raises the level to see the exchange.
TCSI::CTraceSource& getTraceSource();

// One line of the level and kind Default, when the level is enabled.
void traceLine(std::int32_t level, std::string_view text);
inline void traceInfo(std::string_view text) { traceLine(TCSI::eTraceInfo, text); }
inline void traceWarning(std::string_view text) { traceLine(TCSI::eTraceWarning, text); }
inline void traceError(std::string_view text) { traceLine(TCSI::eTraceError, text); }

// Bytes as a trace shows them: from 50 bytes the Base64 of the first 25,
// " ... " and the Base64 of the last 25; fewer bytes as their Base64, cut to
// its first 20 characters, " ... " and its last 20 from 40 characters on.
std::string shortBase64(std::string_view bytes);
// Bytes or a text shown short: from 40 on, the first 20, " ... " and the
// last 20; shorter ones whole.
std::string shortText(std::string_view bytes);

}  // namespace ADX
