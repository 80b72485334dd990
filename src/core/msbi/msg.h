// Bus messages: the small numbered objects that any thread sends on the
// message bus.
//
// A message is made with plain `new` by its sender (counted global
// allocation, not a pool), handed to `IMsgBus::send` and forgotten. From then
// on it lives by its reference count: the bus holds one reference while it
// queues and dispatches the message, every bus client that re-posts it holds
// one until it has processed it, and the last `release` deletes it. Counts
// change through the OS services' interlocked operations, so references may
// be dropped on any thread. Destroying a message that still has references
// is an assertion failure.
//
// Each type knows its id and name and calls its own handler operation
// (`dispatchTo`), which gives the handlers a double dispatch on the type.
#pragma once

#include <cstdint>

#include "serialization/bti/typed_writer.h"

namespace MSBI {

class IMsgHandler;

// The type ids of the bus messages (19 is not used).
enum EMsgTypeId : std::int32_t {
  eMsgException = 1,
  eMsgEbyLoadStitchData = 2,
  eMsgEbyRecalculateStitchData = 3,
  eMsgEbyRecalculateStitchDataResult = 4,
  eMsgEbyRecalculateStitchDataProgress = 5,
  eMsgEbyRecalculateStitchDataAbort = 6,
  eMsgSrcCommand = 7,
  eMsgSrcResponse = 8,
  eMsgSimKeyPressed = 9,
  eMsgSimKeyReleased = 10,
  eMsgSimEncoderValueChanged = 11,
  eMsgSystemInitialized = 12,
  eMsgEnterInitialMode = 13,
  eMsgEnterSewingMode = 14,
  eMsgEnterEmbroideryMode = 15,
  eMsgEnterSetupMode = 16,
  eMsgEnterServiceMode = 17,
  eMsgEnterProductionTestMode = 18,
  eMsgEnterPreviousRunMode = 20,
  eMsgEnterStitchRegulatorMode = 21,
  eMsgTerminateSystem = 22,
  eMsgAllowChangeRunMode = 23,
  eMsgSewLoadNewCombination = 24,
  eMsgSewLoadAndInsertCombination = 25,
  eMsgSewLoadCombinationAndReplacePattern = 26,
  eMsgSewStitchSnapShot = 27,
  eMsgSewRemovePatternFromCombination = 28,
  eMsgSewSaveCombination = 29,
  eMsgSewRewindToStart = 30,
  eMsgSewSaveStitchSettings = 31,
  eMsgSewResetStitchSettings = 32,
  eMsgPTStatus = 33,
  eMsgPTUserConfirmed = 34,
  eMsgAppModeStarted = 35,
  eMsgUIMessageBox = 36,
  eMsgUIMessageBoxResult = 37,
  // Not a message: a handler that enables it accepts every type.
  eMsgAnyType = 40,
};

class IMsg {
 public:
  virtual ~IMsg() = default;
  IMsg(const IMsg&) = delete;
  IMsg& operator=(const IMsg&) = delete;

  virtual void addRef() = 0;
  virtual void deleteThis() = 0;
  // The class name without its leading "C".
  virtual const char* getName() const = 0;
  virtual std::int32_t getTypeId() const = 0;
  // Calls the handler's operation for this type with this message.
  virtual void dispatchTo(IMsgHandler& handler) = 0;
  virtual void release() = 0;
  // Writes the payload as text; most types write nothing.
  virtual BTI::ITypedWriter& dumpFields(BTI::ITypedWriter& writer) const { return writer; }
  virtual BTI::ITypedWriter& dumpName(BTI::ITypedWriter& writer) const {
    return writer.writeCString(getName());
  }

  // The handler that made the message; set only by the bus-to-channel bridge
  // so that it does not take its own messages back.
  IMsgHandler* getOrigin() const noexcept { return origin_; }
  void setOrigin(IMsgHandler* origin) noexcept { origin_ = origin; }

 protected:
  IMsg() = default;

 private:
  IMsgHandler* origin_ = nullptr;
};

class CMsg : public IMsg {
 public:
  // Asserts that no reference is left.
  ~CMsg() override;

  void addRef() override;
  void release() override;
  void deleteThis() override;

  std::int32_t getRefCount() const noexcept { return refCount_; }

 protected:
  CMsg() = default;

 private:
  std::int32_t refCount_ = 0;
};

// Name, two blanks, then the fields: the text of a message in traces.
BTI::ITypedWriter& dumpMsg(BTI::ITypedWriter& writer, const IMsg& msg);

}  // namespace MSBI
