// The events of the UI utilities' statecharts: the storage-device catalog's
// requests and answers, the knob's movement, the test sound and the bus
// message boxes.
//
// Each event answers the type test for its own id only. Fields are copied in
// at construction; counted pointers hold their own reference until the event
// is deleted after dispatch; plain pointers (a device, a name, a message) are
// not owned. All come from the global allocation except the knob event,
// which has a fixed pool of its own so that a fast-turning knob cannot
// exhaust the heap: its encoder raises one only while fewer than
// `kMIEValueChangedLimit` are alive.
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/pooled.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/om_event.h"
#include "storage/sddi/logic_device.h"
#include "ui/framework/uici/ui_confirmation_token.h"

namespace UICI {
class CMsgUICMessageBoxShow;
}

namespace UICUtil {

enum : oxf::OMEventId {
  evUICUtilInitializeId = 13001,
  evUICUtilDeinitializeId = 13002,
  evUICUtilTerminateId = 13003,
  evUICUtilSDAcquireId = 13004,
  evUICUtilSDReceiveDeviceId = 13005,
  evUICUtilDevicePassivatedId = 13006,
  evUICUtilDeviceActivatedId = 13007,
  evUICUtilPCCReceiveFolderId = 13008,
  evUICUtilSDOpenCatalogEntryReaderId = 13009,
  evUICUtilSDReceiveReaderId = 13010,
  evUICUtilPCCOpenFolderId = 13011,
  evUICUtilMIEValueChangedId = 13012,
  evUICUtilPCCCatalogChangedId = 13013,
  evUICUtilSDCreateCatalogEntryId = 13014,
  evUICUtilSDErrorId = 13015,
  evUICUtilPCCReceiveEntryId = 13016,
  evUICUtilSDOpenCatalogEntryWriterId = 13017,
  evUICUtilSDReceiveWriterId = 13018,
  evUICUtilSDDeleteCatalogEntryId = 13019,
  evUICUtilSDSuccessId = 13020,
  evUICUtilSDChangeCatalogEntryId = 13021,
  evUICUtilSDReceiveEntryNameId = 13022,
  evUICUtilSDMakeUniqueEntryNameId = 13023,
  evUICUtilSDOverwriteCatalogEntryId = 13024,
  evUICUtilSDDeleteAllCatalogEntriesId = 13025,
  evUICUtilFinishedId = 13026,
  evUICUtilSDEmptyAllCatalogEntriesId = 13027,
  evUICUtilTestSoundOnId = 13028,
  evUICUtilTestSoundOffId = 13029,
  evUICUtilMessageBoxShowId = 13030,
  evUICUtilSDDeleteAllCatalogEntriesRecursivelyId = 13031,
};

// At most this many knob events are alive at a time; the encoder drops the
// movement beyond them.
inline constexpr std::int32_t kMIEValueChangedLimit = 10;

// The base of every event of the package: its own id, and a type test that
// answers for that id only (also as a static test on any event).
template <oxf::OMEventId Id>
class TUICUtilEvent : public oxf::OMEvent {
 public:
  static constexpr oxf::OMEventId kId = Id;
  bool isTypeOf(oxf::OMEventId id) const noexcept override { return id == Id; }
  static bool isTypeOf(const oxf::OMEvent& event) noexcept { return event.isTypeOf(Id); }

