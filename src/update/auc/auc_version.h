// The version record of a backup ("AUCVersion.xml" beside the backup's other
// files), and the few values that the whole update package consults while
// it writes or reads a backup: the active data version (which file forms are
// written and expected), the stick-root mode (whether the backup lives in
// "PC_CARD" itself instead of "PC_CARD/Backup"), the staging mode (a save
// writes its new backup into "PC_CARD/Backup.new", see auc_backup_folder.h)
// and the updater that adapts entries read from an old data version.
//
// The package-wide values are plain process globals without a lock: the
// controller, its charts, their jobs and the entries they read all run on
// the update package's one thread. A debug build checks that every use comes
// from the thread of the first.
//
// Every construction makes the data version the current one (4); only
// `write` (back to 4) and reading a record (the version found) change it
// afterwards. The updater is replaced at every read of a record and removed
// when any record is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ver/version_info.h"
#include "serialization/seri/complex_type.h"

namespace AUC {

class CAUCEntry;

class CAUCVersion : public SERI::IComplexType {
 public:
  // What adapts an entry read from an old data version.
  class CUpdateFromOldVersion {
   public:
    virtual ~CUpdateFromOldVersion() = default;
    virtual void update(CAUCEntry& entry) = 0;
  };
  // Entries of a version-1 backup become writable: each gets
  // `VYX_CATALOG_IS_READ_ONLY` with the default false.
  class CUpdateFromVersion1 final : public CUpdateFromOldVersion {
   public:
    void update(CAUCEntry& entry) override;
  };

  // The data version this system writes.
  static constexpr std::uint32_t kCurrentAUCVersion = 4;
  // The record's file name on the stick.
  static constexpr const char* kFileName = "AUCVersion.xml";

  CAUCVersion();
  ~CAUCVersion() override;
  CAUCVersion(const CAUCVersion&) = delete;
  CAUCVersion& operator=(const CAUCVersion&) = delete;

  // The attributes, then the updater of the data version just read.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  using SERI::IComplexType::write;
  const char* getClassName() const override { return "AUCVersion"; }
  // "AucVersion", bound to the active data version; "ApplicationVersion"
  // while that version is above 1 (on reading: the version just read).
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Reads the record from the stick; a missing or unreadable file leaves
  // the data version and the updater as they were. True when a record was
  // read without failure (for the caller's trace only).
  bool read();
  // Makes the data version the current one and writes the record to the
  // stick; true when it was written.
  bool write();

  const std::string& getApplicationVersion() const noexcept { return applicationVersion_; }

  // Lets the next use bind the values to its thread (a thread that takes
  // the update package's work over, after the one before has stopped).
  static void releaseThread();
  static std::uint32_t getDataVersion();
  // Device backups are byte streams (".bin") from version 3 on.
  static bool usesBinaryFiles();
  static bool isBeforeVersion4();
  // The installed updater's work on an entry just read, if one is installed.
  static void updateEntry(CAUCEntry& entry);
  // Whether an updater is installed now.
  static bool hasUpdater();
  // The path of an update file: on the stick "PC_CARD/Backup/<name>" (or
  // "PC_CARD/<name>" in the stick-root mode, "PC_CARD/Backup.new/<name>" in
  // the staging mode), else the bare name.
  static std::string makePath(const std::string& name, bool onStick);
  static void setUseStickRoot(bool useStickRoot);
  static bool getUseStickRoot();
  // The staging mode; it turns the stick-root mode off.
  static void setStaging(bool staging);
  static bool isStaging();
  // Turns the stick-root mode off and makes the folder "PC_CARD/Backup/";
  // whether it could be made is not looked at.
  static void createBackupFolder();

 private:
  // The program's version record.
  static VER::CVersionInfo* createVersionInfo();

  std::string applicationVersion_;
  std::uint16_t objectId_ = 1;
  std::unique_ptr<VER::CVersionInfo> versionInfo_;
};

}  // namespace AUC
