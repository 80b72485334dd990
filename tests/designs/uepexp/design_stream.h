// Test support: design files as byte strings. Reads bytes into designs
// through the byte-stream form (as from memory), writes a combined design
// back to bytes, and shows designs as lists of layers of entries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design.h"
#include "designs/uepexp/design_builder.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"

namespace vyxtest {

using TBytes = std::vector<std::uint8_t>;
using TLayerPoints = std::vector<SPoint>;
// One design: its layers, each the entries in list order.
using TDesignPoints = std::vector<TLayerPoints>;

// Reads the design (and the designs the stream starts after it) from the
// bytes; answers what the stream was refused for (empty when it was not).
inline std::string readDesign(UEPExp::CDesign& design, const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t kNothing = 0;
  SERI::CBinaryBufferReader reader(size == 0 ? &kNothing : data, static_cast<std::int32_t>(size));
  SERI::CByteStream2Obj stream(&reader);
  design.read(stream);
  return stream.getState() == SERI::eStateOk ? std::string() : stream.getFailureText();
}

// A row of a table of files and where the stream stands after reading them.
struct SPositionCase {
  const char* what;
  TBytes bytes;
  std::int32_t position;
};

// Where the stream stands after reading the bytes into a `T` (and the
// designs it starts after it): behind the last byte the readers took.
template <class T = UEPExp::CDesign>
std::int32_t positionAfterReading(const TBytes& bytes) {
  static const std::uint8_t kNothing = 0;
  SERI::CBinaryBufferReader reader(bytes.empty() ? &kNothing : bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj stream(&reader);
  // The designs the first one starts belong to their combined design.
  UEPExp::CCombinedDesign combined;
  auto* design = new T();
  design->setOwner(&combined);
  design->read(stream);
  combined.insertDesign(design, 0);
  return stream.getPosition();
}

// A combined design holding what the bytes decode to, with `T` as the
// design read first (an expanded-format design unless told otherwise); the
// refusal of the stream, when one is asked for, goes there.
template <class T = UEPExp::CDesign>
std::unique_ptr<UEPExp::CCombinedDesign> decodeBytes(const std::uint8_t* data, std::size_t size,
                                                     std::string* refusal = nullptr) {
  auto combined = std::make_unique<UEPExp::CCombinedDesign>();
  auto* design = new T();
  design->setOwner(combined.get());
  const std::string refused = readDesign(*design, data, size);
  if (refusal != nullptr) *refusal = refused;
  combined->insertDesign(design, 0);
  return combined;
}
template <class T = UEPExp::CDesign>
std::unique_ptr<UEPExp::CCombinedDesign> decodeBytes(const TBytes& bytes, std::string* refusal = nullptr) {
  return decodeBytes<T>(bytes.data(), bytes.size(), refusal);
}

// A row of a table of damaged files: the bytes and their refusal.
struct SRefusalCase {
  const char* what;
  TBytes bytes;
  const char* refusal;
};

// Why reading the bytes into a `T` was refused (empty when it was not), as
// the stream and the design both tell it; both when they differ.
template <class T = UEPExp::CDesign>
std::string refusalOf(const TBytes& bytes) {
  std::string refusal;
  const auto combined = decodeBytes<T>(bytes, &refusal);
  const std::string& told = combined->getFirstDesign()->getReadFailure();
  return told == refusal ? refusal : "the stream: " + refusal + "; the design: " + told;
}

// The expanded stitch stream the combined design writes.
inline TBytes encode(UEPExp::CCombinedDesign& combined) {
  std::string out;
  {
    SERI::CBinaryBufferWriter writer(out);
    SERI::CObj2ByteStream stream(&writer);
    combined.writeTo(stream);
    stream.flush();
  }
  return TBytes(out.begin(), out.end());
}

inline std::vector<TDesignPoints> designsOf(const UEPExp::CCombinedDesign& combined) {
  std::vector<TDesignPoints> designs;
  for (const UEPExp::CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext()) {
    TDesignPoints layers;
    for (const UEPExp::CStopLayer* l = d->getFirstLayer(); l != nullptr; l = l->getNext()) {
      layers.push_back(pointsOf(*l));
    }
    designs.push_back(layers);
  }
  return designs;
}

// Red, green and blue of every layer of every design, in order.
struct SColour {
  std::int32_t red, green, blue;
  bool operator==(const SColour&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const SColour& c) {
  return out << "rgb(" << c.red << ", " << c.green << ", " << c.blue << ")";
}
inline std::vector<SColour> coloursOf(const UEPExp::CCombinedDesign& combined) {
  std::vector<SColour> colours;
  for (const UEPExp::CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext()) {
    for (const UEPExp::CStopLayer* l = d->getFirstLayer(); l != nullptr; l = l->getNext()) {
      colours.push_back({l->getRed(), l->getGreen(), l->getBlue()});
    }
  }
  return colours;
}

// Moves the designs (built by the test) into a new combined design.
inline std::unique_ptr<UEPExp::CCombinedDesign> combine(std::vector<std::unique_ptr<UEPExp::CDesign>> designs) {
  auto combined = std::make_unique<UEPExp::CCombinedDesign>();
  for (auto& design : designs) combined->insertDesign(design.release(), 0);
  return combined;
}
// A design of layers holding the points.
inline std::unique_ptr<UEPExp::CDesign> makeDesign(const std::vector<std::vector<SPoint>>& layers) {
  auto design = std::make_unique<UEPExp::CDesign>();
  for (const auto& points : layers) design->appendLayer(makeLayerFrom(points).release());
  return design;
}

}  // namespace vyxtest
