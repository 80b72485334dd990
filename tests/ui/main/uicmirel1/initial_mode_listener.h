// Test support for the main application's screens: a bus handler that counts
// the requests to enter the initial run mode (subscribe it, drain the
// virtual clock, then read the count).
#pragma once

#include <atomic>

#include "core/msbi/msg_handler.h"
#include "core/msbi/msg_types.h"

namespace uicmirel1test {

class CInitialModeListener final : public MSBI::CMsgHandler {
 public:
  CInitialModeListener() { enableMsgType(MSBI::eMsgEnterInitialMode, true); }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  const char* getHandlerName() const override { return "CInitialModeListener"; }
  void onMsgEnterInitialMode(MSBI::CMsgEnterInitialMode&) override { ++requests; }
  std::atomic<int> requests{0};
};

}  // namespace uicmirel1test
