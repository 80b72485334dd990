// The thread colour data of a design: the byte array that travels beside a
// design (the companion ".inf" file, the catalog entry's colour property)
// and gives each stop layer its colour, thread number and names.
//
// Layout (numbers big-endian), after an optional leading "inf":
//   0  version 1 (4 bytes)
//   4  8: byte 7 is the distance from offset 8 to the first record
//   8  array size minus 8 (the low two bytes)
//   12 record count (the lowest byte)
//   16 records: length (2) = 11 + both text lengths, number from 1 (2),
//      red, green, blue, thread number (2), chart name and thread name, each
//      zero-terminated.
//
// Reading never looks outside the array: a record too short to hold its
// fixed part, or one that runs past the end, ends reading (one warning); a
// record whose text lacks its terminating zero inside the record is passed
// over.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "serialization/bti/byte_array.h"

namespace UEPExp {

class CDesign;

namespace internal {

struct SColourRecord {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint16_t threadNumber = 0;
  std::string chartName;
  std::string threadName;
};

// Hands each readable record to the visitor with its index from 0. Colour
// data shorter than the smallest valid array is refused with a warning and
// answers false; otherwise true.
bool readColourRecords(const BTI::CByteArray& data,
                       const std::function<void(std::int32_t, const SColourRecord&)>& visit);

// The colour data of every stop layer of the design and the designs linked
// after it, in sewing order. False (with an error line) when the array would
// exceed 65535 bytes; the array is then left empty.
bool buildColourData(const CDesign* first, BTI::CByteArray& data);

}  // namespace internal
}  // namespace UEPExp
