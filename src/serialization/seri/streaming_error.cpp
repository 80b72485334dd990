/*
 * Sends each streaming failure to the handler installed for its kind or, while that slot is empty,
 * to a warning trace line. Two atomic slots hold the handlers; `install` fills a slot only when it
 * is null, and `clearHandlers` empties both, after which installing works again.
 */
#include "serialization/seri/streaming_error.h"

#include <atomic>
#include <string>

#include "serialization/seri/trace.h"
#include "system/tcsi/assertion.h"

namespace SERI {
namespace {

std::atomic<CStreamingError::THandler> gBadFormatHandler{nullptr};
std::atomic<CStreamingError::THandler> gReadWriteHandler{nullptr};

void report(std::atomic<CStreamingError::THandler>& handler, const char* kind,
            std::int32_t position, const char* text) {
  // The slot is loaded once into a local, so a `clearHandlers` between the test and the call
  // cannot turn the call into one through null.
  if (CStreamingError::THandler h = handler.load()) {
    h(position, text);
    return;
  }
  TCSI::CTraceSource& source = getTraceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) return;
  std::string line;
  if (text != nullptr) {
    line = text;
    line += " : ";
  }
  line += kind;
  line += " Error during streaming at position ";
  TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindDefault)
      ->writeString(line)
      .writeLong(position);
}

void install(std::atomic<CStreamingError::THandler>& slot, CStreamingError::THandler handler) {
  TCSI::assertThat(handler != nullptr, "seri/defaultconfig/cstreamingerror");
  CStreamingError::THandler expected = nullptr;
  // The exchange succeeds only from null: a handler already present stays in place, and the
  // assertion below fails.
  const bool installed = slot.compare_exchange_strong(expected, handler);
  TCSI::assertThat(installed, "seri/defaultconfig/cstreamingerror");
}

}  // namespace

void CStreamingError::reportBadFormat(std::int32_t position, const char* text) {
  report(gBadFormatHandler, "BadFormat", position, text);
}

void CStreamingError::reportReadWrite(std::int32_t position, const char* text) {
  report(gReadWriteHandler, "ReadWrite", position, text);
}

void CStreamingError::setBadFormatHandler(THandler handler) { install(gBadFormatHandler, handler); }

void CStreamingError::setReadWriteHandler(THandler handler) { install(gReadWriteHandler, handler); }

void CStreamingError::clearHandlers() noexcept {
  gBadFormatHandler.store(nullptr);
  gReadWriteHandler.store(nullptr);
}

}  // namespace SERI
