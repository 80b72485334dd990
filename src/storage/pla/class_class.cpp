/*
 * Stores, loads, imports and rebuilds the objects of one catalog entry. CClassClass keeps them as
 * binary records, deflated when the entry says so, in an archive set from outside, and gives out
 * their ids from its own free list; CZIPClassClass works on XML files instead. A CClassClass load
 * tries the import file first, then the stored record, and turns to the factory copy only when the
 * record is damaged or lost. Objects that an import refers to are stored through the entries of
 * their own classes, so one load can write to several classes. Lookups by name need the shared
 * catalog to be set first.
 */
#include "storage/pla/class_class.h"

#include <algorithm>
#include <memory>

#include "platform/os/system_path.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/reference.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/text_file.h"
#include "serialization/seri/utilities.h"
#include "storage/pla/class_streamers.h"
#include "storage/pla/deflate_buffer.h"
#include "storage/pla/pla_trace.h"
#include "storage/sddi/node_name.h"
#include "system/tcsi/assertion.h"

namespace PLA {
namespace {

constexpr const char* kSource = "pla/defaultconfig/iclassclass";
// Ends in a backslash, so a file or folder name is appended to it directly.
constexpr const char* kDataRoot = "v:\\";
// Where the run command's install keeps the factory's own copy of every
// object import, in the import's place below it: the object a damaged
// stored one is rebuilt from.
constexpr const char* kFactoryCopies = "v:\\.factory\\";
// Text forms of the serialization layer.
constexpr std::int32_t kCompactXml = 2;

// Not owned: it is set and cleared here, but nothing is deleted through it.
const IClassClass::TCatalog* gCatalog = nullptr;

// A file name given from outside must name a file of the folder it is
// looked for in, and nothing beyond it.
bool acceptFileName(const char* who, const char* name) {
  return SDDI::acceptNodeName(traceSource(), who, name);
}

FSAI::IAbstractFactory* files() {
  // The file layer must have its factory before the first import, load or delete; asserting it
  // here spares the callers a null test.
  FSAI::IAbstractFactory* factory = FSAI::getFileAccessFactory();
  TCSI::assertThat(factory != nullptr, kSource);
  return factory;
}

// Tells by opening a reader, so a file that is there but cannot be opened counts as absent. The
// reader is gone on return and does not stand in the way of a later read or delete.
bool fileExists(const std::string& path) {
  const std::unique_ptr<FSAI::IReader> reader(files()->createReader(false, path));
  return reader != nullptr && reader->isOk();
}

// How reading an object from a file ended.
enum class ERead { eWhole, eUntouched, ePartly };

// The object from a compact XML file (or "archive|member"): read whole, not
// touched (the file did not open or parse) or partly filled; and if not
// whole, why (when the reader can tell). The objects it refers to follow it
// in the file.
ERead readXmlObject(const std::string& path, SERI::IComplexType& object,
                    SERI::TReferenceList* references = nullptr, std::string* why = nullptr) {
  SERI::CTextFileInput input(path, kCompactXml);
  const auto failed = [&](ERead how) {
    if (why != nullptr) *why = input.getFailureText();
    return how;
  };
  if (!input.isOpen() || !input.isGood()) return failed(ERead::eUntouched);
  input.doReadObject(object);
  if (input.getState() != SERI::eStateOk) return failed(ERead::ePartly);
  // Without a list the references are left unread, and eWhole then speaks for the object alone.
  // With one, a fault among the references turns the result into ePartly, although the object
  // itself was read.
  if (references != nullptr) {
    input.readReferences();
    *references = *input.getReferenceList();
  }
  return input.getState() == SERI::eStateOk ? ERead::eWhole : failed(ERead::ePartly);
}

// Deletes a consumed import file; a file that stays is traced.
bool deleteImport(const std::string& path) {
  // An empty path, which importPathOf gives for a refused name, counts as a failure and never
  // reaches the file layer.
  if (!path.empty() && files()->deleteFile(path)) return true;
  traceLine(TCSI::eTraceError, "CClassClass::importObject: cannot delete " + path);
  return false;
}

// Whether a stored record's bytes inflate to the end of their stream. The
// record's payload area ends in the zero bytes up to its length, which
// follow the stream's end and are never read.
bool inflatesWhole(const std::string& bytes) {
  CInflateBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()), CInflateBufferReader::eQuiet);
  char piece[1024];
  // The inflated bytes are dropped and the same 1024 bytes are used again, so a large record costs
  // no more memory than a small one. The loop ends when the status leaves Z_OK or a read brings
  // nothing.
  while (reader.getStatus() == Z_OK && reader.readRaw(piece, sizeof piece) > 0) {
  }
  // Running out of bytes is not enough: a stream that was cut also stops the loop, but without
  // having reached its end mark.
  return reader.getStatus() == Z_STREAM_END;
}

}  // namespace

