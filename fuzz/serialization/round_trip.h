// The check every serialization reader target makes, written once: an input
// that reads without failure must write back to what reads again, and after
// a given number of passes writing must no longer change it (a form that
// prints numbers with fewer digits than it keeps may change a value once).
// Any broken rule aborts, which the fuzzer reports as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "fuzz_types.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"

namespace fuzztypes {

// `read(text, root)` answers the streamer's state; `write(root)` the text.
template <class Read, class Write>
void checkRoundTrip(const std::uint8_t* data, std::size_t size, Read read, Write write,
                    int settlingPasses) {
  registerTypes();
  const std::string input(reinterpret_cast<const char*>(data), size);
  CRoot first;
  if (read(input, first) != SERI::eStateOk) return;
  std::string previous = write(first);
  for (int pass = 1;; ++pass) {
    CRoot next;
    if (read(previous, next) != SERI::eStateOk) std::abort();
    std::string again = write(next);
    if (pass >= settlingPasses) {
      if (again != previous) std::abort();
      return;
    }
    previous = std::move(again);
  }
}

// Reading and writing through a text form's pair of streamers.
template <class ReadStreamer>
int readText(const std::string& text, CRoot& root) {
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  ReadStreamer streamer(&reader);
  streamer.doReadObject(root);
  return streamer.getState();
}

template <class WriteStreamer>
std::string writeText(CRoot& root) {
  std::string text;
  SERI::CStringBufferWriter writer(text);
  WriteStreamer streamer(&writer);
  streamer.doWriteObject(root);
  writer.flush();
  return text;
}

}  // namespace fuzztypes
