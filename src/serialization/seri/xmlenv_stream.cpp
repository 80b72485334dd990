#include "serialization/seri/xmlenv_stream.h"

#include "core/helpers/number_text.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streaming_error.h"
#include "serialization/seri/trace.h"
#include "serialization/seri/utilities.h"
#include "system/tcsi/assertion.h"

namespace SERI {
namespace {

constexpr const char* kReaderSource = "seri/defaultconfig/cxmlenv2objstreamer";
constexpr std::int32_t kMaxByteArray = 65534;

// How a text goes into element text so that the parser and the reader give
// it back unchanged.
enum ETextForm { eTextRaw, eTextQuoted, eTextQuotedOpenEnd, eTextNoForm };

ETextForm textForm(const std::string& text) {
  // Raw text loses its leading white space, opens a quoted section with a
  // leading double quote, and ends at the first '<'.
  const bool raw = (text.empty() || (!helpers::isTextSpace(text[0]) && text[0] != '"')) &&
                   text.find('<') == std::string::npos;
  if (raw) return eTextRaw;
  // In the quoted form the parser's section ends at the first double quote
  // inside (it knows no escapes); after it, only white space keeps the parser
  // where a further double quote opens a new section, and every '<' must lie
  // inside the first section.
  const std::size_t quote = text.find('"');
  if (quote == std::string::npos) return eTextQuoted;
  if (text.find('<', quote) != std::string::npos) return eTextNoForm;
  for (std::size_t i = quote + 1; i < text.size(); ++i) {
    if (!helpers::isTextSpace(text[i])) return eTextQuoted;
  }
  return eTextQuotedOpenEnd;
}

// The reader's side of the quoted form: the characters between the first and
// the last double quote, a backslash taking the next character as it is; a
// text without two double quotes, or not starting with one, stays as it is.
std::string unquoted(const std::string& text) {
  const std::size_t last = text.rfind('"');
  if (text.empty() || text[0] != '"' || last == 0) return text;
  std::string value;
  value.reserve(last);
  for (std::size_t i = 1; i < last; ++i) {
    if (text[i] == '\\') {
      if (++i == last) break;  // a backslash at the very end is dropped
    }
    value += text[i];
  }
  return value;
}

// The VERSION marker of a nested object, handed to the object made for it;
// answers the refusal's text, empty when there is none.
std::string takeStoredVersion(const CXMLENVNode& element, IComplexType& object) {
  const CXMLENVAttribute* marker = element.findAttribute("VERSION");
  std::uint32_t number = 0;
  if (marker == nullptr || !scanXmlInteger(marker->getValue(), false, number)) return {};
  const auto version = static_cast<std::int32_t>(number);
  return takeStoredHeader(object, nullptr, &version);
}

}  // namespace

// --- writer ---

void CObj2XMLENVStreamer::addCollection(ICollectionAttribute& attribute) {
  writeCollection(attribute);
}
void CObj2XMLENVStreamer::addComplex(CComplexAttribute& attribute) {
  writeComplexAttribute(attribute);
}
void CObj2XMLENVStreamer::addSimple(ISimpleAttribute& attribute) {
  writeSimpleAttribute(attribute);
}

std::int32_t CObj2XMLENVStreamer::getPosition() const {
  return writer_ != nullptr ? writer_->getPosition() : 0;
}

void CObj2XMLENVStreamer::setPosition(std::int32_t position) {
  if (writer_ != nullptr) writer_->setPosition(position);
}

bool CObj2XMLENVStreamer::isGood() const { return getState() == eStateOk && writerGood(); }

IOutputStreamer& CObj2XMLENVStreamer::flush() {
  if (writer_ != nullptr) writer_->flush();
  return *this;
}

IOutputStreamer& CObj2XMLENVStreamer::writeBytes(const void* data, std::int32_t length) {
  if (writer_ != nullptr) writer_->writeBytes(data, length);
  return *this;
}

void CObj2XMLENVStreamer::text(const std::string& value) {
  writeBytes(value.data(), static_cast<std::int32_t>(value.size()));
}

void CObj2XMLENVStreamer::openItem() {
  if (!inSimpleAttribute_) writeBytes("<e>", 3);
}

void CObj2XMLENVStreamer::closeItem() {
  if (!inSimpleAttribute_) writeBytes("</e>\r\n", 6);
}

void CObj2XMLENVStreamer::writeCheck() {
  if (getState() == eStateOk && !writerGood()) {
    setState(eStateReadWriteError);
    CStreamingError::reportReadWrite(getPosition(), nullptr);
  }
}

#define VYX_XMLENV_VALUE(op, type)                                                  \
  IOutputStreamer& CObj2XMLENVStreamer::op(type value) {                            \
    TCSI::assertThat(writer_ != nullptr, "seri/defaultconfig/cobj2xmlenvstreamer"); \
    if (!writerGood()) return *this;                                                \
    openItem();                                                                     \
    writer_->op(value);                                                             \
    closeItem();                                                                    \
    return *this;                                                                   \
  }
VYX_XMLENV_VALUE(writeBool, bool)
VYX_XMLENV_VALUE(writeDouble, double)
VYX_XMLENV_VALUE(writeFloat, float)
VYX_XMLENV_VALUE(writeLong, std::int32_t)
VYX_XMLENV_VALUE(writeULong, std::uint32_t)
VYX_XMLENV_VALUE(writeShort, std::int16_t)
VYX_XMLENV_VALUE(writeUShort, std::uint16_t)
#undef VYX_XMLENV_VALUE

void CObj2XMLENVStreamer::writeText(const std::string& value, bool single) {
  TCSI::assertThat(writer_ != nullptr, "seri/defaultconfig/cobj2xmlenvstreamer");
  if (!writerGood()) return;
  const ETextForm form = textForm(value);
  openItem();
  if (form == eTextRaw) {
    if (single) {
      writer_->writeChar(value[0]);
    } else {
      writer_->writeBytes(value.data(), static_cast<std::int32_t>(value.size()));
    }
  } else if (form == eTextNoForm) {
    if (getState() == eStateOk) {
      setState(eStateBadFormat);
      CStreamingError::reportBadFormat(
          getPosition(), "CObj2XMLENVStreamer cannot write a text that holds '<' after a '\"'");
    }
  } else {
    std::string quoted;
    quoted.reserve(value.size() + 4);
    quoted += '"';
    for (const char c : value) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    if (form == eTextQuotedOpenEnd) quoted += '\\';
    quoted += '"';
    writer_->writeBytes(quoted.data(), static_cast<std::int32_t>(quoted.size()));
  }
  closeItem();
}

IOutputStreamer& CObj2XMLENVStreamer::writeString(const std::string& value) {
  writeText(value, false);
  return *this;
}

IOutputStreamer& CObj2XMLENVStreamer::writeChar(char value) {
  writeText(std::string(1, value), true);
  return *this;
}

IOutputStreamer& CObj2XMLENVStreamer::writeUChar(std::uint8_t value) {
  writeText(std::string(1, static_cast<char>(value)), true);
  return *this;
}

IOutputStreamer& CObj2XMLENVStreamer::writeByteArray(const BTI::CByteArray& value) {
  TCSI::assertThat(writer_ != nullptr, "seri/defaultconfig/cobj2xmlenvstreamer");
  if (writerGood()) writer_->writeByteArray(value);
  return *this;
}

IOutputStreamer& CObj2XMLENVStreamer::doWriteObject(IComplexType& object) {
  char id[helpers::kNumberTextCapacity];
  helpers::formatUnsigned(object.getObjectId(), id);
  text(std::string("<") + object.getClassName() + " ID=\"" + id + "\">\r\n");
  object.write(*this);
  text(std::string("</") + object.getClassName() + ">\r\n");
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2XMLENVStreamer::doWriteSimpleAttribute(ISimpleAttribute& attribute) {
  if (!attribute.isMandatory() && attribute.isUnset()) return *this;
  text(std::string("<") + attribute.getName() + ">");
  inSimpleAttribute_ = true;
  attribute.write(*this);
  inSimpleAttribute_ = false;
  text(std::string("</") + attribute.getName() + ">\r\n");
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2XMLENVStreamer::doWriteCollection(ICollectionAttribute& attribute) {
  text(std::string("<") + attribute.getName() + ">\r\n");
  attribute.write(*this);
  text(std::string("</") + attribute.getName() + ">\r\n");
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2XMLENVStreamer::doWriteComplexAttribute(CComplexAttribute& attribute) {
  if (attribute.isNull()) return *this;
  text(std::string("<") + attribute.getName() + " v=\"" + attribute.getTypeName() + "\">\r\n");
  attribute.write(*this);
  text(std::string("</") + attribute.getName() + ">\r\n");
  writeCheck();
  return *this;
}

// --- reader ---

CXMLENV2ObjStreamer::CXMLENV2ObjStreamer(BTI::ITypedReader* reader, TReferenceList* references,
                                         const std::string& sourceName)
    : references_(references) {
  TCSI::assertThat(reader != nullptr, kReaderSource);
  parser_ = std::make_unique<CXMLENVParser>();
  parser_->setSourceName(sourceName);
  start(parser_->parse(*reader));
}

CXMLENV2ObjStreamer::CXMLENV2ObjStreamer(CXMLENVNode* top, TReferenceList* references)
    : references_(references) {
  start(top);
}

CXMLENV2ObjStreamer::~CXMLENV2ObjStreamer() { elements_.clear(); }

void CXMLENV2ObjStreamer::start(CXMLENVNode* top) {
  if (top == nullptr) {
    setState(eStateBadFormat);
    const std::string error = parser_ != nullptr ? parser_->getError() : std::string();
    noteFailure(error.empty() ? "the text holds no element" : error);
    return;
  }
  elements_.push_back({top, false});
  format_ = top->getName() == "root" ? 1 : 0;
}

void CXMLENV2ObjStreamer::fail(const std::string& line, const std::string& name) {
  traceLine(TCSI::eTraceError, line);
  if (getState() != eStateOk) return;
  noteFailure(line);
  setState(eStateBadFormat);
  CStreamingError::reportBadFormat(getPosition(), name.c_str());
}

CXMLENVNode* CXMLENV2ObjStreamer::findAttributeElement(const char* name, bool consume) const {
  if (elements_.empty() || name == nullptr) return nullptr;
  const CFrame& frame = elements_.back();
  return frame.object ? frame.node->findOwnChild(name, consume)
                      : frame.node->findChild(name, consume);
}

bool CXMLENV2ObjStreamer::containsAttribute(const char* name) const {
  return findAttributeElement(name, false) != nullptr;
}

void CXMLENV2ObjStreamer::addCollection(ICollectionAttribute& attribute) {
  readCollection(attribute);
}
void CXMLENV2ObjStreamer::addComplex(CComplexAttribute& attribute) {
  readComplexAttribute(attribute);
}
void CXMLENV2ObjStreamer::addSimple(ISimpleAttribute& attribute) { readSimpleAttribute(attribute); }

CXMLENVNode* CXMLENV2ObjStreamer::valueElement() {
  CXMLENVNode* element = current();
  if (element == nullptr || element->getChildCount() == 0) return element;
  CXMLENVNode* item = element->findChild("e", true);
  return item != nullptr ? item : element;
}

bool CXMLENV2ObjStreamer::integerValue(std::uint32_t& value) {
  const CXMLENVNode* element = valueElement();
  if (element == nullptr) return false;
  if (scanXmlInteger(element->getText(), true, value)) return true;
  fail("CXMLENV2ObjStreamer failed to read the number of: " + std::string(element->getName()),
       element->getName());
  return false;
}

IInputStreamer& CXMLENV2ObjStreamer::readShort(std::int16_t& value) {
  std::uint32_t v = 0;
  if (integerValue(v)) value = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::readUShort(std::uint16_t& value) {
  std::uint32_t v = 0;
  if (integerValue(v)) value = static_cast<std::uint16_t>(v);
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::readLong(std::int32_t& value) {
  std::uint32_t v = 0;
  if (integerValue(v)) value = static_cast<std::int32_t>(v);
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::readULong(std::uint32_t& value) {
  integerValue(value);
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::readBool(bool& value) {
  std::uint32_t v = 0;
  if (integerValue(v)) value = v != 0;
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::readFloat(float& value) {
  const CXMLENVNode* element = valueElement();
  if (element == nullptr) return *this;
  const std::string& text = element->getText();
  float f = 0;
  if (helpers::scanFloat(text.data(), text.data() + text.size(), f) > 0) {
    value = f;
  } else {
    fail("CXMLENV2ObjStreamer failed to read the number of: " + std::string(element->getName()),
         element->getName());
  }
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::readDouble(double& value) {
  const CXMLENVNode* element = valueElement();
  if (element == nullptr) return *this;
  const std::string& text = element->getText();
  double d = 0;
  if (helpers::scanDouble(text.data(), text.data() + text.size(), d) > 0) {
    value = d;
  } else {
    fail("CXMLENV2ObjStreamer failed to read the number of: " + std::string(element->getName()),
         element->getName());
  }
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::readChar(char& value) {
  const CXMLENVNode* element = valueElement();
  if (element == nullptr) return *this;
  const std::string text = unquoted(element->getText());
  if (!text.empty()) value = text[0];
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::readUChar(std::uint8_t& value) {
  char c = static_cast<char>(value);
  readChar(c);
  value = static_cast<std::uint8_t>(c);
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::readString(std::string& value) {
  const CXMLENVNode* element = valueElement();
  if (element != nullptr) value = unquoted(element->getText());
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::readByteArray(BTI::CByteArray& value) {
  const CXMLENVNode* element = valueElement();
  if (element == nullptr) return *this;
  std::uint8_t* decoded = nullptr;
  const std::int32_t length = base64Decode(element->getText(), decoded);
  if (length < 0 || length > kMaxByteArray) {
    delete[] decoded;
    fail("CXMLENV2ObjStreamer failed to read the Base64 of: " + std::string(element->getName()),
         element->getName());
    return *this;
  }
  value.attach(decoded, static_cast<std::uint16_t>(length));
  return *this;
}

std::int32_t CXMLENV2ObjStreamer::readBytes(void*, std::int32_t) {
  TCSI::assertionFailed(kReaderSource, __LINE__);
}

IInputStreamer& CXMLENV2ObjStreamer::doReadObject(IComplexType& object) {
  if (!isGood()) return *this;
  CXMLENVNode* element = current()->findChild(object.getClassName(), true);
  if (element == nullptr) {
    fail("CXMLENV2ObjStreamer failed to parse IComplexType: " + std::string(object.getClassName()),
         object.getClassName());
    return *this;
  }
  elements_.push_back({element, true});
  std::uint32_t number = 0;
  std::uint16_t id = 0;
  std::int32_t version = 0;
  const CXMLENVAttribute* idAttribute = element->findAttribute("ID");
  const bool hasId = idAttribute != nullptr && scanXmlInteger(idAttribute->getValue(), false, number);
  if (hasId) id = static_cast<std::uint16_t>(number);
  const CXMLENVAttribute* versionAttribute = element->findAttribute("VERSION");
  const bool hasVersion =
      versionAttribute != nullptr && scanXmlInteger(versionAttribute->getValue(), false, number);
  if (hasVersion) version = static_cast<std::int32_t>(number);
  const std::string refused =
      takeStoredHeader(object, hasId ? &id : nullptr, hasVersion ? &version : nullptr);
  if (!refused.empty()) {
    fail("CXMLENV2ObjStreamer: " + refused, object.getClassName());
  } else {
    object.read(*this);
  }
  elements_.pop_back();
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::doReadSimpleAttribute(ISimpleAttribute& attribute) {
  if (current() == nullptr) return *this;
  CXMLENVNode* element = findAttributeElement(attribute.getName(), true);
  if (element == nullptr) {
    if (attribute.isMandatory()) {
      fail("CXMLENV2ObjStreamer failed to parse ISimpleAttribute: " +
               std::string(attribute.getName()),
           attribute.getName());
    } else {
      // Left out by the writer because it held its default.
      attribute.takeDefault();
    }
    return *this;
  }
  elements_.push_back({element, false});
  attribute.read(*this);
  const CXMLENVAttribute* alias = element->findAttribute("alias");
  if (alias != nullptr && !alias->getValue().empty()) {
    if (ISimpleAttribute* clone = attribute.clone()) {
      clone->setAlias(alias->getValue());
      getAliasedAttributes().emplace_back(clone);
    }
  }
  elements_.pop_back();
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::doReadCollection(ICollectionAttribute& attribute) {
  if (current() == nullptr) return *this;
  CXMLENVNode* element = findAttributeElement(attribute.getName(), true);
  if (element == nullptr) {
    fail("CXMLENV2ObjStreamer failed to parse ICollectionAttribute: " +
             std::string(attribute.getName()),
         attribute.getName());
    return *this;
  }
  elements_.push_back({element, false});
  std::int32_t size = 0;
  if (element->getChildCount() > 0) {
    CXMLENVNode::TNameCounts counts;
    element->countChildrenByName(counts);
    size = element->getChildCount() / static_cast<std::int32_t>(counts.size());
  } else {
    std::uint32_t stated = 0;
    const CXMLENVAttribute* sizeAttribute = element->findAttribute("SIZE");
    if (sizeAttribute != nullptr && scanXmlInteger(sizeAttribute->getValue(), false, stated)) {
      size = static_cast<std::int32_t>(stated);
    }
    if (size < 0) {
      // No collection can hold fewer than no elements.
      size = 0;
      fail("CXMLENV2ObjStreamer: could not parse simple collection", attribute.getName());
    } else if (size > 0 && element->splitTextIntoElements() != size) {
      fail("CXMLENV2ObjStreamer: could not parse simple collection", attribute.getName());
    }
  }
  attribute.setSize(size);
  // A count that the text does not hold is not used to size the member.
  if (getState() == eStateOk) attribute.read(*this);
  elements_.pop_back();
  return *this;
}

IInputStreamer& CXMLENV2ObjStreamer::doReadComplexAttribute(CComplexAttribute& attribute) {
  if (!isGood()) return *this;
  CXMLENVNode* element = findAttributeElement(attribute.getName(), true);
  if (element == nullptr) {
    if (attribute.isPointer()) {
      attribute.resetPointer();
    } else {
      fail("CXMLENV2ObjStreamer failed to parse CComplexAttribute: " +
               std::string(attribute.getName()),
           attribute.getName());
    }
    return *this;
  }
  if (nesting_ >= kMaxNesting) {
    fail("CXMLENV2ObjStreamer: objects nested too deeply at: " + std::string(attribute.getName()),
         attribute.getName());
    return *this;
  }
  ++nesting_;
  elements_.push_back({element, true});
  const CXMLENVAttribute* type = element->findAttribute("TYPE");
  if (type == nullptr) type = element->findAttribute("v");
  const bool null = type != nullptr && (type->getValue() == "null" || type->getValue() == "NULL");
  if (type == nullptr && !attribute.isPointer()) {
    // An embedded object needs no class: it is read in place.
    attribute.read(*this);
  } else if (type == nullptr || null) {
    if (attribute.isPointer()) {
      attribute.resetPointer();
    } else {
      fail("CXMLENV2ObjStreamer: an embedded object cannot be null: " +
               std::string(attribute.getName()),
           attribute.getName());
    }
  } else if (IComplexType* object = attribute.createObject(type->getValue())) {
    // A hand-written nested object may carry the VERSION marker of the
    // attribute XML form; its class decides whether it keeps one.
    const std::string refused = takeStoredVersion(*element, *object);
    if (refused.empty()) {
      attribute.read(*this);
    } else {
      fail("CXMLENV2ObjStreamer: " + refused, attribute.getName());
    }
  } else {
    fail("CXMLENV2ObjStreamer failed create CComplexAttribute: " + std::string(attribute.getName()),
         attribute.getName());
  }
  elements_.pop_back();
  --nesting_;
  return *this;
}

}  // namespace SERI