// ---- IClassClass ----

bool IClassClass::removeAllObjects() { return false; }
bool IClassClass::loadFromArchive(std::uint16_t, SERI::IComplexType*) { return false; }
std::uint16_t IClassClass::allocateObjectId() { return 0; }
bool IClassClass::patchObjectIds(const FSAI::TObjectIdPairs&) { return true; }
bool IClassClass::removeObject(std::uint16_t, bool) { return false; }
bool IClassClass::loadObject(SERI::IComplexType**, std::uint16_t, SERI::IComplexTypeFactory*,
                             const char*) {
  return false;
}
// The base has nothing to look in, so true is no proof here that the object exists.
bool IClassClass::holdsObject(std::uint16_t, const char*) { return true; }
void IClassClass::setArchive(FSAI::IArchiveAccess*) {}
void IClassClass::setLinkedClass(IClassClass*) {}
bool IClassClass::updateAllObjects(PLAI::TUpdateOperatorPtr&) { return false; }
bool IClassClass::storeObject(SERI::IComplexType*) { return false; }

void IClassClass::setCatalog(const TCatalog* catalog) {
  // A second catalog cannot replace the first directly: clearCatalog has to come in between.
  TCSI::assertThat(gCatalog == nullptr, kSource);
  gCatalog = catalog;
}

void IClassClass::clearCatalog() noexcept { gCatalog = nullptr; }

IClassClass* IClassClass::findByName(const std::string& name) {
  TCSI::assertThat(gCatalog != nullptr, kSource);
  return findIn(*gCatalog, name);
}

// The name is taken by value because it is folded to upper case here: "pic" finds the entry "PIC".
// The entry's own name is compared as it stands, and of two entries with one name the first is
// answered.
IClassClass* IClassClass::findIn(const TCatalog& catalog, std::string name) {
  SERI::toUpperCase(name);
  const auto found = std::find_if(catalog.begin(), catalog.end(),
                                  [&](const IClassClass* entry) { return entry->getName() == name; });
  return found != catalog.end() ? *found : nullptr;
}

bool IClassClass::lessByName(const IClassClass* a, const IClassClass* b) {
  return a->getName() < b->getName();
}

// ---- CClassClass ----

CClassClass::CClassClass(SERI::IComplexTypeFactory* creator, std::uint16_t classId,
                         const std::string& name, const std::string& archiveName,
                         const std::string& importFileName, const std::string& importFileExt)
    : archiveName_(archiveName),
      classId_(classId),
      importFileExt_(importFileExt),
      importFileName_(importFileName),
      name_(name) {
  setCreator(creator);
}

// The name is folded after reading because findIn folds only the name it is asked for; an entry
// left as "Pic" would never be found. The constructor does not fold, so a name given there must
// already be in upper case to be found.
SERI::IInputStreamer& CClassClass::read(SERI::IInputStreamer& streamer) {
  IClassClass::read(streamer);
  SERI::toUpperCase(name_);
  return streamer;
}

