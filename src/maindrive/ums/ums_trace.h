// The main drive's trace lines: the package source "UMS", and one call that
// writes a line of any of the package's sources from its pieces (texts and
// numbers, each written as its own value) when the source's level lets it
// through.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "system/tcsi/trace_source.h"
#include "system/tcsi/trace_writers.h"

namespace UMS {

// "UMS", level 3; built on first use.
TCSI::CTraceSource& getTraceSource();

// Builds the trace source (the start-up series, app/static_series.h).
void buildStatics();

namespace detail {

inline void writePiece(BTI::ITypedWriter& line, const char* text) { line.writeCString(text); }
inline void writePiece(BTI::ITypedWriter& line, const std::string& text) { line.writeString(text); }
inline void writePiece(BTI::ITypedWriter& line, std::int32_t value) { line.writeLong(value); }
inline void writePiece(BTI::ITypedWriter& line, std::uint32_t value) { line.writeULong(value); }
inline void writePiece(BTI::ITypedWriter& line, double value) { line.writeDouble(value); }
inline void writePiece(BTI::ITypedWriter& line, bool value) { line.writeBool(value); }

}  // namespace detail

template <class... TPieces>
void traceLine(const TCSI::CTraceSource& source, std::int32_t level, std::int32_t kind,
               const TPieces&... pieces) {
  if (!TCSI::isTraceEnabled(source, level)) return;
  TCSI::TWriterPtr line = TCSI::openTraceLine(source, level, kind);
  (detail::writePiece(*line, pieces), ...);
}

template <class... TPieces>
void trace(const TCSI::CTraceSource& source, std::int32_t level, const TPieces&... pieces) {
  traceLine(source, level, TCSI::eKindDefault, pieces...);
}

}  // namespace UMS
