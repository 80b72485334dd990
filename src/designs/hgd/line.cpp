/*
 * Describes lines and line collections for storage and manages the memory of the collected lines.
 * A collection holds raw pointers, so both reading and destruction go through clearLines.
 */
#include "designs/hgd/line.h"

#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace HGD {

void CLine::describe(SERI::ISerContext& context) {
  SERI::CComplexAttribute start("StartPoint", &StartPoint);
  context.addComplex(start);
  SERI::CComplexAttribute end("EndPoint", &EndPoint);
  context.addComplex(end);
}

CLineCollection::CLineCollection(SERI::IComplexTypeFactory* factory) : factory_(factory) {
  TCSI::assertThat(factory != nullptr, "hgd/defaultconfig/clinecollection");
}

CLineCollection::~CLineCollection() { clearLines(); }

SERI::IInputStreamer& CLineCollection::read(SERI::IInputStreamer& streamer) {
  // Without this, a second read would mix its lines with those already held.
  clearLines();
  return IComplexType::read(streamer);
}

void CLineCollection::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint32_t> color("Color", &Color);
  context.addSimple(color);
  // The factory goes along so that the line objects can be created while reading.
  SERI::CComplexCollection<CLine> lines("Lines", &Lines, factory_);
  context.addCollection(lines);
}

void CLineCollection::clearLines() noexcept {
  for (CLine* line : Lines) delete line;
  // The deleted pointers must leave the vector too, since a collection lives on after this when it
  // is read again.
  Lines.clear();
}

}  // namespace HGD