// The attributes are locals that hold the addresses of the fields, so the context has to finish
// with them before this method returns.
void CClassClass::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint16_t> classId("ClsId", &classId_);
  SERI::CSimpleAttribute<std::string> name("Name", &name_);
  SERI::CSimpleAttribute<std::string> archiveName("ArchiveName", &archiveName_);
  SERI::CSimpleAttribute<std::string> importFileName("ImportFileName", &importFileName_);
  SERI::CSimpleAttribute<std::string> importFileExt("ImportFileExt", &importFileExt_);
  SERI::CSimpleCollection<std::deque<std::uint16_t>> nextObjIds("nextObjIds", &nextObjIds_);
  SERI::CSimpleOptionalAttribute<bool> storeCompressed("StoreCompressed", &storeCompressed_, true);
  context.addSimple(classId);
  context.addSimple(name);
  context.addSimple(archiveName);
  context.addSimple(importFileName);
  context.addSimple(importFileExt);
  context.addCollection(nextObjIds);
  context.addSimple(storeCompressed);
}

// The front of the list is given out first. Its last id is the open end: everything above it is
// free too. With {4, 9} the first call gives 4 and leaves {9}, the next gives 9 and leaves {10}.
// After 65535 no successor is added, the list runs empty and further calls answer 0, which callers
// must treat as failure.
std::uint16_t CClassClass::allocateObjectId() {
  // 0 is no id; a catalog read from a file may hold one.
  while (!nextObjIds_.empty() && nextObjIds_.front() == 0) nextObjIds_.pop_front();
  if (nextObjIds_.empty()) {
    traceLine(TCSI::eTraceError, "CClassClass::allocateObjectId: no free object id left in class " +
                                     name_);
    return 0;
  }
  const std::uint16_t id = nextObjIds_.front();
  nextObjIds_.pop_front();
  // Every id above the last one is free, up to the highest there is.
  if (nextObjIds_.empty() && id != 0xFFFF) nextObjIds_.push_back(static_cast<std::uint16_t>(id + 1));
  return id;
}

bool CClassClass::serialize(SERI::IComplexType& object, std::string& bytes) {
  // References to objects that had no id yet make the first output stale, as their ids are only
  // known once writeReferences has run. The buffer is then cleared and the object written again;
  // when no new id was given, the first pass is the result.
  for (int pass = 0; pass < 2; ++pass) {
    bytes.clear();
    std::unique_ptr<BTI::ITypedWriter> writer;
    if (storeCompressed_) {
      writer = std::make_unique<CDeflateBufferWriter>(bytes, true);
    } else {
      writer = std::make_unique<SERI::CBinaryBufferWriter>(bytes);
    }
    SERI::TReferenceList references;
    CClassClassOutputStreamer streamer(writer.get(), this, &references);
    streamer.doWriteObject(object);
    streamer.flush();
    // The second pass only writes the ids the first one gave.
    if (pass == 0) streamer.writeReferences();
    // The streamer and the writer are asked separately, so a fault of either one keeps the bytes
    // from being used.
    if (streamer.getState() != SERI::eStateOk || !writer->isGood()) return false;
    if (!streamer.hasNewReferenceIds()) return true;
  }
  return true;
}

bool CClassClass::storeObject(SERI::IComplexType* object) {
  if (object == nullptr || archive_ == nullptr) return false;
  // An object that already has an id is written under that id, without a look at the free list. A
  // new id stays on the object even when the write below fails, so another try with the same
  // object uses the same id.
  if (object->getObjectId() == 0) {
    const std::uint16_t id = allocateObjectId();
    if (id == 0) return false;
    object->setObjectId(id);
  }
  std::string bytes;
  // The archive is written only after the whole object was serialized, so a failure in serializing
  // leaves this object's earlier record as it was.
  return serialize(*object, bytes) && archive_->writeObject(classId_, object->getObjectId(), bytes);
}

