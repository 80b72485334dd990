// The class catalog's entries: for every persistent class, where and how its
// objects are stored. An entry knows the class by its name (held in upper
// case: every look-up by name ignores case) and its numeric class id, owns
// the class's object ids, and stores, loads, removes, renumbers and updates
// the class's objects.
//
// Two kinds: `CClassClass` keeps objects in an object archive (a flash file
// archive, or the EEPROM's for the archive name "Eeprom") as byte streams,
// compressed unless the entry says otherwise; `CZIPClassClass` reads objects
// from XML files in a folder or in a ZIP archive and writes them as XML files.
//
// Object ids: 0 means "no id yet". The free ids are a list whose front is
// handed out next; its last element is the lowest id never handed out, and
// every id above it is free too. A freed id goes to the front, so it is the
// next one handed out. The list changes in memory only; it reaches the disk
// with the catalog (the storage handler stores it).
//
// Import: a file named after the class's import file name, the object's id
// and the import extension ("Setting12.xml") in the data root, or a file of
// a given name in the folder named by the import file name, replaces the
// stored object: it is read as compact XML, stored, and deleted. One that
// cannot be read is reported with its host path and stays; the stored object
// is loaded instead when the file did not even parse, while an object that
// the file filled in part is not taken at all (one the entry made is made
// afresh for the stored object first). Names given
// from outside must be plain file names; anything that could name another
// place ("..", separators, drives) is refused with a trace.
//
// A stored object that is there but cannot be read (damaged, or another
// class's bytes) is rebuilt from the factory's copy of its import, which
// the run command's install keeps in ".factory" below the data root in the
// import's place (".factory\TTA\TTA1.xml"): the archive is kept as it was
// ("<archive>.bad"), the copy's object stored, and one line names the
// object, the archive and the copy. Without a copy the load fails and the
// line names the copy that is missing. An object never stored is no damage;
// but an object whose id was handed out and that an archive lacks after its
// damage passed over bytes (a record header that opens no whole record) is
// taken for one whose record was lost there, and is rebuilt in the same way.
//
// The entries of the storage handler's catalog are published process-wide
// (`setCatalog`), so that the class streamers find the entry of a class that
// an object refers to. Everything here runs on the storage handler's thread;
// nothing locks.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "storage/fsai/archive_access.h"
#include "storage/plai/storage_handler.h"

namespace PLA {

class IClassClass : public SERI::IComplexType {
 public:
  using TCatalog = std::vector<IClassClass*>;

  // Drops every stored object of the class. Default: false.
  virtual bool removeAllObjects();
  // Fills the object from the stored object of the id. Default: false.
  virtual bool loadFromArchive(std::uint16_t objectId, SERI::IComplexType* object);
  virtual std::string getArchiveName() const = 0;
  // The class name, in upper case once read.
  virtual std::string getName() const = 0;
  // The next free id. Default: 0 (no ids).
  virtual std::uint16_t allocateObjectId();
  virtual std::string getImportFileName() const = 0;
  // Renumbers stored objects. Default: true (nothing to do).
  virtual bool patchObjectIds(const FSAI::TObjectIdPairs& pairs);
  // Removes the stored object, freeing its id when asked. Default: false.
  virtual bool removeObject(std::uint16_t objectId, bool releaseId);
  // Imports or loads the object of the id; without an object, makes one of
  // the class with the factory first (handed back through `object`). The
  // import file name, when given, names a file in the class's import folder.
  // Default: false.
  virtual bool loadObject(SERI::IComplexType** object, std::uint16_t objectId,
                          SERI::IComplexTypeFactory* factory, const char* importFileName);
  // Whether there is anything to load for the id: an import file (of the
  // given name, when one is given) or a stored object. Default: true (an
  // entry that cannot tell has something, so a failed load is a fault).
  virtual bool holdsObject(std::uint16_t objectId, const char* importFileName);
  virtual void setArchive(FSAI::IArchiveAccess* archive);
  // The class whose object of the same id goes with each removed one.
  virtual void setLinkedClass(IClassClass* linked);
  // Applies the operator to every stored object of the class. Default: false.
  virtual bool updateAllObjects(PLAI::TUpdateOperatorPtr& updateOperator);
  // Stores the object; one without id gets one first. Default: false.
  virtual bool storeObject(SERI::IComplexType* object);

