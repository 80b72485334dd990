// Turns the bytes of a log file back into readable entries: each binary
// trace record (hash, level, kind, thread id, tagged values, end tag) becomes
// one entry whose text is the values rendered one after the other.
//
// A log file is input a user may hand back, so the decoder trusts nothing:
// a record cut short ends with what could be read, unknown tags are skipped,
// and a text holding the sync marker ends its record right after the marker,
// so that a record left incomplete by an abrupt stop swallows bytes only up
// to the next start's sync record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "system/tcsi/trace_log_entry.h"

namespace TCS {

// The text of the record written at every start of logging.
inline constexpr const char* kSyncMarker = "+-*lOgSyNc*-+";

using TNameOf = std::function<std::string(std::uint32_t)>;

// Appends one entry per record in the bytes.
void decodeTraceLog(const void* data, std::int32_t length, const TNameOf& sourceName,
                    const TNameOf& threadName, std::vector<TCSI::TraceLogEntry>& entries);

}  // namespace TCS