// Tells three failures apart, because the callers react differently: eMissing (no archive, or the
// archive gives no record), eUntouched (the object is as it was) and ePartly (the object may hold
// some of the record). The text in why is set for the last two only.
CClassClass::EStored CClassClass::readStored(std::uint16_t objectId, SERI::IComplexType& object,
                                             std::string& why, ECheck check) {
  TCSI::assertThat(objectId != 0, kSource);
  std::string bytes;
  if (archive_ == nullptr || !archive_->readObject(classId_, objectId, bytes)) return EStored::eMissing;
  // A stream that does not inflate to its end is known damaged before the
  // object is touched.
  if (check == ECheck::eInflateFirst && storeCompressed_ && !inflatesWhole(bytes)) {
    why = "its bytes do not inflate";
    return EStored::eUntouched;
  }
  const auto length = static_cast<std::int32_t>(bytes.size());
  std::unique_ptr<BTI::ITypedReader> reader;
  if (storeCompressed_) {
    reader = std::make_unique<CInflateBufferReader>(bytes.data(), length);
  } else {
    reader = std::make_unique<SERI::CBinaryBufferReader>(bytes.data(), length);
  }
  SERI::TReferenceList references;
  CClassClassInputStreamer streamer(reader.get(), this, &references);
  streamer.doReadObject(object);
  // The references come after the object in the record, so they are read second; the state tested
  // next covers both, and a fault in the references alone also gives ePartly.
  streamer.readReferences();
  if (streamer.getState() == SERI::eStateOk && reader->isGood()) return EStored::eRead;
  why = streamer.getFailureText();
  return EStored::ePartly;
}

std::string CClassClass::describeStored(std::uint16_t objectId) const {
  return "the object " + std::to_string(objectId) + " of the class " + name_ + " in " +
         (isEepromArchive() ? std::string("the EEPROM") : osl::hostPathForMessage(archiveName_));
}

// Reads the stored record and nothing else: no import is taken and nothing is rebuilt. A missing
// record answers false without a trace. After false the object may be partly filled, which
// CClassCatalog relies on to save entries of a damaged catalog.
bool CClassClass::loadFromArchive(std::uint16_t objectId, SERI::IComplexType* object) {
  TCSI::assertThat(objectId != 0, kSource);
  if (object == nullptr) return false;
  std::string why;
  // What a damaged object still reads is read (a damaged catalog's readable
  // classes are kept).
  const EStored stored = readStored(objectId, *object, why, ECheck::eReadWhatThereIs);
  if (stored == EStored::eRead) return true;
  // There, but damaged or of another class: a fault of the file that holds it.
  if (stored != EStored::eMissing) {
    traceLine(TCSI::eTraceError, "CClassClass::loadFromArchive: " + describeStored(objectId) + " cannot be read" +
                                     (why.empty() ? "" : " (" + why + ")"));
  }
  return false;
}

// Looks into the archive passed in, not the entry's own. For a class stored without compression it
// only finds out that the record can be read, since there is no stream to run to its end.
bool CClassClass::checkStoredObject(FSAI::IArchiveAccess& archive, std::uint16_t objectId,
                                    std::string& why) const {
  const std::string what = "the object " + std::to_string(objectId) + " of the class " + name_;
  std::string bytes;
  if (!archive.readObject(classId_, objectId, bytes)) {
    why = what + " cannot be read";
    return false;
  }
  if (storeCompressed_ && !inflatesWhole(bytes)) {
    why = what + " does not inflate";
    return false;
  }
  return true;
}

