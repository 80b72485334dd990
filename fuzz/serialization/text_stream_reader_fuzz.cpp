// Reads arbitrary text as a text-form object. Whatever the input, the reader
// must neither crash nor leak. An input that reads without failure must write
// back to a text that reads again; since the form prints numbers with six
// decimals (and fixed-point values are truncated on reading), a value may
// change once on its way through the text, but after that it must stay.
#include <cstddef>
#include <cstdint>

#include "fuzz_target.h"
#include "round_trip.h"
#include "serialization/seri/text_stream.h"

namespace text_stream_reader_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  fuzztypes::checkRoundTrip(data, size, &fuzztypes::readText<SERI::CString2ObjStreamer>,
                            &fuzztypes::writeText<SERI::CObj2StringStreamer>, 2);
  return 0;
}

VYX_FUZZ_TARGET(text_stream_reader_fuzz, fuzzOneInput, nullptr);

}  // namespace text_stream_reader_fuzz