  SERI::IComplexTypeFactory* getCreator() const noexcept { return creator_; }
  void setCreator(SERI::IComplexTypeFactory* creator) noexcept { creator_ = creator; }
  bool isExchange() const noexcept { return exchange_; }
  void setExchange(bool exchange) noexcept { exchange_ = exchange; }

  // Publishes the catalog the streamers consult; a second one while one is
  // published is an assertion failure.
  static void setCatalog(const TCatalog* catalog);
  static void clearCatalog() noexcept;
  // The first entry of the published catalog whose name is the upper-cased
  // name, or none; without a published catalog an assertion failure.
  static IClassClass* findByName(const std::string& name);
  // The first entry of the catalog whose name is the upper-cased name.
  static IClassClass* findIn(const TCatalog& catalog, std::string name);
  static bool lessByName(const IClassClass* a, const IClassClass* b);

 private:
  SERI::IComplexTypeFactory* creator_ = nullptr;
  bool exchange_ = false;
};

class CClassClass final : public IClassClass {
 public:
  static constexpr const char* kEepromArchive = "Eeprom";

  // As read from a catalog.
  CClassClass() = default;
  CClassClass(SERI::IComplexTypeFactory* creator, std::uint16_t classId, const std::string& name,
              const std::string& archiveName, const std::string& importFileName,
              const std::string& importFileExt);

  // Reads the attributes, then holds the name in upper case.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return "CClassClass"; }
  // "ClsId", "Name", "ArchiveName", "ImportFileName", "ImportFileExt",
  // "nextObjIds", "StoreCompressed" (optional, default true).
  void describe(SERI::ISerContext& context) override;
  // The class id.
  std::uint16_t getObjectId() const override { return classId_; }
  void setObjectId(std::uint16_t id) override { classId_ = id; }

  bool removeAllObjects() override;
  // The stored object of the id into the object; an object that is there
  // but cannot be read is traced with its archive.
  bool loadFromArchive(std::uint16_t objectId, SERI::IComplexType* object) override;
  // Whether the object of the id in the archive (another than the entry's
  // own: a copy that is only looked at) reads as a load of it would: its
  // record whole and, stored compressed, its bytes inflating to their end.
  // False with the reason otherwise.
  bool checkStoredObject(FSAI::IArchiveAccess& archive, std::uint16_t objectId, std::string& why) const;
  std::string getArchiveName() const override { return archiveName_; }
  std::string getName() const override { return name_; }
  // An empty list, or handing out 65535 as its last id, is an assertion
  // failure.
  std::uint16_t allocateObjectId() override;
  std::string getImportFileName() const override { return importFileName_; }
  bool patchObjectIds(const FSAI::TObjectIdPairs& pairs) override;
  bool removeObject(std::uint16_t objectId, bool releaseId) override;
  // As the interface says; a stored object that is there but cannot be
  // read (see the header comment) is rebuilt from the factory's copy.
  bool loadObject(SERI::IComplexType** object, std::uint16_t objectId,
                  SERI::IComplexTypeFactory* factory, const char* importFileName) override;
  bool holdsObject(std::uint16_t objectId, const char* importFileName) override;
  void setArchive(FSAI::IArchiveAccess* archive) override { archive_ = archive; }
  void setLinkedClass(IClassClass* linked) override { linkedClass_ = linked; }
  // Every stored object of the class in the archive's order: load it into
  // the operator's object to load, update it, store the operator's object to
  // store; stops at the first failure.
  bool updateAllObjects(PLAI::TUpdateOperatorPtr& updateOperator) override;
  bool storeObject(SERI::IComplexType* object) override;

  // The import of the object (see the header comment): none when there is
  // no import file; unreadable when it does not open or parse, and refused
  // when it cannot be read whole or stored (both an error naming the file,
  // which stays). An unreadable import leaves the object as it was; a
  // refused one may have filled part of it.
  enum class EImport { eNone, eTaken, eUnreadable, eRefused };
  EImport importObject(SERI::IComplexType* object, const char* importFileName);
  // Whether the data root holds the import file of the object id.
  bool hasImportFile(std::uint16_t objectId) const;
  // Reads the object from the import file of the object id, leaving the
  // file and the archive as they are; false when there is no such file or
  // it cannot be read whole, and then why it cannot, when the reader can
  // tell (where the text breaks off, say), through `why`.
  bool readImportFile(std::uint16_t objectId, SERI::IComplexType& object, std::string* why = nullptr) const;
  // Deletes the import file of the object id; false (traced) when it stays.
  bool deleteImportFile(std::uint16_t objectId) const;

