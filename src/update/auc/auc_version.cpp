/*
 * Reads and writes the version record of a backup and keeps the package-wide values that decide
 * how its other files are named, formed and adapted. Reading a record puts the version found into
 * the shared data version and picks the updater that updateEntry later applies to each entry, so
 * the record is read before the entries. Paths come from makePath, which consults the stick-root
 * and staging switches at every call, so a switch must be set before the path is made.
 */
#include "update/auc/auc_version.h"

#include <atomic>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "platform/os/os_thread.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/xml_stream.h"
#include "storage/fsai/file_access.h"
#include "system/tcsi/assertion.h"
#include "update/auc/auc_entry.h"

namespace AUC {
namespace {

constexpr const char* kAssertSource = "auc/defaultconfig/caucversion";

std::uint32_t gDataVersion = 0;
bool gUseStickRoot = false;
bool gStaging = false;
CAUCVersion::CUpdateFromOldVersion* gUpdater = nullptr;

// The values belong to the update package's thread; a debug build holds
// every use against the thread of the first (by the system's thread id,
// which tells the framework's threads apart even when several share an OS
// thread).
std::atomic<std::uint32_t> gOwner{0};

void checkThread() {
#ifndef NDEBUG
  std::uint32_t none = 0;
  const std::uint32_t self = osl::currentOsThreadId();
  // The first caller finds 0 and stores its id. Later the exchange fails and puts the stored id
  // into `none`: with owner 7, thread 7 compares equal and passes, while thread 9 fails the
  // assertion.
  if (gOwner.compare_exchange_strong(none, self)) return;
  TCSI::assertThat(none == self, kAssertSource);
#endif
}

void removeUpdater() {
  delete gUpdater;
  gUpdater = nullptr;
}

}  // namespace

void CAUCVersion::CUpdateFromVersion1::update(CAUCEntry& entry) {
  auto* parameter = new PARI::CParameter(PARI::VYX_CATALOG_IS_READ_ONLY, new PARI::CVariant(false));
  entry.addProperty(parameter);
}

CAUCVersion::CAUCVersion() {
  checkThread();
  gDataVersion = kCurrentAUCVersion;
  versionInfo_.reset(createVersionInfo());
  applicationVersion_ = versionInfo_->toString();
}

CAUCVersion::~CAUCVersion() {
  checkThread();
  // The updater goes with the record, so the record must outlive the reading of the entries;
  // afterwards updateEntry changes nothing.
  removeUpdater();
}

VER::CVersionInfo* CAUCVersion::createVersionInfo() {
  return new VER::CVersionInfo("EmulatorOrvanelTavi", 33, 20, 31);
}

SERI::IInputStreamer& CAUCVersion::read(SERI::IInputStreamer& streamer) {
  checkThread();
  IComplexType::read(streamer);
  // The old updater goes first, so that a version 3 record read after a version 1 record leaves
  // none installed and its entries stay as read.
  removeUpdater();
  if (gDataVersion == 1) {
    gUpdater = new CUpdateFromVersion1();
    TCSI::assertThat(gUpdater != nullptr, kAssertSource);
  }
  return streamer;
}

void CAUCVersion::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint32_t> version("AucVersion", &gDataVersion);
  // This attribute must come first: on reading it fills the data version that the condition below
  // tests, so a version 1 record is not asked for an application version.
  context.addSimple(version);
  if (gDataVersion > 1) {
    SERI::CSimpleAttribute<std::string> application("ApplicationVersion", &applicationVersion_);
    context.addSimple(application);
  }
}

bool CAUCVersion::read() {
  checkThread();
  SERI::CBufferedFileReader reader(makePath(kFileName, true), "", SERI::eFormatByName, false);
  if (!reader.isGood()) return false;
  SERI::CXML2ObjStreamer streamer(&reader);
  streamer.doReadObject(*this);
  return streamer.getState() == SERI::eStateOk;
}

bool CAUCVersion::write() {
  checkThread();
  // Set before the record is described, since an older backup read earlier may have left its own
  // version in the shared value.
  gDataVersion = kCurrentAUCVersion;
  SERI::CBufferedFileWriter writer(0, makePath(kFileName, true), false);
  if (!writer.isGood()) return false;
  SERI::CObj2XMLStreamer streamer(&writer);
  streamer.doWriteObject(*this);
  streamer.flush();
  return streamer.isGood();
}

void CAUCVersion::releaseThread() { gOwner.store(0); }

std::uint32_t CAUCVersion::getDataVersion() {
  checkThread();
  return gDataVersion;
}

bool CAUCVersion::usesBinaryFiles() { return getDataVersion() > 2; }

bool CAUCVersion::isBeforeVersion4() { return getDataVersion() < 4; }

void CAUCVersion::updateEntry(CAUCEntry& entry) {
  checkThread();
  if (gUpdater != nullptr) gUpdater->update(entry);
}

bool CAUCVersion::hasUpdater() {
  checkThread();
  return gUpdater != nullptr;
}

std::string CAUCVersion::makePath(const std::string& name, bool onStick) {
  checkThread();
  if (!onStick) return name;
  // Stick-root mode is tested before staging and wins over it. For "AUCVersion.xml" the result is
  // "PC_CARD/AUCVersion.xml" here, and "PC_CARD/Backup.new/AUCVersion.xml" only with stick-root
  // off and staging on.
  if (gUseStickRoot) return "PC_CARD/" + name;
  return gStaging ? "PC_CARD/Backup.new/" + name : "PC_CARD/Backup/" + name;
}

void CAUCVersion::setUseStickRoot(bool useStickRoot) {
  checkThread();
  gUseStickRoot = useStickRoot;
}

bool CAUCVersion::getUseStickRoot() {
  checkThread();
  return gUseStickRoot;
}

void CAUCVersion::setStaging(bool staging) {
  checkThread();
  gStaging = staging;
  // Without this, makePath would still put the staged files into the stick's root. Turning staging
  // off does not bring the stick-root mode back.
  if (staging) gUseStickRoot = false;
}

bool CAUCVersion::isStaging() {
  checkThread();
  return gStaging;
}

void CAUCVersion::createBackupFolder() {
  setUseStickRoot(false);
  if (FSAI::IAbstractFactory* factory = FSAI::getFileAccessFactory()) {
    (void)factory->createDirectory(makePath("", true));
  }
}

}  // namespace AUC
