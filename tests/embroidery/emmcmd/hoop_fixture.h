// Test support for the module's hoop object and the movers: stored hoop
// geometries by class and type (each type its own size, start point and
// vertical offset, so that two hoops differ), an exception manager, the
// published parameters, a thread "EBY" on virtual time, and a log of the
// condition items that reach a receiver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/msgi/channel_fixture.h"
#include "designs/hgd/hoop_text.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/emmcmd_fixture.h"
#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "support/exm_mgr_double.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "support/string_log.h"
#include "system/sym/manager_slot.h"

namespace vyxtest::hoop {

// Stored objects by class name and object id.
class CStoreById final : public vyxtest::CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  bool loadObject(SERI::IComplexType& object) override {
    const auto found = objects.find({object.getClassName(), object.getObjectId()});
    return found != objects.end() &&
           vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, found->second, object) == SERI::eStateOk;
  }
  std::map<std::pair<std::string, std::uint16_t>, std::string> objects;
};

// A square hoop of side 100 times (type modulo 100 + 1 + family), whose start point is
// the middle and whose vertical offset is the type.
inline hgdtest::SHoopValues squareOf(std::int32_t type) {
  const std::int32_t side = 100 * (type % 100 + 1 + type / 100);
  return hgdtest::SHoopValues{{side, side}, hgdtest::rectangle({0, 0}, {side, side}), type};
}

// The multi-position hoop: positions of 1000 × 1000 one above the other.
inline std::string multiPosition(std::uint16_t type) {
  const auto position = [](std::int32_t low) {
    return hgdtest::SHoopValues{{1000, 1000}, hgdtest::rectangle({0, low}, {1000, low + 1000}), low};
  };
  return hgdtest::vastrimText(type, hgdtest::SHoopValues{{1000, 3000}, hgdtest::rectangle({0, 0}, {1000, 3000})},
                              position(0), position(1000), position(2000));
}

// Logs "<item name> T|F" of the items it is told to watch.
class CItemLog final : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
 public:
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& m) override {
    const std::int32_t item = m.getConditionItem();
    if (item != CCVI::getConditionItemId("DetachEmbroideryHoop") &&
        item != CCVI::getConditionItemId("AttachEmbroideryHoop")) {
      return;
    }
    log.add(std::string(CCVI::getConditionItemName(item)) + (m.isFulfilled() ? " T" : " F"));
  }
  vyxtest::CStringLog log;
};

// Publishes condition items and system modes as other subsystems do.
class CPublisher final : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                         public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender,
                         public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {};

class HoopRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    CCVI::detail::forgetItemStates();
    MACI::detail::resetLastSystemMode();
    PARI::detail::forgetLastParameterValues();
    EBYI::detail::forgetKeptMessages();
    for (const std::uint16_t base : {1, 2, 4, 5, 10, 13, 14, 15}) {
      for (const std::uint16_t family : {0, 100, 200}) {
        if (family != 0 && base < 4) continue;
        const std::uint16_t type = static_cast<std::uint16_t>(base + family);
        store.objects[{"HoopData", type}] = hgdtest::hoopText(type, squareOf(type));
      }
    }
    for (const std::uint16_t type : {6, 106, 206}) store.objects[{"VastrimData", type}] = multiPosition(type);
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm, "test");
    runner = &thread("EBY", 13);
    items = makeOn<CItemLog>(*runner);
    publisher = makeOn<CPublisher>(*runner);
  }
  void TearDown() override {
    runner->run([this] {
      items.reset();
      publisher.reset();
      tearDownObjects();
    });
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm);
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
    PARI::detail::forgetLastParameterValues();
    CCVI::detail::forgetItemStates();
    MACI::detail::resetLastSystemMode();
    EBYI::detail::forgetKeptMessages();
    EMMCmd::CEmmParameterReader::deleteInstance();
    ChannelRuntime::TearDown();
  }
  // Deletes what the test made on the thread.
  virtual void tearDownObjects() {}

  void status(std::int32_t moving, std::int32_t x, std::int32_t y) {
    runner->run([&] { (void)publisher->EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender::send(5, moving, x, y, true, true); });
  }
  void item(const char* name, bool fulfilled) {
    runner->run([&] {
      (void)publisher->CMsgCCVConditionItemStateChangedSender::send(CCVI::getConditionItemId(name), fulfilled, false);
    });
  }
  void systemMode(std::int32_t run, std::int32_t sub) {
    runner->run([&] { (void)publisher->CMsgMACSystemModeChangedSender::send(run, sub); });
  }

  CStoreById store;
  vyxtest::CExmMGRDouble exm{[](EXMI::IException&) {}};
  vyxtest::CRunner* runner = nullptr;
  std::unique_ptr<CItemLog> items;
  std::unique_ptr<CPublisher> publisher;
};

}  // namespace vyxtest::hoop
