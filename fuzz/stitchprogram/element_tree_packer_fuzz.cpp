// Reads arbitrary bytes as a stored stitch program ("ElementTreePacker"), as
// a byte stream (with and without the stream's own reference list) and as an
// XMLENV document, the way programs are loaded. Whatever the input, reading
// may not crash, assert or leak (nor leave an element, set, parameter or value
// behind in its pool): an unknown class, a header value on a level
// that keeps none, a pattern reference that resolves to no pattern, a stored
// control link or a malformed value fails the read. What was read is then
// validated as the processor would before sewing (children first), its links
// reset, and copied. A program that reads without failure writes back to a
// byte stream that reads again and settles on the same bytes, and to an
// XMLENV document that reads again with as many patterns. Any broken rule
// aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "live_objects.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/streamer.h"
#include "serialization/seri/xmlenv_stream.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/machine_default_factory.h"
#include "stitchprogram/processor/rez/operand_factory.h"

namespace element_tree_packer_fuzz {

namespace {

using REZ::CElementTreePacker;
using REZ::TElementPtr;

void check(bool rule) {
  if (!rule) std::abort();
}

CElementTreePacker& packer() { return *CElementTreePacker::getInstance(); }

enum class EForm { eBytes, eBytesWithList, eXmlenv };

// Whether the program read whole.
bool readProgram(EForm form, const std::string& input) {
  packer().clear();
  const auto length = static_cast<std::int32_t>(input.size());
  if (form == EForm::eXmlenv) {
    SERI::CStringBufferReader reader(input.data(), length);
    SERI::CXMLENV2ObjStreamer streamer(&reader);
    streamer.doReadObject(packer());
    return SERI::canContinue(streamer);
  }
  SERI::CBinaryBufferReader reader(input.data(), length);
  SERI::TReferenceList references;
  SERI::CByteStream2Obj streamer(&reader, form == EForm::eBytesWithList ? &references : nullptr);
  streamer.doReadObject(packer());
  // The packer's references never outlive its read in a stream's list.
  check(references.empty());
  return SERI::canContinue(streamer);
}

std::string writeBytes() {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream streamer(&writer);
  streamer.doWriteObject(packer());
  check(streamer.getState() == SERI::eStateOk);
  return bytes;
}

// The document, or an empty text when the form cannot hold a text of it.
std::string writeXmlenv() {
  std::string text = "<root>\r\n";
  int state = 0;
  {
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLENVStreamer streamer(&writer);
    streamer.doWriteObject(packer());
    state = streamer.getState();
  }
  if (state != SERI::eStateOk) return std::string();
  return text + "</root>\r\n";
}

// What a program read is put through before it is sewn, and given back.
void exercise() {
  // None when the input ended before the program's attributes.
  const TElementPtr combination = packer().getCombination();
  if (combination.isNull()) return;
  for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
    const TElementPtr pattern = combination->getChild(i);
    check(pattern->getParent() == combination.get() && pattern->getLevel() == 2);
  }
  (void)combination->checkTree(true, true, true);
  (void)combination->invalidate(true, false);
  const TElementPtr copy = packer().copyPattern(0);
  check(copy.isNull() == (combination->getChildCount() == 0));
  if (!copy.isNull()) (void)copy->invalidate(true, false);
}

void readAndCheck(EForm form, const std::string& input) {
  const bool good = readProgram(form, input);
  exercise();
  if (!good) return;
  const std::int32_t patterns = packer().getCombination()->getChildCount();
  const std::string bytes = writeBytes();
  const std::string text = writeXmlenv();
  check(readProgram(EForm::eBytes, bytes));
  check(packer().getCombination()->getChildCount() == patterns);
  // A read restarts the repeat counts (TEMP 0), so the first copy read may
  // still change; the next one stays.
  const std::string settled = writeBytes();
  check(readProgram(EForm::eBytes, settled));
  check(writeBytes() == settled);
  if (text.empty()) return;
  check(readProgram(EForm::eXmlenv, text));
  check(packer().getCombination()->getChildCount() == patterns);
}

}  // namespace

static int fuzzInitialize(int*, char***) {
  REZ::COperandFactory::getInstance()->setMachineDefaultFactory(
      REZ::CMachineDefaultFactory::getInstance());
  REZ::CElementFactory* factory = REZ::CElementFactory::getInstance();
  factory->setOperandFactory(REZ::COperandFactory::getInstance());
  factory->setErrorManager(REZ::CErrorManager::createInstance());
  packer().setElementFactory(factory);
  std::atexit([] {
    CElementTreePacker::destroyInstance();
    REZ::CElementFactory::destroyInstance();
    REZ::COperandFactory::destroyInstance();
    REZ::CMachineDefaultFactory::destroyInstance();
    REZ::CErrorManager::destroyInstance();
  });
  return 0;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const auto before = fuzzlive::liveObjects();
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const EForm form : {EForm::eBytes, EForm::eBytesWithList, EForm::eXmlenv}) {
    readAndCheck(form, input);
  }
  packer().clear();
  check(fuzzlive::liveObjects() == before);
  return 0;
}

VYX_FUZZ_TARGET(element_tree_packer_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace element_tree_packer_fuzz
