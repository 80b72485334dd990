// Test support for the message boxes the bus asks for: the bus's answers
// (`CMsgUIMessageBoxResult`: box id and result), kept in their order on the
// bus's thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "core/msbi/msg_handler.h"
#include "core/msbi/msg_types.h"

namespace uicutiltest {

class CBusAnswers final : public MSBI::CMsgHandler {
 public:
  using TAnswers = std::vector<std::pair<std::int32_t, std::int32_t>>;

  CBusAnswers() { enableMsgType(MSBI::eMsgUIMessageBoxResult, true); }
  ~CBusAnswers() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "answers"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgUIMessageBoxResult(MSBI::CMsgUIMessageBoxResult& msg) override {
    std::lock_guard lock(mutex_);
    answers_.emplace_back(msg.getMessageBoxId(), msg.getResult());
  }
  // The answers so far, kept.
  TAnswers answers() {
    std::lock_guard lock(mutex_);
    return answers_;
  }
  // The answers so far, forgotten.
  TAnswers take() {
    std::lock_guard lock(mutex_);
    return std::exchange(answers_, {});
  }

 private:
  std::mutex mutex_;
  TAnswers answers_;
};

}  // namespace uicutiltest
