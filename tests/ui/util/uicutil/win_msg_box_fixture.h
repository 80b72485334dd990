// Test support for message boxes and popups: the kit (screen, queue,
// presentation manager) and the screen thread "UI", a factory that builds
// a plain test box and runs a script on it once its modal run has begun,
// and a factory that answers from a list without showing anything.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "platform/peg/peg_fixture.h"
#include "platform/peg/peg_presentation_manager.h"
#include "ui/util/uicutil/win_msg_box.h"
#include "kit_screen.h"

namespace uicutiltest {

struct SBoxCall {
  std::int32_t type;
  std::string text;
  bool withParameter;
};

// Builds a plain test box and, once it is on screen, runs the next script
// (a user's presses) on it.
class CScriptedBoxFactory final : public UICUtil::IUIWinMsgBox::IFactory {
 public:
  using TScript = std::function<void(UICUtil::IUIWinMsgBox&)>;
  std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                      UICUtil::IUIWinMsgBox** boxOut) override {
    calls.push_back({type, text != nullptr ? text : "", !parameter.isNull()});
    uicutiltest::TTestWindow<UICUtil::IUIWinMsgBox> box(type, text, parameter);
    if (boxOut != nullptr) *boxOut = &box;
    CLater later;
    if (!scripts.empty()) {
      TScript script = std::move(scripts.front());
      scripts.pop_front();
      later.then = [&box, script] { script(box); };
    }
    peg::PegThing::messageQueue()->push(peg::PegMessage(peg::eMsgFirstUser, &later));
    const std::int32_t answer = box.show();
    if (boxOut != nullptr) *boxOut = nullptr;
    return answer;
  }
  std::deque<TScript> scripts;
  std::vector<SBoxCall> calls;
};

// A press of the box's button with the answer.
inline void press(UICUtil::IUIWinMsgBox& box, std::int32_t answer) {
  MMU::CRcPtr<UICI::IUIAction> action(box.createConfirmationAction(answer));
  action->execute(0.0f);
}

// The kit and the screen thread, with the scripted factory registered.
class CBoxRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    ui_ = &thread("UI", 10);
    factory_ = new CScriptedBoxFactory;
    UICUtil::IUIWinMsgBox::setFactory(factory_);
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    UICUtil::IUIWinMsgBox::deleteFactory();
    kit_.reset();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  // The kit's messages that wait, handled on the screen thread.
  void dispatchAll() {
    ui_->run([&] { (void)kit_->root().execute(); });
  }

  vyxtest::CRunner* ui_ = nullptr;
  CScriptedBoxFactory* factory_ = nullptr;
  std::unique_ptr<uicutiltest::CKitScreen> kit_;
};

// Keeps the change requests of one parameter, on the thread that made it.
class CChangeRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  explicit CChangeRequests(std::int32_t id) { setParamFilter(id, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override { requests.push_back(message.getParameter()); }
  std::vector<PARI::TParameterConstPtr> requests;
};

}  // namespace uicutiltest
