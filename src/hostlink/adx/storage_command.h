// The storage walk that the host's storage commands share: a host path is
// split into a device name, the folders below the device's root and a last
// name; the command asks the device manager for the device, opens its
// catalog and walks down one folder per visit until it stands in the folder
// it acts in.
//
// Paths from the host stay inside the device: before any device request,
// every folder name of the path and the last name must be a name a device
// accepts (storage/sddi/node_name.h); a refused name ends the command with
// code 17, traced with the name. Empty names are left to the walk.
//
// Threads and life. `execute` runs on the data exchange's thread; the device
// manager and the device answer on the storage layer's thread, where the
// walk, with its synchronous visits, runs. A command may be let go by the
// service (after its reply or its time-out) before a request it made is
// answered: every request holds the command until its answer has come, so
// no answer reaches a deleted command. A catalog change report is no answer
// of a request and holds nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_trace.h"
#include "hostlink/adx/cmd_base.h"
#include "serialization/seri/complex_type.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/device_mgr.h"
#include "storage/plai/storage_handler.h"
#include "storage/sddi/logic_device.h"

namespace ADX {

// A host path taken apart: the device name (before the first "/"), the
// folders between device and last name, and the last name.
struct SStoragePath {
  std::string device;
  std::string parent;
  std::string leaf;
};

// `CCmdBase::normalizePath`, then: the device name before the first "/" (the
// whole path without one, the rest then being "/"); the rest split at its
// last "/" into parent path and last name (no "/": no parent path).
SStoragePath splitStoragePath(const std::string& path);

// Whether every non-empty "/"-separated component of the text is a name a
// device accepts; the first refused one is traced as `who` refusing it.
bool acceptPathNames(const char* who, const std::string& names);

// What a command's field reader did with a field.
enum class EField { eTaken, eUnknown, eRefused };

// Reads the fields of a request: `take(key, fields, length)` reads a field
// it knows (eTaken), leaves an unknown one (eUnknown), which is skipped with
// the warning `unknown(key)` writes, or refuses the request (eRefused),
// which ends the reading. False, with result code 5 for a field that runs
// past the request, when the reading did not end well.
template <class FTake, class FUnknown>
bool readRequestFields(CCmdBase& command, BTI::ITypedReader& reader, std::int64_t remaining, FTake&& take,
                       FUnknown&& unknown) {
  CRequestFields fields(reader, remaining);
  std::string key;
  std::uint32_t length = 0;
  while (fields.next(key, length)) {
    const EField field = take(key, fields, length);
    if (field == EField::eRefused) return false;
    if (field == EField::eUnknown) {
      unknown(key);
      fields.skip(length);
    }
  }
  if (!fields.isMalformed()) return true;
  traceError(command.getName() + ": a field runs past the end of the request.");
  command.setResultCode(eResultBadIntegerField);
  return false;
}

// The bytes of a file moved whole between a device and the host: read raw
// in pieces of up to 2048 until the input gives nothing, written raw. The
// class that uses it heads its traces.
class CDesignBytes : public SERI::ISerializable {
 public:
  static constexpr const char* kClassName = "CDesignData";
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  const std::string& getData() const noexcept { return data_; }

 protected:
  // `owner` heads the traces; `traceWrite`: writing is traced too.
  CDesignBytes(const char* owner, bool traceWrite) : owner_(owner), traceWrite_(traceWrite) {}

 private:
  const char* owner_;
  bool traceWrite_;
  std::string data_;
};

class CStorageCommand : public CCmdBase,
                        public PLAI::IReceiveDataCB,
                        public SDDI::IDeviceNotificationCB,
                        public SDDI::ILogicDeviceClientCB,
                        public PCC::ICatalogVisitor,
                        public PCC::IConstCatalogVisitor {
 public:
  bool isAsynchronous() const override { return true; }

  // ---- the persistence manager's answer ----
  // Takes over and drops what arrives.
  void onDataReceived(SERI::IComplexType* object) final;
  // Kind 1: "true" and done; else "false" with 3 (kind 0), 7 (2), 9 (3) or
  // 4 (any other).
  void onRequestDone(int kind) override;

  // ---- the device manager's answers ----
  void deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) final;
  void deviceNotificationOnActivated(SDDI::ILogicDevice*) final {}
  void deviceNotificationOnPassivated(SDDI::ILogicDevice*) final {}
  // None: code 20 (traced unless the command is quiet); else the device is
  // kept and its catalog opened.
  void deviceNotificationReceiveDevice(SDDI::ILogicDevice* device) final;

  // ---- the device's answers: each but the change report lets go of its
  // request's hold ----
  void logicDeviceCatalogChanged(const SDDI::TCatalogFolderPtr& folder) final;
  void logicDeviceError() final;
  void logicDeviceReceiveEntry(const SDDI::TCatalogEntryPtr& entry) final;
  void logicDeviceReceiveEntryName(const std::string& name) final;
  void logicDeviceReceiveFolder(const SDDI::TCatalogFolderPtr& folder) final;
  void logicDeviceReceiveReader(const SDDI::TCatalogReaderPtr& reader) final;
  void logicDeviceReceiveWriter(const SDDI::TCatalogWriterPtr& writer) final;
  void logicDeviceSuccess() final;

