// The upper thread sensor's value as the upper thread observer publishes it
// at every change (`CMsgUTOSensorValueChanged`, "NewValue": 0 = no thread
// seen), and the script command that waits for it
// (`CCmdUTOCheckSensorValueChanged`).
//
// The class keeps the value of the last message delivered on its channel
// (0 before any), written while the channel delivers, under the channel's
// lock, before the receivers get the message; `getLastValue` reads it under
// the same lock from any thread.
//
// The command: a last value that already says what "UTOSensorValueSet"
// waits for (thread seen: true, none: false) ends it successfully at once;
// otherwise it listens on the session's thread until a message says so, for
// "TimeoutMs" (0 or less: without limit), and fails at the time-out.
// Messages that say otherwise are ignored. An aborted command stays in the
// channel and ignores what still comes.
#pragma once

#include <cstdint>
#include <memory>

#include "core/msgi/msg_class.h"
#include "scripts/cmdi/cmd.h"

namespace UTOI {

class CMsgUTOSensorValueChanged final
    : public MSGI::TMessage<CMsgUTOSensorValueChanged, "CMsgUTOSensorValueChanged"> {
 public:
  CMsgUTOSensorValueChanged() = default;
  explicit CMsgUTOSensorValueChanged(std::uint32_t value) : NewValue(value) {}

  // "NewValue", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Keeps the value as the last one, then delivers.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;
  std::uint32_t getNewValue() const noexcept { return NewValue; }

  // The last "NewValue" delivered; 0 before any.
  static std::uint32_t getLastValue();

  class CMsgUTOSensorValueChangedSender : public MSGI::IMsgSender {
   public:
    CMsgUTOSensorValueChangedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::uint32_t value) { return IMsgSender::send(new CMsgUTOSensorValueChanged(value)); }
    using IMsgSender::send;
  };

  class CMsgUTOSensorValueChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUTOSensorValueChangedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgUTOSensorValueChanged& message) = 0;
  };

  std::uint32_t NewValue = 0;
};

class CCmdUTOCheckSensorValueChanged final : public CMDI::ICmd {
 public:
  class CUTOSensorValueChangedReceiver;

  CCmdUTOCheckSensorValueChanged();
  ~CCmdUTOCheckSensorValueChanged() override;
  const char* getClassName() const override { return "CCmdUTOCheckSensorValueChanged"; }
  // "TimeoutMs", "UTOSensorValueSet", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  // Stops listening, ends as failed.
  void onTimeout() override;

  std::int32_t TimeoutMs = 0;
  bool UTOSensorValueSet = false;

 private:
  // A message that reached the command's receiver (the session's thread).
  void onValue(std::uint32_t value);

  std::unique_ptr<CUTOSensorValueChangedReceiver> receiver_;
};

// Enters the message class in the message factory.
void registerMessages();
// Enters the command in the command factory.
void registerCommands();
// Builds the pool and the channel of the message class.
void buildStatics();

namespace detail {
// Back to no message delivered (for tests, which run many in one process).
void resetLastValue();
}  // namespace detail

}  // namespace UTOI
