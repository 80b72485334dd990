// Test support of the condition servers and sewing-tool handlers: the
// objects under test made on their own "CCV" working thread, a machine
// thread that publishes parameters, run modes, drive states and window
// edges and plays the user (violations, confirmations), an owner thread
// that notes the change requests of the ids it owns, and a log of the
// parameters the handlers publish. Values are written as text:
//
//   bool "1" / "0", long "7", text as it is, a list "(-2, 2)", none "-".
//
// Item states are noted as "20=T", "56=FC" (F: not fulfilled, C: needs the
// user's confirmation); only changes reach the log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/ccv/published_values.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/window_manager.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "support/string_log.h"

namespace ccvtest {

using Lines = std::vector<std::string>;

inline std::string textOf(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull() || !PARI::hasParameterValue(parameter, PARI::TEMP, true)) return "-";
  const PARI::CVariant& value = *parameter->getValue(PARI::TEMP, true);
  std::ostringstream out;
  if (value.isBool()) {
    out << (value.getBool() ? "1" : "0");
  } else if (value.isLong()) {
    out << value.getLong();
  } else if (value.isString()) {
    out << value.getString();
  } else if (value.isDoubleVector()) {
    out << "(";
    const char* separator = "";
    for (const double d : value.getDoubleVector()) {
      out << separator << d;
      separator = ", ";
    }
    out << ")";
  } else {
    out << "type " << value.getType();
  }
  return out.str();
}

// Publishes and plays the user; notes every item state change.
class CMachineSide final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                           public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver,
                           public CCVI::CMsgCCVConditionItemViolated::CMsgCCVConditionItemViolatedSender,
                           public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedSender,
                           public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender,
                           public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender,
                           public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender {
 public:
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& m) override {
    items.add(std::to_string(m.getConditionItem()) + "=" + (m.isFulfilled() ? "T" : "F") +
              (m.isNeedsUserConfirmation() ? "C" : ""));
  }
  void publish(std::int32_t id, PARI::CVariant* value) {
    (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
  }
  vyxtest::CStringLog items;
};

// The owner of some ids: notes their change requests as "525:=CUT".
class COwner final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  void onMessage(PARI::CMsgPARChangeParameter& m) override {
    requests.add(std::to_string(m.getParameter()->getId()) + ":=" + textOf(m.getParameter()));
  }
  vyxtest::CStringLog requests;
};

// Notes the notifications of the ids it listens to as "373=(-2, 2)".
class CPublishedLog final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    published.add(std::to_string(m.getParameter()->getId()) + "=" + textOf(m.getParameter()));
  }
  vyxtest::CStringLog published;
};

class ToolRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    vyxtest::ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    forget();
    ccv_ = &thread("CCV", 20);
    machine_ = &thread("MACHINE", 16);
    other_ = &thread("OWNER", 15);
    side_ = makeOn<CMachineSide>(*machine_);
    owner_ = makeOn<COwner>(*other_);
    log_ = makeOn<CPublishedLog>(*other_);
  }
  void TearDown() override {
    ccv_->run([this] { made_.clear(); });
    machine_->run([this] { side_.reset(); });
    other_->run([this] {
      owner_.reset();
      log_.reset();
    });
    forget();
    vyxtest::ChannelRuntime::TearDown();
  }

  // Made on the "CCV" thread, deleted there at the end (or with `drop`).
  template <class T, class... Args>
  T* make(Args... args) {
    std::shared_ptr<T> made = makeOn<T>(*ccv_, args...);
    made_.push_back(made);
    return made.get();
  }
  void drop() {
    ccv_->run([this] { made_.clear(); });
  }

  // The owner answers change requests of these ids from now on.
  void own(std::initializer_list<std::int32_t> ids) {
    other_->run([&] {
      for (const std::int32_t id : ids) owner_->setParamFilter(id, true);
    });
  }
  // The log notes the notifications of these ids from now on.
  void listen(std::initializer_list<std::int32_t> ids) {
    other_->run([&] {
      for (const std::int32_t id : ids) log_->setParamFilter(id, true);
    });
  }

  void publish(std::int32_t id, PARI::CVariant* value) {
    machine_->run([&] { side_->publish(id, value); });
  }
  void publishBool(std::int32_t id, bool value) { publish(id, new PARI::CVariant(value)); }
  void publishLong(std::int32_t id, std::int32_t value) { publish(id, new PARI::CVariant(value)); }
  void publishText(std::int32_t id, const std::string& value) { publish(id, new PARI::CVariant(value)); }
  void publishList(std::int32_t id, const std::vector<double>& value) { publish(id, new PARI::CVariant(value)); }
  void publishTexts(std::int32_t id, const std::vector<std::string>& value) {
    publish(id, new PARI::CVariant(value));
  }
  void publishNone(std::int32_t id) { publish(id, nullptr); }

  void runMode(std::int32_t mode) {
    machine_->run([&] { side_->CMsgMACSystemModeChangedSender::send(mode, 0); });
  }
  void violate(std::int32_t item) {
    machine_->run([&] { side_->CMsgCCVConditionItemViolatedSender::send(item); });
  }
  void confirm(std::int32_t item) {
    machine_->run([&] { side_->CMsgCCVConditionItemUserConfirmedSender::send(item); });
  }
  void driveState(std::int32_t state) {
    machine_->run([&] { side_->CMsgUMSDriveStateSender::send(state); });
  }
  // `window` must outlive the message (the message refers to the name).
  void windowEdge(const std::string& window, bool inWindow) {
    machine_->run([&] { side_->CMsgUMSPositionWindowReachedSender::send(window, inWindow, 1, 1000); });
  }

  static void forget() {
    CCVI::detail::forgetItemStates();
    PARI::detail::forgetLastParameterValues();
    MACI::detail::resetLastSystemMode();
    CCV::detail::forgetWrongTypeTraces();
    UMSI::CWindowManager::instance().forgetLastStates();
  }

  vyxtest::CRunner* ccv_ = nullptr;
  vyxtest::CRunner* machine_ = nullptr;
  vyxtest::CRunner* other_ = nullptr;
  std::unique_ptr<CMachineSide> side_;
  std::unique_ptr<COwner> owner_;
  std::unique_ptr<CPublishedLog> log_;

 private:
  std::vector<std::shared_ptr<void>> made_;
};

}  // namespace ccvtest