  // ---- the walk's visits, read-only or not: both reach the same hooks ----
  void visitEntry(const MMU::CRcPtr<PCC::CCatalogEntry>& entry) final;
  void visitFolder(const MMU::CRcPtr<PCC::CCatalogFolder>& folder) final;
  void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) final;
  void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) final;

  const std::string& getDeviceName() const noexcept { return deviceName_; }

 protected:
  // `className` names the command in its traces ("CCmdDeleteFile").
  explicit CStorageCommand(const char* className) : className_(className) {}

  // Takes the path apart into device name, path to walk and last name (the
  // last name upper-cased when asked); at root when there is no parent path.
  void splitPath(bool upperLeaf);
  // The start of the commands that act on a last name found without case:
  // the path taken apart (the last name upper-cased), the info trace
  // `trace` followed by "<device> <parent path> <last name>", the names
  // checked and the device asked for. False when the command failed at once.
  bool startWalk(const std::string& trace);
  // Checks the names of the path still to walk and the last name: a refused
  // one sets code 17 and answers false.
  bool acceptNames();
  // Whether the path named a device; without one, "No device name given."
  // and code 21.
  bool hasDeviceName();
  // Asks the device manager for the device; false without one.
  bool lookUpDevice();
  // A request to the device; the command is held until its answer.
  template <class FRequest>
  bool askDevice(FRequest&& request) {
    expectAnswer();
    if (device_ != nullptr && request(*device_)) return true;
    (void)answered();
    return false;
  }

  // The descent step of the walk (below): the current folder becomes the
  // target's parent (eArrived), the next folder to visit (eDeeper, already
  // visited on return), or a folder of the path is missing (eMissing, named
  // by `missing`).
  enum class EDescent { eArrived, eDeeper, eMissing };
  EDescent descend(const SDDI::TCatalogFolderPtr& folder, std::string& missing);
  // A visit of the walk: true when the command now stands in the folder to
  // act in (`current_`). No folder ends the command with `nullCode`; a
  // folder of the path that is missing clears path given and ends it with
  // 17 (after `onMissingFolder`).
  bool arriveAt(const SDDI::TCatalogFolderPtr& folder, std::uint32_t nullCode);
  // Whether a visit comes from the walk down to the folder to act in, and
  // not from a sub-folder met there.
  bool isWalkVisit() const { return pathGiven_ && (!path_.empty() || atRoot_); }

  // Hooks of the answers and visits (default: nothing).
  virtual void onDevice(SDDI::ILogicDevice& device);
  virtual void onCatalogChanged(const SDDI::TCatalogFolderPtr&) {}
  virtual void onError() {}
  virtual void onEntry(const SDDI::TCatalogEntryPtr& entry) { visitEntry(entry); }
  virtual void onFolder(const SDDI::TCatalogFolderPtr& folder);
  virtual void onReader(const SDDI::TCatalogReaderPtr&) {}
  virtual void onWriter(const SDDI::TCatalogWriterPtr&) {}
  virtual void onSuccess() {}
  virtual void onVisitEntry(const SDDI::TCatalogEntryPtr&) {}
  virtual void onVisitFolder(const SDDI::TCatalogFolderPtr&) {}
  virtual void onMissingFolder(const std::string&) {}
  // Whether "device is null!" and "found device" are left out.
  virtual bool isQuiet() const { return false; }

  // Reads the one field "Path" (sets path given), every other field is
  // skipped with the warning `unknown` makes of its key. False, path given
  // cleared, when the request could not be read.
  template <class FUnknown>
  bool readPath(BTI::ITypedReader& reader, std::int64_t remaining, FUnknown&& unknown) {
    const bool read = readRequestFields(
        *this, reader, remaining,
        [this](const std::string& key, CRequestFields& fields, std::uint32_t length) {
          if (key != "Path") return EField::eUnknown;
          path_ = fields.readText(length);
          pathGiven_ = true;
          return EField::eTaken;
        },
        [&unknown](const std::string& key) { traceWarning(unknown(key)); });
    if (!read) pathGiven_ = false;
    return read;
  }
  // "true" Status reply, then done with 0 (once).
  void succeed();
  // The Status reply built on success, else "false" with the code.
  std::string statusReply();
  // Visits every child of the folder in the order of the property, read-only.
  void visitChildren(const SDDI::TCatalogFolderPtr& folder, std::int32_t propertyId, bool ascending);

  const char* className_;
  bool pathGiven_ = false;
  std::string path_;
  // The folders between device and last name, as the path gave them.
  std::string parentPath_;
  std::string deviceName_;
  std::string leafName_;
  bool atRoot_ = false;
  SDDI::IDeviceMGR* deviceManager_ = nullptr;
  SDDI::ILogicDevice* device_ = nullptr;
  // The folder the walk stands in.
  SDDI::TCatalogFolderPtr current_;

  // Holds the command until an answer comes (a request made, a callback
  // handed out).
  void expectAnswer();
  // Lets go of one hold; keeps the command alive to the end of the
  // answer's call.
  std::shared_ptr<CCmdBase> answered();

 private:
  std::atomic<std::int32_t> outstanding_{0};
};

}  // namespace ADX
