// The program-wide report of streaming failures. Every streamer calls it once
// for the entry that met the first failure: `reportReadWrite` when its typed
// writer or reader failed (state 2), `reportBadFormat` when the input does not
// fit the object (state 3).
//
// Without an installed handler (the normal case) a report is a warning line
// of the trace source "SERI": the text, " : BadFormat Error during streaming
// at position " and the position, or without a text only "BadFormat Error
// during streaming at position " and the position (likewise "ReadWrite
// Error"). A handler, installed once at start-up before the threads run,
// receives the reports instead.
#pragma once

#include <cstdint>

namespace SERI {

class CStreamingError {
 public:
  using THandler = void (*)(std::int32_t position, const char* text);

  CStreamingError() = delete;

  // The text may be null.
  static void reportBadFormat(std::int32_t position, const char* text);
  static void reportReadWrite(std::int32_t position, const char* text);

  // A second installation or a null handler is an assertion failure.
  static void setBadFormatHandler(THandler handler);
  static void setReadWriteHandler(THandler handler);
  // Removes both handlers (tear-down and tests).
  static void clearHandlers() noexcept;
};

}  // namespace SERI
