// The stitch regulator's sewing request and its answer, as the upper shaft
// control of the stitch-regulator foot uses them: `CMsgASLSew` hands sewing
// to the regulator or takes it back (Command 0 stop, 1 start, 2 start with
// the start flag, 3 stop as a raised presser foot does, the needle going
// up), and `CMsgASLSewResult` reports, with Result 1, that sewing has
// stopped; its Id is the sequence number of the last `CMsgASLSew` the
// regulator received, so a requester matches the answer to its request.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace ASLI {

// "Command".
class CMsgASLSew final : public MSGI::TMessage<CMsgASLSew, "CMsgASLSew"> {
 public:
  CMsgASLSew() = default;
  explicit CMsgASLSew(std::int32_t command) : Command(command) {}

  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getCommand() const noexcept { return Command; }

  class CMsgASLSewSender : public MSGI::IMsgSender {
   public:
    CMsgASLSewSender() : IMsgSender(&channel()) {}
    // Answers the message's sequence number.
    std::uint32_t send(std::int32_t command) { return IMsgSender::send(new CMsgASLSew(command)); }
    using IMsgSender::send;
  };
  class CMsgASLSewReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgASLSewReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgASLSew(CMsgASLSew& message) = 0;
  };

  std::int32_t Command = 0;
};

// "Result", then "Id".
class CMsgASLSewResult final : public MSGI::TMessage<CMsgASLSewResult, "CMsgASLSewResult"> {
 public:
  CMsgASLSewResult() = default;
  CMsgASLSewResult(std::int32_t result, std::int32_t id) : Result(result), Id(id) {}

  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getResult() const noexcept { return Result; }
  std::int32_t getId() const noexcept { return Id; }

  class CMsgASLSewResultSender : public MSGI::IMsgSender {
   public:
    CMsgASLSewResultSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t result, std::int32_t id) {
      return IMsgSender::send(new CMsgASLSewResult(result, id));
    }
    using IMsgSender::send;
  };
  class CMsgASLSewResultReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgASLSewResultReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgASLSewResult(CMsgASLSewResult& message) = 0;
  };

  std::int32_t Result = 0;
  std::int32_t Id = 0;
};

}  // namespace ASLI