// The import name is a file name prefix or a folder, depending on the argument. With the import
// name "Pic" and the extension ".xml", id 7 without a given name leads to "v:\Pic7.xml", while the
// given name "a.xml" leads to "v:\Pic\a.xml". An empty answer means that the given name was
// refused.
std::string CClassClass::importPathOf(std::uint16_t objectId, const char* importFileName) const {
  std::string folder = kDataRoot;
  std::string fileName;
  if (importFileName == nullptr || *importFileName == '\0') {
    fileName = importFileName_ + std::to_string(objectId) + importFileExt_;
  } else {
    if (!acceptFileName("CClassClass::importObject", importFileName)) return {};
    folder += importFileName_;
    fileName = importFileName;
  }
  std::string path = folder;
  // The data root already ends in a backslash; one is added only after a folder name that lacks
  // it.
  if (path.back() != '\\') path += '\\';
  return path + fileName;
}

bool CClassClass::hasImportFile(std::uint16_t objectId) const {
  const std::string path = importPathOf(objectId, nullptr);
  return !path.empty() && fileExists(path);
}

// Leaves the file in place and does not read the references behind the object. After false the
// object may be partly filled, so the caller has to discard it, as CClassCatalog does; why stays
// unchanged when there is no file.
bool CClassClass::readImportFile(std::uint16_t objectId, SERI::IComplexType& object, std::string* why) const {
  const std::string path = importPathOf(objectId, nullptr);
  return !path.empty() && fileExists(path) && readXmlObject(path, object, nullptr, why) == ERead::eWhole;
}

// Apart from the reading, so that a caller can store what it read first and delete the file only
// when that worked.
bool CClassClass::deleteImportFile(std::uint16_t objectId) const {
  return deleteImport(importPathOf(objectId, nullptr));
}

CClassClass::EImport CClassClass::takeFromFile(const std::string& path, SERI::IComplexType& object,
                                               std::string& why, bool& readWhole) {
  SERI::TReferenceList references;
  const ERead read = readXmlObject(path, object, &references, &why);
  readWhole = read == ERead::eWhole;
  if (!readWhole) return read == ERead::eUntouched ? EImport::eUnreadable : EImport::eRefused;
  // The referenced objects are stored before the object itself: storing gives them their ids, and
  // the object's record must hold those ids. If one is refused, the object is not stored, but the
  // references stored before it stay.
  for (SERI::IReference* reference : references) {
    SERI::IComplexType* referenced = reference->getObject();
    IClassClass* entry = findReferencedClass(*reference, "CClassClass::importObject");
    if (referenced == nullptr || entry == nullptr || !entry->storeObject(referenced)) {
      return EImport::eRefused;
    }
    reference->setReferencedObjectId(referenced->getObjectId());
  }
  return storeObject(&object) ? EImport::eTaken : EImport::eRefused;
}

// The object must not be null; its id names the file when no file name is given. The file is
// deleted only after the object and its references were stored, so a failed store leaves the
// import for another try. A delete that fails does not change the answer. A file that was read
// whole but could not be stored gets no trace here.
CClassClass::EImport CClassClass::importObject(SERI::IComplexType* object,
                                               const char* importFileName) {
  // The one file that is read is the one consumed.
  const std::string path = importPathOf(object->getObjectId(), importFileName);
  if (path.empty() || !fileExists(path)) return EImport::eNone;
  std::string why;
  bool readWhole = false;
  const EImport taken = takeFromFile(path, *object, why, readWhole);
  if (taken == EImport::eTaken) {
    (void)deleteImport(path);
  } else if (!readWhole) {
    // Kept for whoever mends it; until then every load reports it again.
    traceLine(TCSI::eTraceError, "CClassClass::importObject: " + osl::hostPathForMessage(path) +
                                     " cannot be read" + (why.empty() ? "" : " (" + why + ")") +
                                     "; it is not taken and stays as it is");
  }
  return taken;
}

// Named by the id in every case, even when the load was asked for with an import file name of its
// own.
std::string CClassClass::factoryCopyOf(std::uint16_t objectId) const {
  return kFactoryCopies + importFileName_ + std::to_string(objectId) + importFileExt_;
}

