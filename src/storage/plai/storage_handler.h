// The request interface of the persistence layer: how other packages load,
// select, store, exchange, delete, renumber and update stored objects by
// class name and 16-bit object id, and how the answers come back.
//
// Every request is queued to the storage handler, which serves one at a
// time on the persistence manager's thread ("PLA") and answers on that thread
// through the callback given with the request: `onDataReceived` with the
// object a select or a load produced, `onRequestDone` with a status (see
// ERequestStatus) for everything else. `registerCreator` and `shutDown` have
// no answer. The synchronous operations wait for the answer with a
// `CAccessSynch` of their own; they must never be called on the "PLA"
// thread, which would wait for itself. `isClassInCatalog` is answered at once
// from the class catalog, which does not change while the handler lives.
//
// Texts given to a request are copied into it: the caller's strings may go
// as soon as the call returns. Objects, factories and callbacks are not
// copied; they must live until the answer came.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "platform/oxf/event_flag.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "storage/fsai/archive_access.h"

namespace oxf {
class OMThread;
}

namespace PLAI {

// Each pair's first is an object's id now, its second the id it gets (the
// low 16 bits of each count).
using TObjectIdPairs = FSAI::TObjectIdPairs;

// What `onRequestDone` answers.
enum ERequestStatus : int {
  eRequestPending = 0,  // no answer yet (a CAccessSynch before it)
  eRequestDone = 1,
  eRequestFailed = 2,
  eStoreCatalogFailed = 3,
  eDeleteAllOfClassFailed = 4,
};

class IReceiveDataCB {
 public:
  virtual ~IReceiveDataCB() = default;
  // The request produced this object (a select: the receiver owns it); null
  // when it produced none.
  virtual void onDataReceived(SERI::IComplexType* object) = 0;
  virtual void onRequestDone(int status) = 0;
};

// The callback of a caller that waits for its answer, on its own stack for
// the duration of one request.
class CAccessSynch final : public IReceiveDataCB {
 public:
  // On the thread that serves the requests the answer could never come:
  // made there, it is an assertion failure, traced with its reason first.
  CAccessSynch();
  ~CAccessSynch() override;
  CAccessSynch(const CAccessSynch&) = delete;
  CAccessSynch& operator=(const CAccessSynch&) = delete;

  // Keeps the object; status 1 for an object, 2 for none; wakes the waiter.
  void onDataReceived(SERI::IComplexType* object) override;
  // Keeps the status; wakes the waiter.
  void onRequestDone(int status) override;
  // Until the answer came, without time-out.
  void wait();
  bool isSuccessful() const noexcept { return status_ == eRequestDone; }
  SERI::IComplexType* getData() const noexcept { return data_; }
  int getStatus() const noexcept { return status_; }

  // The thread on which the storage handler serves requests (none: no
  // handler); set by the handler for its life.
  static void setServingThread(oxf::OMThread* thread) noexcept;

 private:
  std::unique_ptr<oxf::OMOSEventFlag> flag_;
  SERI::IComplexType* data_ = nullptr;
  int status_ = eRequestPending;
};

// What `updateAllOfClass` does to every stored object of a class: load the
// object into `getObjectToLoad` (none skips loading), `update` it, store
// `getObjectToStore` (none stores nothing). Counted (16 bits, through the OS
// services' locked counters): the poster and the handler both hold it, and
// the last release deletes it. A copy starts uncounted.
class IInstanceUpdateOperator {
 public:
  virtual ~IInstanceUpdateOperator() = default;
  virtual SERI::IComplexType* getObjectToLoad() = 0;
  virtual SERI::IComplexType* getObjectToStore() = 0;
  virtual bool update() = 0;

  void addRef();
  void release();
  std::int16_t getRefCount() const noexcept { return refCount_; }

 protected:
  IInstanceUpdateOperator() = default;
  IInstanceUpdateOperator(const IInstanceUpdateOperator&) noexcept {}
  IInstanceUpdateOperator& operator=(const IInstanceUpdateOperator&) noexcept { return *this; }

 private:
  std::int16_t refCount_ = 0;
};

using TUpdateOperatorPtr = MMU::CRcPtr<IInstanceUpdateOperator>;

class IStorageHandler {
 public:
  virtual ~IStorageHandler() = default;
  // Removes every stored object of the class; nothing at all without a
  // callback. Status 1, 2 (not in the catalog) or 4.
  virtual void deleteAllOfClass(const char* className, IReceiveDataCB* callback) = 0;
  // Removes the object and frees its id. Status 1 or 2.
  virtual void deleteObject(const std::string& className, std::uint16_t objectId,
                            IReceiveDataCB* callback) = 0;
  virtual bool isClassInCatalog(const char* className) = 0;
  // Whether the catalog keeps the class's objects in the named archive
  // ("UserSettings.oba", say); answered at once, as `isClassInCatalog`.
  virtual bool isClassKeptIn(const char* className, const std::string& archiveName) = 0;
  // Waits: loads the object's stored state by its own id, from the class's
  // entry (the object's class name when none is given).
  virtual bool loadObject(SERI::IComplexType& object, const char* className) = 0;
  virtual bool loadObject(SERI::IComplexType& object) = 0;
  // Renumbers stored objects of the class. Status 1 or 2.
  virtual void patchObjectIds(const std::string& className, const TObjectIdPairs& pairs,
                              IReceiveDataCB* callback) = 0;
  // The factory that makes the class's objects when one is selected.
  virtual void registerCreator(const std::string& className,
                               SERI::IComplexTypeFactory* creator) = 0;
  // A new object of the class (made by the factory) with the stored state of
  // the id: `onDataReceived`, or status 2.
  virtual void selectObject(const std::string& className, std::uint16_t objectId,
                            SERI::IComplexTypeFactory* factory, IReceiveDataCB* callback) = 0;
  // The handler serves no further request.
  virtual void shutDown() = 0;
  // Stores the object (one without id gets one first). Status 1 or 2.
  virtual void storeObject(SERI::IComplexType* object, IReceiveDataCB* callback,
                           const char* className) = 0;
  virtual void storeObject(SERI::IComplexType* object, IReceiveDataCB* callback) = 0;
  // Applies the operator to every stored object of the class. Status 1 or 2.
  virtual void updateAllOfClass(const char* className, TUpdateOperatorPtr updateOperator,
                                IReceiveDataCB* callback) = 0;
  // Stores the object and the objects it refers to. Status 1 or 2.
  virtual void xchangeObject(SERI::IComplexType* object, IReceiveDataCB* callback,
                             const char* className) = 0;
  // Waits: the file `replacement` takes the place of the file of the named
  // archive in one step (a rename over it), served in the order of every
  // other request, so that no store runs meanwhile; the archive then reads
  // the new file afresh instead of going by what it knew of the old one.
  // False when the rename failed (the old file is kept).
  virtual bool replaceArchiveFile(const std::string& replacement, const std::string& archiveName) = 0;
  // Waits: whether the file (a copy from outside, such as a backup's) holds
  // an object archive that the named archive's classes read whole, as the
  // next start would read it (PLA's `checkArchiveFile`), in the order of
  // every other request; nothing of the file is changed. False with the
  // reason otherwise.
  virtual bool checkArchiveFile(const std::string& file, const std::string& archiveName, std::string& why) = 0;
};

}  // namespace PLAI
