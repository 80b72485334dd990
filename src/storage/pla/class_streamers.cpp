/*
 * Carries objects between a class entry and its archive, and follows references from one class
 * into another. Each streamer handles the object itself and, in a separate step, its references:
 * the step finds the other class's entry in the published catalog and has it store or load the
 * referenced object. The first failure sets the read/write error state and ends the step, leaving
 * the references before it already processed.
 */
#include "storage/pla/class_streamers.h"

#include "serialization/seri/reference.h"
#include "storage/pla/pla_trace.h"
#include "system/tcsi/assertion.h"

namespace PLA {
namespace {

constexpr const char* kOutputSource = "pla/defaultconfig/cclassclassoutputstreamer";
constexpr const char* kInputSource = "pla/defaultconfig/cclassclassinputstreamer";

// Runs in the constructors' initialiser lists, before their assertion, so a null entry must be
// answered here and not dereferenced.
bool isEeprom(const IClassClass* entry) {
  return entry != nullptr && entry->getArchiveName() == CClassClass::kEepromArchive;
}

}  // namespace

IClassClass* findReferencedClass(const SERI::IReference& reference, const char* who) {
  // The alias names the class under which the other object is stored.
  IClassClass* entry = IClassClass::findByName(reference.getAlias());
  if (entry == nullptr) {
    traceLine(TCSI::eTraceError, std::string(who) + ": referenced class " + reference.getAlias() +
                                     " not in class catalog");
  }
  return entry;
}

// ---- output ----

CClassClassOutputStreamer::CClassClassOutputStreamer(BTI::ITypedWriter* writer, IClassClass* entry,
                                                     SERI::TReferenceList* references)
    : CObj2ByteStream(writer, references), entry_(entry), eeprom_(isEeprom(entry)) {
  TCSI::assertThat(entry_ != nullptr, kOutputSource);
}

SERI::IOutputStreamer& CClassClassOutputStreamer::doWriteObject(SERI::IComplexType& object) {
  if (!eeprom_) return CObj2ByteStream::doWriteObject(object);
  object.write(*this);
  writeCheck();
  return *this;
}

void CClassClassOutputStreamer::writeReferences() {
  SERI::TReferenceList* references = getReferenceList();
  if (references == nullptr || getState() != SERI::eStateOk) return;
  for (SERI::IReference* reference : *references) {
    // The look-up comes before the exchange test, so an unknown class fails the step even when
    // nothing would be stored.
    IClassClass* entry = findReferencedClass(*reference, "CClassClassOutputStreamer");
    if (entry == nullptr) {
      setState(SERI::eStateReadWriteError);
      return;
    }
    SERI::IComplexType* object = reference->getObject();
    if (!entry_->isExchange() || object == nullptr) continue;
    // Exchange mode is lent to the other entry for this one store, so that its own reference step
    // stores objects too. It is put back before the result is tested, so a failure does not leave
    // it switched on.
    const bool previous = entry->isExchange();
    entry->setExchange(true);
    const bool stored = entry->storeObject(object);
    entry->setExchange(previous);
    if (!stored) {
      setState(SERI::eStateReadWriteError);
      return;
    }
    // Storing can hand out an id: a reference that held 0 may find its object at 12. The bytes
    // already written still hold 0, which the flag reports.
    if (reference->getReferencedObjectId() != object->getObjectId()) {
      reference->setReferencedObjectId(object->getObjectId());
      newReferenceIds_ = true;
    }
  }
}

// ---- input ----

CClassClassInputStreamer::CClassClassInputStreamer(BTI::ITypedReader* reader, IClassClass* entry,
                                                   SERI::TReferenceList* references)
    : CByteStream2Obj(reader, references), entry_(entry), eeprom_(isEeprom(entry)) {
  TCSI::assertThat(entry_ != nullptr, kInputSource);
}

SERI::IInputStreamer& CClassClassInputStreamer::doReadObject(SERI::IComplexType& object) {
  if (!eeprom_) return CByteStream2Obj::doReadObject(object);
  if (!readerReady("IComplexType", object.getClassName())) return *this;
  object.read(*this);
  formatCheck(object.getClassName());
  return *this;
}

void CClassClassInputStreamer::readReferences() {
  SERI::TReferenceList* references = getReferenceList();
  if (references == nullptr || getState() != SERI::eStateOk) return;
  for (SERI::IReference* reference : *references) {
    IClassClass* entry = findReferencedClass(*reference, "CClassClassInputStreamer");
    if (entry == nullptr) {
      setState(SERI::eStateReadWriteError);
      return;
    }
    SERI::IComplexType* object = reference->createObject();
    const std::uint16_t id = reference->getReferencedObjectId();
    // An id of 0 means nothing was stored, so it fails like a load that fails. The reference has
    // not been given the object yet, so it is deleted here.
    if (object == nullptr || id == 0 || !entry->loadFromArchive(id, object)) {
      delete object;
      setState(SERI::eStateReadWriteError);
      return;
    }
    reference->setObject(object);
  }
}

}  // namespace PLA