bool CClassClass::loadObject(SERI::IComplexType** object, std::uint16_t objectId,
                             SERI::IComplexTypeFactory* factory, const char* importFileName) {
  TCSI::assertThat(object != nullptr, kSource);
  // Remembers who owns the object: one made here may be deleted and made again after a failed
  // read, one of the caller's must stay the same object.
  const bool made = *object == nullptr;
  const auto make = [&] {
    TCSI::assertThat(factory != nullptr, kSource);
    *object = factory->create(name_);
    // Made for this id: its import file is named by it.
    if (*object != nullptr) (*object)->setObjectId(objectId);
    return *object != nullptr;
  };
  if (made && !make()) return false;
  switch (importObject(*object, importFileName)) {
    case EImport::eTaken:
      return true;
    case EImport::eRefused:
      // The object may hold part of the import. One made here is made
      // afresh for the stored object; the caller's own is not taken.
      if (!made) return false;
      delete *object;
      if (!make()) return false;
      break;
    case EImport::eNone:
    case EImport::eUnreadable:
      break;
  }
  // An import can be taken without an id, since storing it gives one. A stored record cannot be
  // looked up under 0, and readStored asserts against it.
  if (objectId == 0) return false;
  std::string why;
  // Inflating first keeps a damaged stream from spilling half a record into the object, which can
  // then be filled from the factory copy without being made again.
  const EStored stored = readStored(objectId, **object, why, ECheck::eInflateFirst);
  if (stored == EStored::eRead) return true;
  if (stored == EStored::eMissing) {
    // Never stored: nothing to load, which the caller may well expect. But
    // damage that hid the object's record leaves it missing as well.
    const std::string lost = lostRecordOf(objectId);
    // Ids that were never stored or were given back end here without a trace.
    if (lost.empty()) return false;
    return rebuildFromFactory(object, nullptr, objectId, EStored::eUntouched, "its record is lost: " + lost);
  }
  // The factory is passed on only for an object made here; without one the rebuild keeps the
  // caller's object and reads over it.
  return rebuildFromFactory(object, made ? factory : nullptr, objectId, stored, why);
}

// With the free list {3, 9}, id 5 was handed out: it is below the open end 9 and not in the list.
// Id 3 was given back, and 9 or 12 were never used. Only for a handed-out id is the archive asked
// what it lost; an empty answer means no known loss.
std::string CClassClass::lostRecordOf(std::uint16_t objectId) const {
  if (archive_ == nullptr || objectId == 0 || nextObjIds_.empty()) return {};
  // Ids from the last of the list on were never handed out; the others in
  // it were given back.
  const bool handedOut = objectId < nextObjIds_.back() &&
                         std::find(nextObjIds_.begin(), nextObjIds_.end(), objectId) == nextObjIds_.end();
  return handedOut ? archive_->describeLostRecords() : std::string();
}

// Needs the archive to be set, which holds for both calls: a record was read from it, or
// lostRecordOf answered, and that answers nothing without an archive. The archive is copied before
// the factory copy is taken, because taking it stores the object and so writes over the damaged
// record.
bool CClassClass::rebuildFromFactory(SERI::IComplexType** object, SERI::IComplexTypeFactory* factory,
                                     std::uint16_t objectId, EStored stored, const std::string& why) {
  const std::string damaged =
      "CClassClass::loadObject: " + describeStored(objectId) + " cannot be read" + (why.empty() ? "" : " (" + why + ")");
  const std::string copy = factoryCopyOf(objectId);
  const std::string copyName = osl::hostPathForMessage(copy);
  if (!fileExists(copy)) {
    traceLine(TCSI::eTraceError, damaged + ", and there is no factory copy " + copyName + " to rebuild it from");
    return false;
  }
  if (stored == EStored::ePartly && factory != nullptr) {
    // Made here: made afresh. The caller's own object is read over by the
    // copy, which holds the whole object.
    delete *object;
    *object = factory->create(name_);
    if (*object == nullptr) return false;
    (*object)->setObjectId(objectId);
  }
  // What the damaged record still held may be had by hand from the copy.
  const std::string kept = archive_->keepCopy();
  std::string failure;
  bool readWhole = false;
  // Called directly and not through importObject, which would delete the file: the factory copy
  // has to stay for the next rebuild.
  if (takeFromFile(copy, **object, failure, readWhole) != EImport::eTaken) {
    traceLine(TCSI::eTraceError, damaged + ", and its factory copy " + copyName + " cannot be taken" +
                                     (failure.empty() ? "" : " (" + failure + ")"));
    return false;
  }
  // Traced as an error although the load succeeds, since whatever the object held beyond the
  // factory copy is no longer in it.
  traceLine(TCSI::eTraceError, damaged + "; it is rebuilt from the factory copy " + copyName +
                                   (kept.empty() ? "" : ", the archive as it was kept as " + osl::hostPathForMessage(kept)));
  return true;
}

