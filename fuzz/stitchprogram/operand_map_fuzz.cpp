// Reads arbitrary bytes as a stored operand map, as a byte stream and as an
// XMLENV document, the way a stitch program's reference properties are read.
// Whatever the input, reading may not crash, assert or leak: a stored control
// link, a class the operand factory does not know or a damaged child fails
// the read. Every operand read is evaluated, checked and copied, and a copy
// must give the same value as its original, also once the operands have an
// owner element (references then resolve under it, wherever they point). A map that reads without
// failure writes back to a byte stream that reads again and writes back to
// the same bytes, and to an XMLENV document that reads again. Any broken rule
// aborts, which the fuzzer reports.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/streamer.h"
#include "serialization/seri/xmlenv_stream.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/machine_default_factory.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "stitchprogram/processor/rez/operand_map.h"

namespace operand_map_fuzz {

namespace {

void check(bool rule) {
  if (!rule) std::abort();
}

REZ::COperandMap newMap() {
  REZ::COperandMap map;
  map.setFactory(REZ::COperandFactory::getInstance());
  return map;
}

// Whether the map read whole.
bool readBytes(const std::string& bytes, REZ::COperandMap& map) {
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(map);
  return SERI::canContinue(streamer);
}

bool readXmlenv(const std::string& text, REZ::COperandMap& map) {
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  streamer.doReadObject(map);
  return SERI::canContinue(streamer);
}

std::string writeBytes(REZ::COperandMap& map) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream streamer(&writer);
  streamer.doWriteObject(map);
  check(streamer.getState() == SERI::eStateOk);
  return bytes;
}

// The document, or an empty text when the form cannot hold a text of it.
std::string writeXmlenv(REZ::COperandMap& map) {
  std::string text = "<root>\r\n";
  int state = 0;
  {
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLENVStreamer streamer(&writer);
    streamer.doWriteObject(map);
    state = streamer.getState();
  }
  if (state != SERI::eStateOk) return std::string();
  return text + "</root>\r\n";
}

// Two answers of getValue are the same: both none, or the same bits.
bool sameValue(const REZ::IOperand& a, const REZ::IOperand& b) {
  double first = 0.0;
  double second = 0.0;
  const bool hasFirst = a.getValue(&first);
  const bool hasSecond = b.getValue(&second);
  return hasFirst == hasSecond &&
         std::bit_cast<std::uint64_t>(first) == std::bit_cast<std::uint64_t>(second);
}

void evaluate(REZ::COperandMap& map) {
  for (const auto& [id, operand] : map.getEntries()) {
    check(operand != nullptr && operand->getRefCount() == 1);
    (void)operand->isValid();
    (void)operand->getDescription();
    const REZ::TOperandPtr copy = operand->makeCopy();
    check(sameValue(*operand, *copy));
    (void)operand->resolveReverseReferenceInformation();
  }
}

void exercise(REZ::COperandMap& map) {
  evaluate(map);
  {
    // An owner of two actions; the references forget it before it goes.
    const REZ::TElementPtr owner(new REZ::CSegment(0.0F, 0.0F));
    owner->addChild(REZ::TElementPtr(new REZ::CAction(1.0F, 2.0F, 0)));
    owner->addChild(REZ::TElementPtr(new REZ::CAction(-1.0F, 3.0F, 0)));
    map.setOwnerElement(owner);
    evaluate(map);
    map.setOwnerElement(REZ::TElementPtr());
  }
  const REZ::COperandMap shared(map);
  check(shared.getSize() == map.getSize());
}

void readAndCheck(REZ::COperandMap& map, bool good) {
  exercise(map);
  if (!good) return;
  const std::string bytes = writeBytes(map);
  REZ::COperandMap again = newMap();
  check(readBytes(bytes, again));
  check(again.getSize() == map.getSize());
  check(writeBytes(again) == bytes);
  const std::string text = writeXmlenv(map);
  if (text.empty()) return;
  REZ::COperandMap fromText = newMap();
  check(readXmlenv(text, fromText));
  check(fromText.getSize() == map.getSize());
}

}  // namespace

static int fuzzInitialize(int*, char***) {
  REZ::COperandFactory::getInstance()->setMachineDefaultFactory(
      REZ::CMachineDefaultFactory::getInstance());
  std::atexit([] {
    REZ::COperandFactory::destroyInstance();
    REZ::CMachineDefaultFactory::destroyInstance();
  });
  return 0;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  {
    REZ::COperandMap map = newMap();
    const bool good = readBytes(input, map);
    readAndCheck(map, good);
  }
  {
    REZ::COperandMap map = newMap();
    const bool good = readXmlenv(input, map);
    readAndCheck(map, good);
  }
  return 0;
}

VYX_FUZZ_TARGET(operand_map_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace operand_map_fuzz
