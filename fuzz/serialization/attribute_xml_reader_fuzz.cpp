// Reads arbitrary text as an object in the attribute XML form. Whatever the
// input, the reader must neither crash, assert nor leak. An input that reads
// without failure must write back to a text that reads again; since numbers
// are printed with six decimals (and fixed-point values are truncated on
// reading), a value may change once on its way through the text, but after
// that it must stay.
#include <cstddef>
#include <cstdint>

#include "fuzz_target.h"
#include "round_trip.h"
#include "serialization/seri/xml_stream.h"

namespace attribute_xml_reader_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  fuzztypes::checkRoundTrip(data, size, &fuzztypes::readText<SERI::CXML2ObjStreamer>,
                            &fuzztypes::writeText<SERI::CObj2XMLStreamer>, 2);
  return 0;
}

VYX_FUZZ_TARGET(attribute_xml_reader_fuzz, fuzzOneInput, nullptr);

}  // namespace attribute_xml_reader_fuzz
