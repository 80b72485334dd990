/*
 * Writes objects as nested XML elements and reads them back into objects that already exist or are
 * created from a stored type name. Both directions recurse: a streamer handles the tags of an
 * element and calls the object or attribute for its content, which comes back to the streamer for
 * what is nested inside. The reader keeps a stack of contexts whose names tell which end tag is
 * due. Each streamer also has a state that holds the first failure, and the reader skips end tags
 * once it is no longer OK. What the writer puts into tags and XML attributes must stay in step
 * with what the reader looks for.
 */
#include "serialization/seri/xml_stream.h"

#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streaming_error.h"
#include "serialization/seri/trace.h"
#include "serialization/seri/utilities.h"
#include "serialization/seri/xml_tags.h"
#include "system/tcsi/assertion.h"

namespace SERI {
namespace {
constexpr const char* kWriterSource = "seri/defaultconfig/cobj2xmlstreamer";
constexpr const char* kReaderSource = "seri/defaultconfig/cxml2objstreamer";
// Stands in TYPE for an empty pointer. The writer and the reader share it, so a type whose real
// name were the same would be read back as null.
constexpr const char* kNullType = "NULL";
}  // namespace

// --- writer ---

CObj2XMLStreamer::CObj2XMLStreamer(BTI::ITypedWriter* writer, TReferenceList* references)
    : references_(references), writer_(writer) {
  context_.setStreamer(this);
}

// Checked access for everything that needs a writer. The position methods and flush test the
// pointer themselves, so they also work on a streamer without one.
BTI::ITypedWriter& CObj2XMLStreamer::writer() {
  TCSI::assertThat(writer_ != nullptr, kWriterSource);
  return *writer_;
}

std::int32_t CObj2XMLStreamer::getPosition() const {
  return writer_ != nullptr ? writer_->getPosition() : 0;
}

void CObj2XMLStreamer::setPosition(std::int32_t position) {
  if (writer_ != nullptr) writer_->setPosition(position);
}

bool CObj2XMLStreamer::isGood() const { return getState() == eStateOk && writerGood(); }

IOutputStreamer& CObj2XMLStreamer::flush() {
  if (writer_ != nullptr) writer_->flush();
  return *this;
}

IOutputStreamer& CObj2XMLStreamer::writeBytes(const void* data, std::int32_t length) {
  writer().writeBytes(data, length);
  return *this;
}

// The call to writer() asserts that there is a writer before writer_ is used directly. Once the
// writer is not good, values are dropped without a word here; writeCheck turns that into an error
// at the end of the element.
#define VYX_XML_VALUE(op, type)                       \
  IOutputStreamer& CObj2XMLStreamer::op(type value) { \
    if (writer().isGood()) writer_->op(value);        \
    return *this;                                     \
  }
VYX_XML_VALUE(writeUChar, std::uint8_t)
VYX_XML_VALUE(writeByteArray, const BTI::CByteArray&)
VYX_XML_VALUE(writeBool, bool)
VYX_XML_VALUE(writeChar, char)
VYX_XML_VALUE(writeString, const std::string&)
VYX_XML_VALUE(writeDouble, double)
VYX_XML_VALUE(writeFloat, float)
VYX_XML_VALUE(writeLong, std::int32_t)
VYX_XML_VALUE(writeULong, std::uint32_t)
VYX_XML_VALUE(writeShort, std::int16_t)
VYX_XML_VALUE(writeUShort, std::uint16_t)
#undef VYX_XML_VALUE

void CObj2XMLStreamer::indent() {
  // Two blanks a level, so a depth of 2 gives four. Methods that raise depth_ must lower it again
  // before they indent their end tag.
  for (std::int32_t i = 0; i < depth_; ++i) writer().writeBytes("  ", 2);
}

// Runs at the end of each element. As the state is tested first, a failure deep inside is reported
// once and not again by the enclosing elements.
void CObj2XMLStreamer::writeCheck() {
  if (getState() == eStateOk && !writerGood()) {
    setState(eStateReadWriteError);
    CStreamingError::reportReadWrite(getPosition(), nullptr);
  }
}

IOutputStreamer& CObj2XMLStreamer::doWriteObject(IComplexType& object) {
  indent();
  writeRawText("<", writer());
  writeRawText(object.getClassName(), writer());
  writeXmlAttribute("ID", object.getObjectId(), writer());
  // writeXmlAttribute starts with a blank of its own, so two blanks stand between ID and VERSION.
  writer().writeChar(' ');
  writeXmlAttribute("VERSION", object.getVersion(), writer());
  writeRawText(">", writer());
  writeLineEnd(writer());
  ++depth_;
  // The content is written one level deeper through this same streamer; the depth goes back before
  // the end tag so that it lines up with the start tag.
  object.write(*this);
  --depth_;
  indent();
  writeXmlEndTag(object.getClassName(), writer());
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2XMLStreamer::doWriteSimpleAttribute(ISimpleAttribute& attribute) {
  // A value that was left out leaves no trace in the output; doReadSimpleAttribute meets the next
  // tag instead and lets the attribute take its default. Mandatory attributes are written even
  // when unset, because the reader refuses their absence.
  if (!attribute.isMandatory() && attribute.isUnset()) return *this;
  indent();
  writeRawText("<", writer());
  writeRawText(attribute.getName(), writer());
  writeRawText(">", writer());
  // The value follows the start tag directly, with no line break or indent between them.
  attribute.write(*this);
  writeXmlEndTag(attribute.getName(), writer());
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2XMLStreamer::doWriteCollection(ICollectionAttribute& attribute) {
  indent();
  writeRawText("<", writer());
  writeRawText(attribute.getName(), writer());
  // The reader refuses a collection without SIZE, and it sizes the member from this number before
  // it reads any element.
  writeXmlAttribute("SIZE", attribute.getSize(), writer());
  writeRawText(">", writer());
  writeLineEnd(writer());
  ++depth_;
  // Indents the content as a whole, once; the break after it puts the end tag on a line of its
  // own.
  indent();
  attribute.write(*this);
  --depth_;
  writeLineEnd(writer());
  indent();
  writeXmlEndTag(attribute.getName(), writer());
  writeCheck();
  return *this;
}

IOutputStreamer& CObj2XMLStreamer::doWriteComplexAttribute(CComplexAttribute& attribute) {
  indent();
  writeRawText("<", writer());
  writeRawText(attribute.getName(), writer());
  // An empty pointer becomes a single self-closing tag with no line end after it, so the next
  // output continues on the same line. In the other case the type name is stored, from which the
  // reader creates the object.
  if (attribute.isNull()) {
    writeXmlStringAttribute("TYPE", kNullType, writer());
    writeRawText("/>", writer());
  } else {
    writeXmlStringAttribute("TYPE", attribute.getTypeName(), writer());
    writeRawText(">", writer());
    writeLineEnd(writer());
    ++depth_;
    attribute.write(*this);
    --depth_;
    indent();
    writeXmlEndTag(attribute.getName(), writer());
  }
  writeCheck();
  return *this;
}

// --- reader context ---

void CXmlReaderContext::setStreamer(CXML2ObjStreamer* reader) {
  // The add methods use reader_ without a test, so a context must be given its streamer before
  // attributes are added to it.
  TCSI::assertThat(reader != nullptr, "seri/defaultconfig/cxmlreadercontext");
  reader_ = reader;
}

void CXmlReaderContext::addCollection(ICollectionAttribute& attribute) {
  reader_->readCollection(attribute);
}
void CXmlReaderContext::addComplex(CComplexAttribute& attribute) {
  reader_->readComplexAttribute(attribute);
}
void CXmlReaderContext::addSimple(ISimpleAttribute& attribute) {
  reader_->readSimpleAttribute(attribute);
}

// --- reader ---

CXML2ObjStreamer::CXML2ObjStreamer(BTI::ITypedReader* reader, TReferenceList* references)
    : references_(references), reader_(reader) {
  // The methods below use reader_ unchecked, so a missing reader has to be caught here.
  TCSI::assertThat(reader != nullptr, kReaderSource);
  getContext();
}

CXML2ObjStreamer::~CXML2ObjStreamer() { releaseContext(); }

// Pushes a new context at each call, so a caller must pair it with releaseContext. The reference
// stays valid while the stack grows, since the vector moves the pointers and not the contexts, and
// ends when its context is popped.
ISerContext& CXML2ObjStreamer::getContext() {
  auto context = std::make_unique<CXmlReaderContext>();
  context->setName(tagName_);
  context->setStreamer(this);
  contexts_.push_back(std::move(context));
  return *contexts_.back();
}

void CXML2ObjStreamer::releaseContext() {
  if (!contexts_.empty()) contexts_.pop_back();
}

// Makes a context when the stack is empty, so that the read methods have a place for the name of
// their element even after the first one was released.
CXmlReaderContext& CXML2ObjStreamer::currentContext() {
  if (contexts_.empty()) getContext();
  return *contexts_.back();
}

std::int32_t CXML2ObjStreamer::getPosition() const { return reader_->getPosition(); }

void CXML2ObjStreamer::setPosition(std::int32_t position) { reader_->setPosition(position); }

bool CXML2ObjStreamer::isGood() const { return getState() == eStateOk && reader_->isGood(); }

std::int32_t CXML2ObjStreamer::readBytes(void* data, std::int32_t length) {
  return reader_->readBytes(data, length);
}

// When the reader is not good the value is left untouched and no error is raised, so the caller
// must look at the state before relying on it.
#define VYX_XML_VALUE(op, type)                       \
  IInputStreamer& CXML2ObjStreamer::op(type& value) { \
    if (reader_->isGood()) reader_->op(value);        \
    return *this;                                     \
  }
VYX_XML_VALUE(readUChar, std::uint8_t)
VYX_XML_VALUE(readByteArray, BTI::CByteArray)
VYX_XML_VALUE(readFloat, float)
VYX_XML_VALUE(readUShort, std::uint16_t)
VYX_XML_VALUE(readULong, std::uint32_t)
VYX_XML_VALUE(readString, std::string)
VYX_XML_VALUE(readShort, std::int16_t)
VYX_XML_VALUE(readLong, std::int32_t)
VYX_XML_VALUE(readDouble, double)
VYX_XML_VALUE(readChar, char)
VYX_XML_VALUE(readBool, bool)
#undef VYX_XML_VALUE

void CXML2ObjStreamer::badFormat() {
  // Enclosing elements also fail on the way out and call this again; the test keeps the first
  // cause and its position.
  if (getState() != eStateOk) return;
  setState(eStateBadFormat);
  CStreamingError::reportBadFormat(getPosition(), nullptr);
}

void CXML2ObjStreamer::readWriteError() {
  if (getState() != eStateOk) return;
  setState(eStateReadWriteError);
  CStreamingError::reportReadWrite(getPosition(), nullptr);
}

// False means that the input itself failed and the error is recorded, so the caller just returns.
// True means that another tag stood there: the reader is back at the start, and the caller goes on
// to badFormat, which takes its position from there.
bool CXML2ObjStreamer::missedStartTag(std::int32_t start, const std::string& name) {
  if (!reader_->isGood()) {
    readWriteError();
    return false;
  }
  reader_->setPosition(start);
  traceLine(TCSI::eTraceWarning, "CXML2ObjStreamer failed to parse tag: " + name);
  return true;
}

IInputStreamer& CXML2ObjStreamer::doReadObject(IComplexType& object) {
  if (!reader_->isGood()) {
    readWriteError();
    return *this;
  }
  // tagName_ holds the tag looked for last and is overwritten by nested reads, so the name needed
  // for the end tag is kept in the context.
  tagName_ = object.getClassName();
  TXmlAttributes attributes;
  bool selfClosing = false;
  bool ok = readXmlStartTag(tagName_, attributes, *reader_, selfClosing);
  if (ok) {
    currentContext().setName(object.getClassName());
    std::uint32_t number = 0;
    const auto id = attributes.find("ID");
    // ID is required while VERSION may be absent; a VERSION that is present but has no number
    // still fails the object.
    ok = id != attributes.end() && scanXmlInteger(id->second, false, number);
    // Taken before number is used again for the version. Only the low 16 bits are kept, so "65537"
    // becomes 1.
    const auto storedId = static_cast<std::uint16_t>(number);
    std::int32_t storedVersion = 0;
    const auto version = attributes.find("VERSION");
    const bool hasVersion = version != attributes.end();
    if (ok && hasVersion) {
      ok = scanXmlInteger(version->second, false, number);
      storedVersion = static_cast<std::int32_t>(number);
    }
    if (ok) {
      // Checked before any content is read. An empty answer means accepted, other text is the
      // reason for refusal; a missing version is passed as a null pointer, which keeps it apart
      // from a stored 0.
      const std::string refused =
          takeStoredHeader(object, &storedId, hasVersion ? &storedVersion : nullptr);
      if (!refused.empty()) {
        traceLine(TCSI::eTraceError, "CXML2ObjStreamer: " + refused);
        noteFailure(refused);
        ok = false;
      }
    }
    if (ok && !selfClosing) {
      // The object's attributes set names in the current context. The end tag below is therefore
      // right only if the object reads them in a context of its own and has released it by the
      // time it returns.
      object.read(*this);
      // After a failure inside, the reader stands somewhere in the element.
      if (getState() == eStateOk) ok = readXmlEndTag(currentContext().getName(), *reader_);
    }
  }
  if (!ok) badFormat();
  return *this;
}

IInputStreamer& CXML2ObjStreamer::doReadSimpleAttribute(ISimpleAttribute& attribute) {
  tagName_ = attribute.getName();
  // Remembered because the tag found may belong to another attribute, in which case the reader
  // must return here.
  const std::int32_t start = reader_->getPosition();
  TXmlAttributes attributes;
  bool selfClosing = false;
  if (readXmlStartTag(tagName_, attributes, *reader_, selfClosing)) {
    // A self-closing tag counts as read: the attribute keeps the value it had and takeDefault is
    // not called.
    if (!selfClosing) {
      attribute.read(*this);
      // A value that did not scan leaves the reader not good, so the end tag
      // could not be read either.
      if (reader_->hasBadFormat()) badFormat();
      if (getState() == eStateOk && !readXmlEndTag(tagName_, *reader_)) badFormat();
    }
    // Handled after the value, so the clone is made from an attribute that has already been read.
    // Without ALIAS an unknown XML attribute is merely traced, and just the first one; it does not
    // fail the read.
    if (!attributes.empty()) {
      const auto alias = attributes.find("ALIAS");
      if (alias != attributes.end()) {
        if (ISimpleAttribute* clone = attribute.clone()) {
          clone->setAlias(alias->second);
          getAliasedAttributes().emplace_back(clone);
        }
      } else {
        const auto& first = *attributes.begin();
        traceLine(TCSI::eTraceError, "Unknown XML-Attribute: " + first.first + "::" + first.second +
                                         " found for ISimpleAttribute: " + attribute.getName());
      }
    }
    return *this;
  }
  if (reader_->isGood() && !attribute.isMandatory()) {
    // The tag belongs to the next attribute; this one was left out because
    // it held its default.
    reader_->setPosition(start);
    attribute.takeDefault();
    return *this;
  }
  traceLine(TCSI::eTraceWarning,
            std::string("CXML2ObjStreamer failed to parse tag: ") + attribute.getName());
  // An optional attribute gets this far only when the reader is no longer good, hence the read
  // error; for a mandatory one the missing tag is a format error.
  if (attribute.isMandatory()) {
    badFormat();
  } else {
    readWriteError();
  }
  return *this;
}

IInputStreamer& CXML2ObjStreamer::doReadCollection(ICollectionAttribute& attribute) {
  if (!reader_->isGood()) {
    readWriteError();
    return *this;
  }
  tagName_ = attribute.getName();
  const std::int32_t start = reader_->getPosition();
  TXmlAttributes attributes;
  bool selfClosing = false;
  bool ok = readXmlStartTag(tagName_, attributes, *reader_, selfClosing);
  if (ok) {
    currentContext().setName(attribute.getName());
    const auto size = attributes.find("SIZE");
    std::uint32_t number = 0;
    ok = size != attributes.end() && scanXmlInteger(size->second, false, number);
    const auto count = static_cast<std::int32_t>(number);
    // No element takes less than one character, so a count beyond the input
    // left is damaged and must not size the member.
    const std::int32_t remaining = reader_->getRemaining();
    // A SIZE of "-1" scans as 4294967295 and turns into -1 in the cast, which is refused here.
    // With 3 characters left, a SIZE of 5 is refused too. A negative remainder switches the upper
    // limit off.
    ok = ok && count >= 0 && (remaining < 0 || count <= remaining);
    // Must come before the read, which fills a member of this size. On failure the collection is
    // set to size 0 and does not keep its former size.
    attribute.setSize(ok ? count : 0);
    if (ok && !selfClosing) {
      attribute.read(*this);
      // After a failure inside, the reader stands somewhere in the element.
      if (getState() == eStateOk) ok = readXmlEndTag(currentContext().getName(), *reader_);
    }
  } else if (!missedStartTag(start, attribute.getName())) {
    return *this;
  }
  if (!ok) badFormat();
  return *this;
}

IInputStreamer& CXML2ObjStreamer::doReadComplexAttribute(CComplexAttribute& attribute) {
  if (!reader_->isGood()) {
    readWriteError();
    return *this;
  }
  // Reading an object can lead back into this method, so the depth of the input becomes depth of
  // the call stack. The limit stops that before another tag is read.
  if (nesting_ >= kMaxNesting) {
    traceLine(TCSI::eTraceError, std::string("CXML2ObjStreamer: objects nested too deeply at: ") +
                                     attribute.getName());
    badFormat();
    return *this;
  }
  tagName_ = attribute.getName();
  const std::int32_t start = reader_->getPosition();
  TXmlAttributes attributes;
  bool selfClosing = false;
  bool ok = readXmlStartTag(tagName_, attributes, *reader_, selfClosing);
  if (ok) {
    currentContext().setName(attribute.getName());
    const auto type = attributes.find("TYPE");
    if (type == attributes.end()) {
      ok = false;
    } else if (type->second == kNullType) {
      // Only an empty slot is written so; an embedded object cannot be null.
      ok = attribute.isPointer();
      // Clears what the pointer held before, so reading into a used object does not leave the old
      // one in place. Both the self-closing form and a pair of tags are accepted.
      if (ok) attribute.resetPointer();
      if (ok && !selfClosing) ok = readXmlEndTag(currentContext().getName(), *reader_);
    } else if (attribute.createObject(type->second) == nullptr) {
      ok = false;
    } else if (!selfClosing) {
      // Counted only around the content and lowered straight after it, so neighbouring objects do
      // not add up; what is limited is the depth, not the number.
      ++nesting_;
      attribute.read(*this);
      --nesting_;
      // After a failure inside, the reader stands somewhere in the element.
      if (getState() == eStateOk) ok = readXmlEndTag(currentContext().getName(), *reader_);
    }
  } else if (!missedStartTag(start, attribute.getName())) {
    return *this;
  }
  if (!ok) badFormat();
  return *this;
}

}  // namespace SERI
