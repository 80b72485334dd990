// The shared parts of the object model: the describe cycle, the plain
// context, the guarded entries, attributes, references and collections.
#include <cmath>
#include <string>
#include <type_traits>

#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/reference.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "serialization/seri/streaming_error.h"
#include "serialization/seri/trace.h"
#include "system/tcsi/assertion.h"

namespace SERI {

// --- complex types ---

ISerializable::~ISerializable() = default;

IInputStreamer& IComplexType::read(IInputStreamer& streamer) {
  describe(streamer.getContext());
  streamer.releaseContext();
  return streamer;
}

IOutputStreamer& IComplexType::write(IOutputStreamer& streamer) {
  describe(streamer.getContext());
  streamer.releaseContext();
  return streamer;
}

std::string takeStoredHeader(IComplexType& object, const std::uint16_t* id,
                             const std::int32_t* version) {
  if (id != nullptr && !object.setReadObjectId(*id)) {
    return std::string("a stored ") + object.getClassName() + " keeps no object id, found " +
           std::to_string(*id);
  }
  if (version != nullptr && !object.setReadVersion(*version)) {
    return std::string("a stored ") + object.getClassName() + " keeps no version, found " +
           std::to_string(*version);
  }
  return {};
}

// --- contexts ---

ISerContext::~ISerContext() = default;

namespace {
constexpr const char* kContextSource = "seri/defaultconfig/cscontext";
}

void CSContext::setStreamer(IOutputStreamer* streamer) {
  TCSI::assertThat(streamer != nullptr, kContextSource);
  output_ = streamer;
  input_ = nullptr;
}

void CSContext::setStreamer(IInputStreamer* streamer) {
  TCSI::assertThat(streamer != nullptr, kContextSource);
  input_ = streamer;
  output_ = nullptr;
}

void CSContext::addCollection(ICollectionAttribute& attribute) {
  TCSI::assertThat(output_ != nullptr || input_ != nullptr, kContextSource);
  if (output_ != nullptr) {
    output_->writeCollection(attribute);
  } else {
    input_->readCollection(attribute);
  }
}

void CSContext::addComplex(CComplexAttribute& attribute) {
  TCSI::assertThat(output_ != nullptr || input_ != nullptr, kContextSource);
  if (output_ != nullptr) {
    output_->writeComplexAttribute(attribute);
  } else {
    input_->readComplexAttribute(attribute);
  }
}

void CSContext::addSimple(ISimpleAttribute& attribute) {
  TCSI::assertThat(output_ != nullptr || input_ != nullptr, kContextSource);
  if (output_ != nullptr) {
    output_->writeSimpleAttribute(attribute);
  } else {
    input_->readSimpleAttribute(attribute);
  }
}

// --- streamers ---

IStreamer::IStreamer() = default;
IStreamer::~IStreamer() = default;

void IStreamer::noteFailure(const std::string& text) {
  if (failureText_.empty()) failureText_ = text;
}

void IStreamer::refuseInput(const std::string& text) {
  if (state_ != eStateOk) return;
  noteFailure(text);
  state_ = eStateBadFormat;
  CStreamingError::reportBadFormat(getPosition(), text.c_str());
}

void IStreamer::registerReference(IReference& reference) {
  if (TReferenceList* list = getReferenceList()) list->push_back(&reference);
}

IOutputStreamer& IOutputStreamer::writeComplexType(IComplexType& object) {
  return getState() == eStateOk ? doWriteComplexType(object) : *this;
}
IOutputStreamer& IOutputStreamer::writeComplexAttribute(CComplexAttribute& attribute) {
  return getState() == eStateOk ? doWriteComplexAttribute(attribute) : *this;
}
IOutputStreamer& IOutputStreamer::writeCollection(ICollectionAttribute& attribute) {
  return getState() == eStateOk ? doWriteCollection(attribute) : *this;
}
IOutputStreamer& IOutputStreamer::writeObject(IComplexType& object) {
  return getState() == eStateOk ? doWriteObject(object) : *this;
}
IOutputStreamer& IOutputStreamer::writeSimpleAttribute(ISimpleAttribute& attribute) {
  return getState() == eStateOk ? doWriteSimpleAttribute(attribute) : *this;
}

void IOutputStreamer::writeReferences() {
  if (TReferenceList* list = getReferenceList()) writeReferencesOf(*list);
}

void IOutputStreamer::writeReferencesOf(const TReferenceList& references) {
  // Index walk: writing an object may register further references.
  for (std::size_t i = 0; i < references.size() && getState() == eStateOk; ++i) {
    if (IComplexType* object = references[i]->getObject()) writeObject(*object);
  }
}

IOutputStreamer& IOutputStreamer::writeFixedPoint(const CFixedPoint& value) {
  return writeDouble(value.raw / 2048.0);
}

IOutputStreamer& IOutputStreamer::doWriteComplexType(IComplexType& object) {
  object.write(*this);
  return *this;
}

IInputStreamer& IInputStreamer::readComplexType(IComplexType& object) {
  return getState() == eStateOk ? doReadComplexType(object) : *this;
}
IInputStreamer& IInputStreamer::readComplexAttribute(CComplexAttribute& attribute) {
  return getState() == eStateOk ? doReadComplexAttribute(attribute) : *this;
}
IInputStreamer& IInputStreamer::readCollection(ICollectionAttribute& attribute) {
  return getState() == eStateOk ? doReadCollection(attribute) : *this;
}
IInputStreamer& IInputStreamer::readObject(IComplexType& object) {
  return getState() == eStateOk ? doReadObject(object) : *this;
}
IInputStreamer& IInputStreamer::readSimpleAttribute(ISimpleAttribute& attribute) {
  return getState() == eStateOk ? doReadSimpleAttribute(attribute) : *this;
}

void IInputStreamer::readReferences() {
  if (TReferenceList* list = getReferenceList()) readReferencesOf(*list);
}

void IInputStreamer::readReferencesOf(const TReferenceList& references) {
  for (std::size_t i = 0; i < references.size() && getState() == eStateOk; ++i) {
    IReference* reference = references[i];
    IComplexType* object = reference->createObject();
    if (object != nullptr) readObject(*object);
    reference->setObject(object);
  }
}

std::int32_t IInputStreamer::peekHeld(const std::uint8_t*& /*bytes*/) { return 0; }

void IInputStreamer::skipHeld(std::int32_t /*count*/) {}

IInputStreamer& IInputStreamer::readFixedPoint(CFixedPoint& value) {
  double x = value.raw / 2048.0;
  readDouble(x);
  // Rounded to the nearest step, not truncated: the text forms print six
  // decimals, and truncating a value printed a little low would take one
  // step off on every pass through a text file. From the byte stream, whose
  // doubles are exact, both give the same. Beyond the 32-bit range (damaged
  // input) the value saturates.
  const double scaled = std::round(x * 2048.0);
  if (!(scaled == scaled)) {
    value.raw = 0;
  } else if (scaled >= 2147483647.0) {
    value.raw = INT32_MAX;
  } else if (scaled <= -2147483648.0) {
    value.raw = INT32_MIN;
  } else {
    value.raw = static_cast<std::int32_t>(scaled);
  }
  return *this;
}

IInputStreamer& IInputStreamer::doReadComplexType(IComplexType& object) {
  object.read(*this);
  return *this;
}

// --- simple attributes ---

void ISimpleAttribute::accept(IOutputStreamer& streamer) { streamer.writeSimpleAttribute(*this); }
void ISimpleAttribute::accept(IInputStreamer& streamer) { streamer.readSimpleAttribute(*this); }

// --- complex attributes ---

namespace {
constexpr const char* kComplexSource = "seri/defaultconfig/ccomplexattribute";
}

CComplexAttribute::CComplexAttribute(const char* name, IComplexType* object)
    : object_(object), name_(name != nullptr ? name : "") {
  TCSI::assertThat(object != nullptr, kComplexSource);
}

CComplexAttribute::CComplexAttribute(const char* name, IComplexType** slot,
                                     IComplexTypeFactory* factory)
    : slot_(slot), name_(name != nullptr ? name : ""), factory_(factory), pointer_(true) {
  TCSI::assertThat(slot != nullptr, kComplexSource);
}

IComplexType* CComplexAttribute::target() const noexcept {
  return pointer_ ? *slot_ : object_;
}

IInputStreamer& CComplexAttribute::read(IInputStreamer& streamer) {
  IComplexType* object = target();
  TCSI::assertThat(object != nullptr, kComplexSource);
  return object->read(streamer);
}

IOutputStreamer& CComplexAttribute::write(IOutputStreamer& streamer) {
  IComplexType* object = target();
  TCSI::assertThat(object != nullptr, kComplexSource);
  return object->write(streamer);
}

void CComplexAttribute::accept(IOutputStreamer& streamer) {
  streamer.writeComplexAttribute(*this);
}
void CComplexAttribute::accept(IInputStreamer& streamer) { streamer.readComplexAttribute(*this); }

bool CComplexAttribute::isNull() const noexcept { return pointer_ && *slot_ == nullptr; }

const char* CComplexAttribute::getTypeName() const {
  IComplexType* object = target();
  TCSI::assertThat(object != nullptr, kComplexSource);
  return object->getClassName();
}

IComplexType* CComplexAttribute::createObject(const std::string& className) {
  if (!pointer_) return object_;
  delete *slot_;
  *slot_ = nullptr;
  if (factory_ != nullptr) *slot_ = factory_->create(className);
  return *slot_;
}

void CComplexAttribute::resetPointer() {
  TCSI::assertThat(pointer_, kComplexSource);
  // The slot owns what it holds, as `createObject` shows: emptying it
  // without deleting would lose the object.
  delete *slot_;
  *slot_ = nullptr;
}

// --- collections ---

ICollectionAttribute::ICollectionAttribute(const char* name, std::int32_t size)
    : name_(name != nullptr ? name : ""), size_(size) {
  TCSI::assertThat(size >= 0, "seri/defaultconfig/icollectionattribute");
}

void ICollectionAttribute::accept(IOutputStreamer& streamer) { streamer.writeCollection(*this); }
void ICollectionAttribute::accept(IInputStreamer& streamer) { streamer.readCollection(*this); }

void traceCollectionItemFailed(const std::string& collectionName) {
  traceLine(TCSI::eTraceError, "Failed to read a ComplexCollection-Item of " + collectionName);
}

void traceCollectionReadFailed(const std::string& collectionName) {
  traceLine(TCSI::eTraceError, "Failed to read in ComplextCollection " + collectionName);
}

void traceMapValueFailed(const std::string& mapName) {
  traceLine(TCSI::eTraceError, "Failed to read a ComplexMap-Value of " + mapName);
}

namespace {
template <class V>
void writeEntry(IOutputStreamer& streamer, ISerContext& context, ISimpleAttribute& key, V& value) {
  const bool framed = context.getFormat() == 2;
  if (framed) streamer.writeBytes("<e>", 3);
  context.addSimple(key);
  if constexpr (std::is_same_v<V, CComplexAttribute>) {
    context.addComplex(value);
  } else {
    context.addSimple(value);
  }
  if (framed) streamer.writeBytes("</e>\r\n", 6);
}
}  // namespace

void writeMapEntry(IOutputStreamer& streamer, ISerContext& context, ISimpleAttribute& key,
                   CComplexAttribute& value) {
  writeEntry(streamer, context, key, value);
}

void writeMapEntry(IOutputStreamer& streamer, ISerContext& context, ISimpleAttribute& key,
                   ISimpleAttribute& value) {
  writeEntry(streamer, context, key, value);
}

// --- references ---

IInputStreamer& IReference::read(IInputStreamer& streamer) {
  streamer.registerReference(*this);
  return IComplexType::read(streamer);
}

IOutputStreamer& IReference::write(IOutputStreamer& streamer) {
  streamer.registerReference(*this);
  return IComplexType::write(streamer);
}

void IReference::describe(ISerContext& context) {
  CSimpleAttribute<std::string> alias("Alias", &alias_);
  context.addSimple(alias);
  CSimpleAttribute<std::uint16_t> objectId("ObjectId", &referencedObjectId_);
  context.addSimple(objectId);
}

void IReference::setObject(IComplexType* object) {
  object_ = object;
  if (object != nullptr) referencedObjectId_ = object->getObjectId();
}

void IReference::releaseObject() {
  delete object_;
  object_ = nullptr;
}

}  // namespace SERI