 protected:
  TUICUtilEvent() noexcept : OMEvent(Id) {}
};

template <oxf::OMEventId Id>
class TUICUtilPlainEvent final : public TUICUtilEvent<Id> {};

// An event with one field.
template <oxf::OMEventId Id, class V>
class TUICUtilValueEvent final : public TUICUtilEvent<Id> {
 public:
  explicit TUICUtilValueEvent(V value) : value(std::move(value)) {}
  const V value;
};

// An entry (or its name) with the property set to give it.
template <oxf::OMEventId Id, class V>
class TUICUtilEntryEvent final : public TUICUtilEvent<Id> {
 public:
  TUICUtilEntryEvent(V entry, SDDI::TPropertiesPtr properties)
      : entry(std::move(entry)), properties(std::move(properties)) {}
  const V entry;
  const SDDI::TPropertiesPtr properties;
};

using evUICUtilInitialize = TUICUtilValueEvent<evUICUtilInitializeId, UICI::CUIConfirmationTokenPtr>;
using evUICUtilDeinitialize = TUICUtilValueEvent<evUICUtilDeinitializeId, UICI::CUIConfirmationTokenPtr>;
using evUICUtilTerminate = TUICUtilPlainEvent<evUICUtilTerminateId>;

// A request to open the named device; the selection parameter chooses what
// the catalog selects, the flag whether the client hears of it.
class evUICUtilSDAcquire final : public TUICUtilEvent<evUICUtilSDAcquireId> {
 public:
  evUICUtilSDAcquire(const char* deviceName, PARI::TParameterConstPtr selection, bool notify)
      : deviceName(deviceName), selection(std::move(selection)), notify(notify) {}
  const char* const deviceName;
  const PARI::TParameterConstPtr selection;
  const bool notify;
};

using evUICUtilSDReceiveDevice = TUICUtilValueEvent<evUICUtilSDReceiveDeviceId, SDDI::ILogicDevice*>;
using evUICUtilDevicePassivated = TUICUtilPlainEvent<evUICUtilDevicePassivatedId>;
using evUICUtilDeviceActivated = TUICUtilPlainEvent<evUICUtilDeviceActivatedId>;
using evUICUtilPCCReceiveFolder = TUICUtilValueEvent<evUICUtilPCCReceiveFolderId, SDDI::TCatalogFolderPtr>;
using evUICUtilSDOpenCatalogEntryReader =
    TUICUtilValueEvent<evUICUtilSDOpenCatalogEntryReaderId, SDDI::TCatalogEntryPtr>;
using evUICUtilSDReceiveReader = TUICUtilValueEvent<evUICUtilSDReceiveReaderId, SDDI::TCatalogReaderPtr>;
using evUICUtilPCCOpenFolder = TUICUtilValueEvent<evUICUtilPCCOpenFolderId, SDDI::TCatalogFolderPtr>;

// The knob's movement (ticks) of one encoder message, from its own pool.
class evUICUtilMIEValueChanged final : public TUICUtilEvent<evUICUtilMIEValueChangedId>,
                                       public MMU::CPooled<evUICUtilMIEValueChanged, "evUICUtilMIEValueChanged"> {
  using TPool = MMU::CPooled<evUICUtilMIEValueChanged, "evUICUtilMIEValueChanged">;

 public:
  explicit evUICUtilMIEValueChanged(std::int32_t delta) noexcept : delta(delta) {}
  using TPool::operator new;
  using TPool::operator delete;
  // The events taken from the pool and not yet deleted.
  static std::int32_t getAllocatedCount() { return TPool::getUsedCount(); }
  const std::int32_t delta;
};

using evUICUtilPCCCatalogChanged = TUICUtilValueEvent<evUICUtilPCCCatalogChangedId, SDDI::TCatalogFolderPtr>;
using evUICUtilSDCreateCatalogEntry = TUICUtilEntryEvent<evUICUtilSDCreateCatalogEntryId, std::string>;
using evUICUtilSDError = TUICUtilPlainEvent<evUICUtilSDErrorId>;
using evUICUtilPCCReceiveEntry = TUICUtilValueEvent<evUICUtilPCCReceiveEntryId, SDDI::TCatalogEntryPtr>;
using evUICUtilSDOpenCatalogEntryWriter =
    TUICUtilValueEvent<evUICUtilSDOpenCatalogEntryWriterId, SDDI::TCatalogEntryPtr>;
using evUICUtilSDReceiveWriter = TUICUtilValueEvent<evUICUtilSDReceiveWriterId, SDDI::TCatalogWriterPtr>;
using evUICUtilSDDeleteCatalogEntry = TUICUtilValueEvent<evUICUtilSDDeleteCatalogEntryId, std::string>;
using evUICUtilSDSuccess = TUICUtilPlainEvent<evUICUtilSDSuccessId>;

// A change of an entry's properties; the flag is handed on with the change.
class evUICUtilSDChangeCatalogEntry final : public TUICUtilEvent<evUICUtilSDChangeCatalogEntryId> {
 public:
  evUICUtilSDChangeCatalogEntry(SDDI::TCatalogEntryPtr entry, SDDI::TPropertiesPtr properties, bool flag)
      : entry(std::move(entry)), properties(std::move(properties)), flag(flag) {}
  const SDDI::TCatalogEntryPtr entry;
  const SDDI::TPropertiesPtr properties;
  const bool flag;
};

using evUICUtilSDReceiveEntryName = TUICUtilValueEvent<evUICUtilSDReceiveEntryNameId, std::string>;
using evUICUtilSDMakeUniqueEntryName = TUICUtilPlainEvent<evUICUtilSDMakeUniqueEntryNameId>;
using evUICUtilSDOverwriteCatalogEntry =
    TUICUtilEntryEvent<evUICUtilSDOverwriteCatalogEntryId, SDDI::TCatalogEntryPtr>;
using evUICUtilSDDeleteAllCatalogEntries = TUICUtilPlainEvent<evUICUtilSDDeleteAllCatalogEntriesId>;
using evUICUtilFinished = TUICUtilPlainEvent<evUICUtilFinishedId>;
using evUICUtilSDEmptyAllCatalogEntries = TUICUtilPlainEvent<evUICUtilSDEmptyAllCatalogEntriesId>;
using evUICUtilTestSoundOn = TUICUtilPlainEvent<evUICUtilTestSoundOnId>;
using evUICUtilTestSoundOff = TUICUtilPlainEvent<evUICUtilTestSoundOffId>;
// The received show message; not owned (its server holds the reference).
using evUICUtilMessageBoxShow = TUICUtilValueEvent<evUICUtilMessageBoxShowId, UICI::CMsgUICMessageBoxShow*>;
using evUICUtilSDDeleteAllCatalogEntriesRecursively =
    TUICUtilPlainEvent<evUICUtilSDDeleteAllCatalogEntriesRecursivelyId>;

}  // namespace UICUtil