  bool isEepromArchive() const { return archiveName_ == kEepromArchive; }
  bool isStoreCompressed() const noexcept { return storeCompressed_; }
  void setStoreCompressed(bool compressed) noexcept { storeCompressed_ = compressed; }
  const std::deque<std::uint16_t>& getNextObjectIds() const noexcept { return nextObjIds_; }
  void setNextObjectIds(std::deque<std::uint16_t> ids) { nextObjIds_ = std::move(ids); }
  FSAI::IArchiveAccess* getArchive() const noexcept { return archive_; }

 private:
  // The import file of the object id (of the given name in the import
  // folder, when one is given); empty for a name that is refused.
  std::string importPathOf(std::uint16_t objectId, const char* importFileName) const;
  // The object's bytes as the archive keeps them.
  bool serialize(SERI::IComplexType& object, std::string& bytes);

  // How reading a stored object ended: not stored, read whole, or there but
  // damaged, the object not touched (its bytes do not inflate) or partly
  // filled; why, when not whole. Compressed bytes are checked first when
  // asked, so that damage that a check finds leaves the object untouched;
  // else what can be read is read into it.
  enum class EStored { eMissing, eRead, eUntouched, ePartly };
  enum class ECheck { eInflateFirst, eReadWhatThereIs };
  EStored readStored(std::uint16_t objectId, SERI::IComplexType& object, std::string& why, ECheck check);
  // "the object <id> of the class <name> in <archive>", for the lines.
  std::string describeStored(std::uint16_t objectId) const;
  // For an object the archive lacks: why its record may have been lost in
  // damage of the archive (its id was handed out and the damage hid bytes);
  // empty when it was simply never stored.
  std::string lostRecordOf(std::uint16_t objectId) const;
  // Reads the object whole from the compact XML file and stores it, with
  // the objects it refers to; whether the file was read whole, and why not
  // (when the reader can tell).
  EImport takeFromFile(const std::string& path, SERI::IComplexType& object, std::string& why,
                       bool& readWhole);
  // The factory's copy of the object's import, as the run command's
  // install keeps it.
  std::string factoryCopyOf(std::uint16_t objectId) const;
  // The object of the id, stored but unreadable, from its factory copy:
  // the archive is kept as it was first, the object stored anew and one
  // line names the object, the archive and the copy. Without a copy (or
  // one that cannot be taken) false, and the line names what is missing.
  // A partly filled object is made afresh with the factory when one is
  // given (it was made here).
  bool rebuildFromFactory(SERI::IComplexType** object, SERI::IComplexTypeFactory* factory,
                          std::uint16_t objectId, EStored stored, const std::string& why);

  std::string archiveName_;
  IClassClass* linkedClass_ = nullptr;
  std::uint16_t classId_ = 0;
  std::string importFileExt_ = ".xml";
  std::string importFileName_;
  std::string name_;
  std::deque<std::uint16_t> nextObjIds_;
  bool storeCompressed_ = true;
  FSAI::IArchiveAccess* archive_ = nullptr;
};

class CZIPClassClass final : public IClassClass {
 public:
  CZIPClassClass() = default;
  CZIPClassClass(const std::string& name, const std::string& directory,
                 const std::string& archiveName, const std::string& importFileName,
                 const std::string& fileExt);

  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return "CZIPClassClass"; }
  // "Name", "Directory", "ArchiveName", "ImportFileName", "FileExt".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}

  std::string getArchiveName() const override { return archiveName_; }
  std::string getName() const override { return name_; }
  std::string getImportFileName() const override { return importFileName_; }
  // From the import folder copied into the directory and read from there,
  // or from the member of the ZIP archive; the object id is not used.
  bool loadObject(SERI::IComplexType** object, std::uint16_t objectId,
                  SERI::IComplexTypeFactory* factory, const char* importFileName) override;
  // As compact XML into the file of the object's class name, id and
  // extension.
  bool storeObject(SERI::IComplexType* object) override;

  const std::string& getDirectory() const noexcept { return directory_; }
  const std::string& getFileExt() const noexcept { return fileExt_; }

 private:
  std::string archiveName_;
  std::string name_;
  std::string directory_;
  std::string fileExt_;
  std::string importFileName_;
};

}  // namespace PLA
