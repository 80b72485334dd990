// Reads arbitrary text as an object in the attribute XML form. Whatever the
// input, the reader must neither crash, assert nor leak. An input that reads
// without failure must write back to a text that reads again; since numbers
// are printed with six decimals (and fixed-point values are truncated on
// reading), a value may change once on its way through the text, but after
// that it must stay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_types.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/xml_stream.h"

namespace {

int readRoot(const std::string& text, fuzztypes::CRoot& root) {
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXML2ObjStreamer streamer(&reader);
  streamer.doReadObject(root);
  return streamer.getState();
}

std::string writeRoot(fuzztypes::CRoot& root) {
  std::string text;
  SERI::CStringBufferWriter writer(text);
  SERI::CObj2XMLStreamer streamer(&writer);
  streamer.doWriteObject(root);
  writer.flush();
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzztypes::registerTypes();
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzztypes::CRoot first;
  if (readRoot(input, first) != SERI::eStateOk) return 0;
  const std::string once = writeRoot(first);
  fuzztypes::CRoot second;
  if (readRoot(once, second) != SERI::eStateOk) std::abort();
  const std::string twice = writeRoot(second);
  fuzztypes::CRoot third;
  if (readRoot(twice, third) != SERI::eStateOk) std::abort();
  if (writeRoot(third) != twice) std::abort();
  return 0;
}
