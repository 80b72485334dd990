// Parses arbitrary text as XMLENV and reads it as an object. Whatever the
// input, neither the parser nor the reader may crash, assert or leak, and
// parsing the text in memory and through a typed reader must agree. An input
// that reads without failure must write back to a document that reads again;
// since numbers are printed with six decimals, a value may change once on its
// way through the text, but after that it must stay. A text that the form
// cannot hold makes the writer fail, which ends the check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "fuzz_types.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/xmlenv_parser.h"
#include "serialization/seri/xmlenv_stream.h"

namespace xmlenv_parser_fuzz {

namespace {

int readRoot(const std::string& text, fuzztypes::CRoot& root) {
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  streamer.doReadObject(root);
  return streamer.getState();
}

// The document, or an empty text when the writer failed.
std::string writeRoot(fuzztypes::CRoot& root) {
  std::string text = "<root>\r\n";
  int state = 0;
  {
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLENVStreamer streamer(&writer);
    streamer.doWriteObject(root);
    state = streamer.getState();
  }
  if (state != SERI::eStateOk) return std::string();
  return text + "</root>\r\n";
}

// Walks the tree the way readers do, looking for a few names.
void walk(SERI::CXMLENVNode& top) {
  for (const char* name : {"e", "Key", "Value", "Element", "MetaParams"}) {
    SERI::CXMLENVNode* node = top.findChild(name, true);
    if (node == nullptr) continue;
    SERI::CXMLENVNode::TNameCounts counts;
    node->countChildrenByName(counts);
    node->splitTextIntoElements();
    node->findAttribute("SIZE");
  }
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  fuzztypes::registerTypes();
  const std::string input(reinterpret_cast<const char*>(data), size);

  SERI::CXMLENVParser inMemory;
  SERI::CXMLENVNode* top = inMemory.parse(input.data(), static_cast<std::int32_t>(input.size()));
  SERI::CStringBufferReader reader(input.data(), static_cast<std::int32_t>(input.size()));
  SERI::CXMLENVParser fromReader;
  SERI::CXMLENVNode* again = fromReader.parse(reader);
  if ((top == nullptr) != (again == nullptr)) std::abort();
  if (top != nullptr && top->getChildCount() != again->getChildCount()) std::abort();
  if (top != nullptr) walk(*top);
  SERI::CXMLENVParser head;
  head.setStopElement("MetaParams");
  head.parse(input.data(), static_cast<std::int32_t>(input.size()));

  fuzztypes::CRoot first;
  if (readRoot(input, first) != SERI::eStateOk) return 0;
  const std::string once = writeRoot(first);
  if (once.empty()) return 0;
  fuzztypes::CRoot second;
  if (readRoot(once, second) != SERI::eStateOk) std::abort();
  const std::string twice = writeRoot(second);
  if (twice.empty()) std::abort();
  fuzztypes::CRoot third;
  if (readRoot(twice, third) != SERI::eStateOk) std::abort();
  if (writeRoot(third) != twice) std::abort();
  return 0;
}

VYX_FUZZ_TARGET(xmlenv_parser_fuzz, fuzzOneInput, nullptr);

}  // namespace xmlenv_parser_fuzz
