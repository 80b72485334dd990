// The request events of the persistence layer: every request to the storage
// handler travels as one of them through the handler's queue.
//
// Each class takes its objects from a pool of its own (capacities:
// core/mmu/pool_capacities.h); the poster makes one with `new`, the runtime
// deletes it after dispatch. Texts are copies (an empty text stands for "none
// given"); objects, factories and callbacks are the caller's and must live
// until the answer. An update operator is held counted while the event lives.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "storage/plai/storage_handler.h"

namespace PLAI {

inline constexpr oxf::OMEventId evPALSelectObject_id = 4601;
inline constexpr oxf::OMEventId evPALDeleteObject_id = 4602;
inline constexpr oxf::OMEventId evPALStoreObject_id = 4603;
inline constexpr oxf::OMEventId evPALRegisterCreator_id = 4604;
inline constexpr oxf::OMEventId evPALShutDown_id = 4605;
inline constexpr oxf::OMEventId evPALLoadObject_id = 4606;
inline constexpr oxf::OMEventId evPALassignNewObjectId_id = 4607;
inline constexpr oxf::OMEventId evPALstoreSerializable_id = 4608;
inline constexpr oxf::OMEventId evPALloadSerializable_id = 4609;
inline constexpr oxf::OMEventId evPALStoreCatalog_id = 4610;
inline constexpr oxf::OMEventId evPALUpdateAllOfClass_id = 4611;
inline constexpr oxf::OMEventId evPALdeleteAllOfClass_id = 4612;
inline constexpr oxf::OMEventId evPALxchangeObject_id = 4613;
inline constexpr oxf::OMEventId evPALPatchObjectIds_id = 4614;
inline constexpr oxf::OMEventId evPALReplaceArchiveFile_id = 4615;
inline constexpr oxf::OMEventId evPALCheckArchiveFile_id = 4616;

// The text, or null when none was given.
inline const char* textOrNull(const std::string& text) noexcept {
  return text.empty() ? nullptr : text.c_str();
}
inline std::string copyOf(const char* text) { return text != nullptr ? text : ""; }

class evPALSelectObject final : public oxf::OMEvent,
                                public MMU::CPooled<evPALSelectObject, "evPALSelectObject"> {
 public:
  evPALSelectObject(std::string className, std::uint16_t objectId,
                    SERI::IComplexTypeFactory* factory, IReceiveDataCB* callback)
      : OMEvent(evPALSelectObject_id),
        className(std::move(className)),
        objectId(objectId),
        factory(factory),
        callback(callback) {}
  const std::string className;
  const std::uint16_t objectId;
  SERI::IComplexTypeFactory* const factory;
  IReceiveDataCB* const callback;
};

class evPALDeleteObject final : public oxf::OMEvent,
                                public MMU::CPooled<evPALDeleteObject, "evPALDeleteObject"> {
 public:
  evPALDeleteObject(std::string className, std::uint16_t objectId, IReceiveDataCB* callback)
      : OMEvent(evPALDeleteObject_id),
        className(std::move(className)),
        objectId(objectId),
        callback(callback) {}
  const std::string className;
  const std::uint16_t objectId;
  IReceiveDataCB* const callback;
};

// A request about one object, of its own class or of the one named: a
// store, or an exchange.
template <oxf::OMEventId Id, MMU::CPoolName Name>
class TObjectRequest final : public oxf::OMEvent,
                             public MMU::CPooled<TObjectRequest<Id, Name>, Name> {
 public:
  TObjectRequest(SERI::IComplexType* object, IReceiveDataCB* callback, std::string className)
      : OMEvent(Id), object(object), callback(callback), className(std::move(className)) {}
  SERI::IComplexType* const object;
  IReceiveDataCB* const callback;
  // Empty: the object's own class name.
  const std::string className;
};

using evPALStoreObject = TObjectRequest<evPALStoreObject_id, "evPALStoreObject">;
using evPALxchangeObject = TObjectRequest<evPALxchangeObject_id, "evPALxchangeObject">;

class evPALRegisterCreator final
    : public oxf::OMEvent,
      public MMU::CPooled<evPALRegisterCreator, "evPALRegisterCreator"> {
 public:
  evPALRegisterCreator(std::string className, SERI::IComplexTypeFactory* creator)
      : OMEvent(evPALRegisterCreator_id), className(std::move(className)), creator(creator) {}
  const std::string className;
  SERI::IComplexTypeFactory* const creator;
};

class evPALShutDown final : public oxf::OMEvent,
                            public MMU::CPooled<evPALShutDown, "evPALShutDown"> {
 public:
  evPALShutDown() noexcept : OMEvent(evPALShutDown_id) {}
};

class evPALLoadObject final : public oxf::OMEvent,
                              public MMU::CPooled<evPALLoadObject, "evPALLoadObject"> {
 public:
  evPALLoadObject(SERI::IComplexType* object, IReceiveDataCB* callback, std::string className,
                  std::string importFileName)
      : OMEvent(evPALLoadObject_id),
        object(object),
        callback(callback),
        className(std::move(className)),
        importFileName(std::move(importFileName)) {}
  SERI::IComplexType* const object;
  IReceiveDataCB* const callback;
  // Empty: the object's own class name.
  const std::string className;
  // Empty: none.
  const std::string importFileName;
};

class evPALassignNewObjectId final
    : public oxf::OMEvent,
      public MMU::CPooled<evPALassignNewObjectId, "evPALassignNewObjectId"> {
 public:
  evPALassignNewObjectId(std::string className, std::uint16_t* result, IReceiveDataCB* callback)
      : OMEvent(evPALassignNewObjectId_id),
        className(std::move(className)),
        result(result),
        callback(callback) {}
  const std::string className;
  std::uint16_t* const result;
  IReceiveDataCB* const callback;
};

class evPALstoreSerializable final
    : public oxf::OMEvent,
      public MMU::CPooled<evPALstoreSerializable, "evPALstoreSerializable"> {
 public:
  evPALstoreSerializable(SERI::IComplexType* object, std::string fileName,
                         IReceiveDataCB* callback)
      : OMEvent(evPALstoreSerializable_id),
        object(object),
        fileName(std::move(fileName)),
        callback(callback) {}
  SERI::IComplexType* const object;
  const std::string fileName;
  IReceiveDataCB* const callback;
};

class evPALloadSerializable final
    : public oxf::OMEvent,
      public MMU::CPooled<evPALloadSerializable, "evPALloadSerializable"> {
 public:
  evPALloadSerializable(SERI::IComplexType* object, std::string fileName, std::string folder,
                        IReceiveDataCB* callback)
      : OMEvent(evPALloadSerializable_id),
        object(object),
        fileName(std::move(fileName)),
        folder(std::move(folder)),
        callback(callback) {}
  SERI::IComplexType* const object;
  const std::string fileName;
  const std::string folder;
  IReceiveDataCB* const callback;
};

class evPALStoreCatalog final : public oxf::OMEvent,
                                public MMU::CPooled<evPALStoreCatalog, "evPALStoreCatalog"> {
 public:
  explicit evPALStoreCatalog(IReceiveDataCB* callback)
      : OMEvent(evPALStoreCatalog_id), callback(callback) {}
  IReceiveDataCB* const callback;
};

class evPALUpdateAllOfClass final
    : public oxf::OMEvent,
      public MMU::CPooled<evPALUpdateAllOfClass, "evPALUpdateAllOfClass"> {
 public:
  evPALUpdateAllOfClass(std::string className, TUpdateOperatorPtr updateOperator,
                        IReceiveDataCB* callback)
      : OMEvent(evPALUpdateAllOfClass_id),
        className(std::move(className)),
        updateOperator(std::move(updateOperator)),
        callback(callback) {}
  const std::string className;
  TUpdateOperatorPtr updateOperator;
  IReceiveDataCB* const callback;
};

class evPALdeleteAllOfClass final
    : public oxf::OMEvent,
      public MMU::CPooled<evPALdeleteAllOfClass, "evPALdeleteAllOfClass"> {
 public:
  evPALdeleteAllOfClass(std::string className, IReceiveDataCB* callback)
      : OMEvent(evPALdeleteAllOfClass_id), className(std::move(className)), callback(callback) {}
  const std::string className;
  IReceiveDataCB* const callback;
};

class evPALPatchObjectIds final : public oxf::OMEvent,
                                  public MMU::CPooled<evPALPatchObjectIds, "evPALPatchObjectIds"> {
 public:
  evPALPatchObjectIds(std::string className, TObjectIdPairs pairs, IReceiveDataCB* callback)
      : OMEvent(evPALPatchObjectIds_id),
        className(std::move(className)),
        pairs(std::move(pairs)),
        callback(callback) {}
  const std::string className;
  const TObjectIdPairs pairs;
  IReceiveDataCB* const callback;
};

class evPALReplaceArchiveFile final
    : public oxf::OMEvent,
      public MMU::CPooled<evPALReplaceArchiveFile, "evPALReplaceArchiveFile"> {
 public:
  evPALReplaceArchiveFile(std::string replacement, std::string archiveName, IReceiveDataCB* callback)
      : OMEvent(evPALReplaceArchiveFile_id),
        replacement(std::move(replacement)),
        archiveName(std::move(archiveName)),
        callback(callback) {}
  const std::string replacement;
  const std::string archiveName;
  IReceiveDataCB* const callback;
};

// The answer's reason goes to the waiting caller's text.
class evPALCheckArchiveFile final
    : public oxf::OMEvent,
      public MMU::CPooled<evPALCheckArchiveFile, "evPALCheckArchiveFile"> {
 public:
  evPALCheckArchiveFile(std::string file, std::string archiveName, std::string* why, IReceiveDataCB* callback)
      : OMEvent(evPALCheckArchiveFile_id),
        file(std::move(file)),
        archiveName(std::move(archiveName)),
        why(why),
        callback(callback) {}
  const std::string file;
  const std::string archiveName;
  std::string* const why;
  IReceiveDataCB* const callback;
};

}  // namespace PLAI
