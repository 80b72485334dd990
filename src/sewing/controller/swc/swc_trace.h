// The trace source "SWC" of the sewing controller package: errors at level
// 2, warnings at level 3, what it did at level 4.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "system/tcsi/trace_source.h"

namespace SWC {

namespace detail {
// Builds the source on its first call.
TCSI::CTraceSource& makeTraceSource();
}  // namespace detail

// Built on first use (see core/mmu/pooled.h for the rules); default level 3.
// Inline: the stitch path asks for it some hundred times a stitch, and after
// the first call it is one load.
inline TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource& source = detail::makeTraceSource();
  return source;
}

// One line of the given level and kind (Default unless given), when the
// level is enabled.
void traceLine(std::int32_t level, std::string_view text);
void traceLine(std::int32_t level, std::int32_t kind, std::string_view text);

namespace detail {
inline void writePiece(BTI::ITypedWriter& line, const char* text) { line.writeCString(text); }
inline void writePiece(BTI::ITypedWriter& line, const std::string& text) { line.writeString(text); }
inline void writePiece(BTI::ITypedWriter& line, float value) { line.writeFloat(value); }
inline void writePiece(BTI::ITypedWriter& line, double value) { line.writeDouble(value); }
inline void writePiece(BTI::ITypedWriter& line, std::int32_t value) { line.writeLong(value); }
inline void writePiece(BTI::ITypedWriter& line, bool flag) { line.writeBool(flag); }
}  // namespace detail

// One line of texts, numbers and flags written one after the other by the
// line's typed writer, when the level is enabled.
template <class... TPieces>
void traceParts(std::int32_t level, std::int32_t kind, const TPieces&... pieces) {
  if (!TCSI::isTraceEnabled(traceSource(), level)) return;
  TCSI::TWriterPtr line = TCSI::openTraceLine(traceSource(), level, kind);
  (detail::writePiece(*line, pieces), ...);
}

}  // namespace SWC
