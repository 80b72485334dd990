// Device jobs: small active objects that each do one pass of work on one
// logical storage device ("PC_CARD", "Personal" ...) and report one result
// to the `IAUCTaskResult` their caller handed over at the start.
//
// A job asks the storage device manager for the device by name, opens its
// catalog and walks its folders and entries. Every request is answered later
// on the device manager's thread; the answer callbacks only trace and queue
// an event to the job, so the whole walk, every request and every report
// runs on the job's own thread (the update package's). A device error is no
// exception: it is traced on the device's thread and queued as
// `evAUCTaskFailed`, and the job's running state ends the walk and reports.
//
// The base is also the backup record "AUCDevice": the device name and the
// entries of one folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/oxf/om_reactive.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/logic_device.h"
#include "system/sym/state_table.h"
#include "update/auc/auc_entry.h"
#include "update/auci/task_result.h"

namespace oxf {
class OMThread;
}

namespace AUC {

class CAUCDevice : public oxf::OMReactive,
                   public SERI::IComplexType,
                   public SERI::IComplexTypeFactory,
                   public SDDI::IDeviceNotificationCB,
                   public SDDI::ILogicDeviceClientCB {
 public:
  explicit CAUCDevice(oxf::OMThread* thread);
  ~CAUCDevice() override;
  CAUCDevice(const CAUCDevice&) = delete;
  CAUCDevice& operator=(const CAUCDevice&) = delete;

  // Starts a run on the device of the name; the run ends with one report to
  // the result (null is an assertion failure). Not again before it reported.
  void start(const char* deviceName, AUCI::IAUCTaskResult* result);

  // ---- the record "AUCDevice" ----
  const char* getClassName() const override { return "AUCDevice"; }
  // "ImplementationVersion", "DeviceName", "Entries".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  // An entry for "AUCEntry"; nothing else.
  SERI::IComplexType* create(const std::string& className) override;

  // A new entry with design data on "MyDesign", stitch-program data
  // otherwise; owned by the caller until it joins the list.
  CAUCEntry* createEntry() const;
  void clearEntries();
  const std::vector<CAUCEntry*>& getEntries() const noexcept { return entries_; }
  const std::string& getDeviceName() const noexcept { return deviceName_; }

  // ---- the device manager's answers (its thread: trace and queue) ----
  void deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) override;
  void deviceNotificationOnActivated(SDDI::ILogicDevice* device) override;
  void deviceNotificationOnPassivated(SDDI::ILogicDevice* device) override;
  void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) override;

  // ---- the device's answers (its thread: trace and queue) ----
  void logicDeviceCatalogChanged(const SDDI::TCatalogFolderPtr& folder) override;
  // Traced, then queued to the job as a failure of reason 3.
  void logicDeviceError() override;
  void logicDeviceReceiveEntry(const SDDI::TCatalogEntryPtr& entry) override;
  void logicDeviceReceiveEntryName(const std::string& name) override;
  void logicDeviceReceiveFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void logicDeviceReceiveReader(const SDDI::TCatalogReaderPtr& reader) override;
  void logicDeviceReceiveWriter(const SDDI::TCatalogWriterPtr& writer) override;
  // Expected only by the erase job.
  void logicDeviceSuccess() override;

 protected:
  using TFolderConstPtr = MMU::CRcPtrConst<PCC::CCatalogFolder>;
  using TEntryConstPtr = MMU::CRcPtrConst<PCC::CCatalogEntry>;

  // The steps of a walk, on the job's thread.
  virtual void onReceiveEntry(const SDDI::TCatalogEntryPtr& entry);
  // Stores the device and opens its catalog.
  virtual void onReceiveDevice(SDDI::ILogicDevice* device);
  virtual void onGetNextChild();
  virtual void onReceiveFolder(const SDDI::TCatalogFolderPtr& folder);
  virtual void onReceiveReader(const SDDI::TCatalogReaderPtr& reader);
  virtual void onReceiveWriter(const SDDI::TCatalogWriterPtr& writer);
  // The device reported an error: the walk stops (the job's own clean-up),
  // then the failure is reported.
  virtual void onDeviceError();

  // The reactions of running; a job with more rows handles them first.
  virtual oxf::TakeEventStatus onRunning(oxf::OMEvent& ev);

  void queue(oxf::OMEvent* ev);
  static void trace(std::int32_t level, std::int32_t kind, const std::string& text);
  // Makes the folder current, its children unsorted under the iterator.
  void enterFolder(const TFolderConstPtr& folder);
  bool hasNextChild() const;
  MMU::CRcPtrConst<PCC::CCatalogNode> nextChild();
  void pushFolder(const TFolderConstPtr& folder);
  // The first folder becomes the current one, any later one waits on the
  // stack; then the next child is asked for.
  void takeFolder(const TFolderConstPtr& folder);
  // Has the visitor visit the current folder's next child; false when none
  // is left.
  bool acceptNextChild(PCC::IConstCatalogVisitor* visitor);
  // The folder pushed last, taken off the stack; the current folder is null.
  TFolderConstPtr popFolder();
  static SDDI::TCatalogFolderPtr writable(const TFolderConstPtr& folder);

  CAUCEntry* currentEntry_ = nullptr;
  MMU::CRcPtrConst<PCC::CCatalogEntry> currentEntryNode_;
  TFolderConstPtr currentFolder_;
  PCC::CCatalogFolder::CCatalogConstIterator childIterator_;
  std::vector<TFolderConstPtr> folderStack_;
  bool combinationFlag_ = false;
  std::string deviceName_;
  SDDI::ILogicDevice* device_ = nullptr;
  bool designFlag_ = false;
  std::uint32_t implementationVersion_ = 1;
  std::uint16_t objectId_ = 1;
  bool behaviourStarted_ = false;
  std::vector<CAUCEntry*> entries_;
  AUCI::IAUCTaskResult* result_ = nullptr;

  oxf::OMComponentState root_{*this, "CAUCDevice_ROOT"};
  SYM::TLeaf<CAUCDevice> running_{*this, "CAUCDevice_running", root_, &CAUCDevice::onRunning};
};

