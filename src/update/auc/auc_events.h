// The queued events by which the update controller, the save and restore
// statecharts and the device jobs drive themselves and report to each other.
//
// Each class takes its objects from a pool of its own (8 blocks, named after
// the class) that the package's start-up series builds; a ninth live event
// of a class comes from the global heap. Ownership: the sender makes an
// event with `new`, the runtime deletes it after dispatch. A counted pointer
// handed to an event is copied into it (one reference more) and let go with
// the event; plain pointers (a logic device, a callback) are not owned.
#pragma once

#include <cstdint>

#include "core/mmu/pooled.h"
#include "core/mmu/rc_ptr.h"
#include "platform/oxf/om_event.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/logic_device.h"
#include "system/symi/sub_system_mgr.h"
#include "update/auci/preferred_mode_cb.h"

namespace AUC {

template <class T, oxf::OMEventId Id, MMU::CPoolName Name>
class TAUCEvent : public oxf::OMEvent, public MMU::CPooled<T, Name> {
 public:
  using MMU::CPooled<T, Name>::operator new;
  using MMU::CPooled<T, Name>::operator delete;
  static constexpr oxf::OMEventId kId = Id;
  // Builds the class's pool unless it exists.
  static void buildPool() { (void)MMU::CPooled<T, Name>::getPool(); }
  // Blocks of the class's pool that are free now.
  static std::int32_t getFreeCount() { return MMU::CPooled<T, Name>::getPool().getFreeCount(); }
  // Whether the event is one of this class (by id).
  static bool isTypeOf(const oxf::OMEvent& event) noexcept { return event.getId() == Id; }

 protected:
  TAUCEvent() noexcept : OMEvent(Id) {}
};

// An event that carries one value of type V.
template <class T, oxf::OMEventId Id, MMU::CPoolName Name, class V>
class TAUCValueEvent : public TAUCEvent<T, Id, Name> {
 public:
  const V& getArgument() const noexcept { return argument_; }

 protected:
  explicit TAUCValueEvent(V argument) : argument_(std::move(argument)) {}

 private:
  V argument_;
};

#define AUC_EVENT(name, id)                               \
  class name final : public TAUCEvent<name, id, #name> {  \
   public:                                                \
    name() noexcept = default;                            \
  }

#define AUC_VALUE_EVENT(name, id, type)                                   \
  class name final : public TAUCValueEvent<name, id, #name, type> {       \
   public:                                                                \
    explicit name(type argument) : TAUCValueEvent(std::move(argument)) {} \
  }

using TCatalogNodeConstPtr = MMU::CRcPtrConst<PCC::CCatalogNode>;

AUC_EVENT(evAUCStartMode, 1401);
// The device of the requested name, or null when none is registered.
AUC_VALUE_EVENT(evAUCDeviceNotificationReiveDevice, 1402, SDDI::ILogicDevice*);
AUC_VALUE_EVENT(evAUCLogicDeviceReceiveFolder, 1403, SDDI::TCatalogFolderPtr);
AUC_EVENT(evAUCGetNextChild, 1404);
AUC_VALUE_EVENT(evAUCLogicDeviceReceiveWriter, 1405, SDDI::TCatalogWriterPtr);
AUC_VALUE_EVENT(evAUCLogicDeviceReceiveReader, 1406, SDDI::TCatalogReaderPtr);
AUC_VALUE_EVENT(evAUCPrepareModeChange, 1407, SYMI::TConfirmationTokenPtr);
AUC_VALUE_EVENT(evAUCLogicDeviceReceiveEntry, 1408, SDDI::TCatalogEntryPtr);
AUC_EVENT(evAUCTaskSucceeded, 1409);
AUC_VALUE_EVENT(evAUCGetPreferredMode, 1410, AUCI::IAUCPreferredModeCB*);
AUC_EVENT(evAUCTaskStart, 1411);
// The failure reason (`AUCI::EAUCFailure`).
AUC_VALUE_EVENT(evAUCTaskFailed, 1412, std::int32_t);
AUC_VALUE_EVENT(evAUCEnterMode, 1413, SYMI::TConfirmationTokenPtr);
AUC_EVENT(evAUCRestartSystem, 1414);
// The next catalog node for the check for files to visit.
AUC_VALUE_EVENT(evAUCVisitEntry, 1415, TCatalogNodeConstPtr);

#undef AUC_EVENT
#undef AUC_VALUE_EVENT

// Builds the pool of every event class.
void buildEventPools();

}  // namespace AUC