// Answers whether loadObject would find something, looking in the same order: import file, stored
// record, lost record. Nothing is taken, deleted or rebuilt, and a stored record counts even if
// its content is damaged.
bool CClassClass::holdsObject(std::uint16_t objectId, const char* importFileName) {
  // A refused name is a fault of its own, reported when it was refused.
  const bool named = importFileName != nullptr && *importFileName != '\0';
  // Comes before importPathOf, which would report the refused name once more.
  if (named && SDDI::checkNodeName(importFileName) != nullptr) return true;
  const std::string path = importPathOf(objectId, importFileName);
  if (!path.empty() && fileExists(path)) return true;
  std::string bytes;
  if (objectId != 0 && archive_ != nullptr && archive_->readObject(classId_, objectId, bytes)) return true;
  // A record lost in damage: the load rebuilds the object.
  return !lostRecordOf(objectId).empty();
}

bool CClassClass::removeObject(std::uint16_t objectId, bool releaseId) {
  if (archive_ == nullptr || !archive_->deleteObject(classId_, objectId)) return false;
  // An id already in the list is not added again, or it would be handed out twice. It goes to the
  // front so that the open end stays last: removing 4 with {9} gives {4, 9}, and 4 is the next id
  // used.
  if (releaseId && std::find(nextObjIds_.begin(), nextObjIds_.end(), objectId) == nextObjIds_.end()) {
    nextObjIds_.push_front(objectId);
  }
  // The linked class holds its object under the same id, but the id came from this class's list,
  // so it is not released there. The linked class may have no such object; its answer does not
  // count.
  if (linkedClass_ != nullptr) (void)linkedClass_->removeObject(objectId, false);
  return true;
}

// The free list is not touched, so the ids of the removed objects are not handed back.
bool CClassClass::removeAllObjects() {
  return archive_ != nullptr && archive_->collectGarbage(classId_);
}

bool CClassClass::patchObjectIds(const FSAI::TObjectIdPairs& pairs) {
  return archive_ != nullptr && archive_->patchObjectIds(classId_, pairs);
}

bool CClassClass::updateAllObjects(PLAI::TUpdateOperatorPtr& updateOperator) {
  if (archive_ == nullptr || updateOperator.isNull()) return false;
  bool result = true;
  std::uint16_t objectId = 0;
  std::uint16_t classId = 0;
  for (bool more = archive_->getFirstObject(objectId, classId); more && result;
       more = archive_->getNextObject(objectId, classId)) {
    // One archive can hold the records of several classes, and the walk goes over all of them.
    if (classId != classId_) continue;
    if (SERI::IComplexType* load = updateOperator->getObjectToLoad()) {
      // The operator may offer the same object for each record, so its id is set anew every time;
      // otherwise storing it would write to the record of an earlier round.
      load->setObjectId(objectId);
      result = loadFromArchive(objectId, load);
    }
    if (result) result = updateOperator->update();
    if (SERI::IComplexType* store = updateOperator->getObjectToStore()) result = storeObject(store);
  }
  return result;
}