// Are certain files among the root folder's own entries?
class CAUCDeviceCheckForFiles final : public CAUCDevice, public PCC::IConstCatalogVisitor {
 public:
  explicit CAUCDeviceCheckForFiles(oxf::OMThread* thread) : CAUCDevice(thread) {}

  // A name the next check must find (before `start`).
  void addFileName(const char* name);
  const std::vector<std::string>& getFileNames() const noexcept { return fileNames_; }

  void visitEntry(const TEntryConstPtr& entry) override;
  void visitFolder(const TFolderConstPtr& folder) override;

 protected:
  void onReceiveFolder(const SDDI::TCatalogFolderPtr& folder) override;
  void onDeviceError() override;
  oxf::TakeEventStatus onRunning(oxf::OMEvent& ev) override;

 private:
  void reportResult();

  bool rootVisited_ = false;
  std::vector<std::string> fileNames_;
};

// Deletes every entry of every folder of a device; the folders stay.
class CAUCDeviceErase final : public CAUCDevice, public PCC::IConstCatalogVisitor {
 public:
  explicit CAUCDeviceErase(oxf::OMThread* thread) : CAUCDevice(thread) {}

  void visitEntry(const TEntryConstPtr& entry) override;
  void visitFolder(const TFolderConstPtr& folder) override;
  // A deletion is done.
  void logicDeviceSuccess() override;

 protected:
  void onGetNextChild() override;
  void onReceiveFolder(const SDDI::TCatalogFolderPtr& folder) override;

 private:
  void continueWithNextFolder();
};

// How much space is free on a device (-1 when no device has the name).
class CAUCDeviceGetFreeSpace final : public CAUCDevice {
 public:
  explicit CAUCDeviceGetFreeSpace(oxf::OMThread* thread) : CAUCDevice(thread) {}

 protected:
  void onReceiveDevice(SDDI::ILogicDevice* device) override;
};

}  // namespace AUC