// ---- CZIPClassClass ----

CZIPClassClass::CZIPClassClass(const std::string& name, const std::string& directory,
                               const std::string& archiveName, const std::string& importFileName,
                               const std::string& fileExt)
    : archiveName_(archiveName),
      name_(name),
      directory_(directory),
      fileExt_(fileExt),
      importFileName_(importFileName) {}

SERI::IInputStreamer& CZIPClassClass::read(SERI::IInputStreamer& streamer) {
  IClassClass::read(streamer);
  SERI::toUpperCase(name_);
  return streamer;
}

void CZIPClassClass::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> name("Name", &name_);
  SERI::CSimpleAttribute<std::string> directory("Directory", &directory_);
  SERI::CSimpleAttribute<std::string> archiveName("ArchiveName", &archiveName_);
  SERI::CSimpleAttribute<std::string> importFileName("ImportFileName", &importFileName_);
  SERI::CSimpleAttribute<std::string> fileExt("FileExt", &fileExt_);
  context.addSimple(name);
  context.addSimple(directory);
  context.addSimple(archiveName);
  context.addSimple(importFileName);
  context.addSimple(fileExt);
}

// The id argument is not used: the file is found by the id the object already carries. Any import
// is first copied to the working file; that file is read next, and the archive member of the same
// name is the last resort.
bool CZIPClassClass::loadObject(SERI::IComplexType** object, std::uint16_t,
                                SERI::IComplexTypeFactory* factory, const char* importFileName) {
  TCSI::assertThat(object != nullptr, kSource);
  if (*object == nullptr) {
    TCSI::assertThat(factory != nullptr, kSource);
    *object = factory->create(name_);
    if (*object == nullptr) return false;
  }
  SERI::IComplexType& target = **object;
  const bool named = importFileName != nullptr && *importFileName != '\0';
  if (named && !acceptFileName("CZIPClassClass::loadObject", importFileName)) return false;
  const std::string id = std::to_string(target.getObjectId());
  // The working name and the import name differ. For the class name "CPic", id 7, the import name
  // "Pic" and the extension ".xml", "v:\Pic7.xml" is copied to "CPic7.xml"; with the given name
  // "a.xml" it is "v:\Pic\a.xml" to "a.xml".
  const std::string fileName = named ? std::string(importFileName)
                                     : std::string(target.getClassName()) + id + fileExt_;
  const std::string source =
      kDataRoot + importFileName_ + (named ? "\\" + std::string(importFileName) : id + fileExt_);
  std::string path = fileName;
  // Only a directory without a leading backslash is put in front: "pics" gives "pics\a.xml", while
  // "\pics" or an empty one leaves the bare file name.
  if (!directory_.empty() && directory_.front() != '\\') {
    path = directory_ + (directory_.back() == '\\' ? "" : "\\") + fileName;
  }
  (void)SERI::copyFile(source, path);
  // The copy's result is ignored above, because without an import a working file from an earlier
  // copy can still be read.
  if (readXmlObject(path, target) == ERead::eWhole) return true;
  path = archiveName_ + "|" + fileName;
  if (readXmlObject(path, target) == ERead::eWhole) return true;
  // The path now names the archive member, so the trace shows the last place tried.
  traceLine(TCSI::eTraceError, "Failed to load File: " + path);
  return false;
}

bool CZIPClassClass::storeObject(SERI::IComplexType* object) {
  if (object == nullptr) return false;
  SERI::CTextFileOutput output(
      std::string(object->getClassName()) + std::to_string(object->getObjectId()) + fileExt_,
      kCompactXml);
  if (output.isGood()) output.doWriteObject(*object);
  std::string failure;
  // Asked even when the output was never good and nothing was written, because it decides the
  // result and supplies the text for the trace.
  if (output.complete(failure)) return true;
  traceLine(TCSI::eTraceError, "CZIPClassClass::storeObject: " + failure);
  return false;
}

}  // namespace PLA
