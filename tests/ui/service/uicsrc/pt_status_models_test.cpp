/*
 * Sends test status messages over the bus to a factory that keeps one model per test number, and
 * checks what the models then show. A model comes into being either through a message or through
 * getModel, and both ways lead to the same map. The factory applies messages only once it is
 * initialized, drops its map when deinitialized, and deletes itself at the end of its statechart.
 * Tests therefore bring it up first and leave the end to TearDown, unless they end it themselves.
 */
#include "ui/service/uicsrc/pt_status_models.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "service_test_runtime.h"

namespace pt_status_models_test {
namespace {

using UICSrc::CUICSrcModelPTStatusFactory;
using CStatus = CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus;

struct CNotes final : UIF::CUIFModelCB {
  void onModelChanged() override { ++count; }
  int count = 0;
};

class CNotedFactory final : public CUICSrcModelPTStatusFactory {
 public:
  // The flag belongs to the fixture and outlives the factory, so the deletion can still be seen
  // after the object is gone.
  explicit CNotedFactory(bool& deleted) : deleted_(deleted) {}
  ~CNotedFactory() override { deleted_ = true; }

 private:
  bool& deleted_;
};

class ServicePTStatusModels : public uicsrctest::ServiceRuntime {
 protected:
  void SetUp() override {
    ServiceRuntime::SetUp();
    // Held by a plain pointer, because the factory deletes itself; an owning pointer would delete
    // it a second time.
    onUi([&] { factory_ = new CNotedFactory(deleted_); });
  }
  void TearDown() override {
    // Null means that the test has already ended the factory. Otherwise a running one goes through
    // the full bring-down, while one that never came up is only terminated.
    if (factory_ != nullptr) {
      if (up_) {
        EXPECT_TRUE(bringDown(*factory_));
      } else {
        onUi([&] { factory_->terminate(); });
      }
      // The deletion comes with the last queued work, so the queue is drained before the flag is
      // read.
      oxf::VirtualClock::drain();
      EXPECT_TRUE(deleted_);
    }
    ServiceRuntime::TearDown();
  }
  void up() {
    up_ = bringUp(*factory_);
    ASSERT_TRUE(up_);
  }
  void status(std::int32_t test, bool enabled, std::int32_t value) {
    (void)bus_.bus().send(new MSBI::CMsgPTStatus(test, enabled, value));
    oxf::VirtualClock::drain();
  }

  bool deleted_ = false;
  bool up_ = false;
  CUICSrcModelPTStatusFactory* factory_ = nullptr;
};

TEST_F(ServicePTStatusModels, AMessageForAnUnknownTestMakesItsModelThatGetModelThenReturns) {
  up();
  constexpr std::int32_t kTest = 136;
  status(kTest, true, CStatus::kFailed);
  ASSERT_EQ(factory_->getModels().size(), 1u);
  CStatus* model = nullptr;
  onUi([&] { model = factory_->getModel(kTest); });
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model, factory_->getModels().at(kTest));
  EXPECT_EQ(model->getTest(), kTest);
  EXPECT_TRUE(model->isVisible());
  EXPECT_TRUE(model->isPressed());
  EXPECT_FALSE(model->isSelected());
  EXPECT_EQ(model->getValue(), 2.0f);
  // getModel adds no reference for its caller; whoever keeps the model must take one.
  EXPECT_EQ(model->getRefCount(), 1) << "the factory's reference only";
}

TEST_F(ServicePTStatusModels, AModelShowsTheStatusAndNotifiesOnlyForAChange) {
  up();
  CStatus* model = nullptr;
  CNotes notes;
  onUi([&] {
    model = factory_->getModel(7);
    model->addCallback(&notes);
  });
  EXPECT_FALSE(model->isVisible()) << "made by getModel: not offered";
  EXPECT_EQ(model->getValue(), 0.0f);
  struct Case {
    bool enabled;
    std::int32_t status;
    int notes;
    bool visible;
    bool selected;
    bool pressed;
  };
  // Each row starts from the state the row before left. A repeated row gives no notification,
  // while {false, 2} after {true, 2} gives one, for the visibility alone, and the model stays
  // pressed.
  const Case cases[] = {
      {false, 0, 0, false, false, false},  // the stored values again
      {true, 0, 1, true, false, false},    {true, 0, 0, true, false, false},
      {true, 1, 1, true, true, false},     {true, 2, 1, true, false, true},
      {false, 2, 1, false, false, true},   {false, 2, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.enabled) + " " + std::to_string(c.status));
    // Reset for each row, so the expected number is that of this one message.
    notes.count = 0;
    status(7, c.enabled, c.status);
    EXPECT_EQ(notes.count, c.notes);
    EXPECT_EQ(model->isVisible(), c.visible);
    EXPECT_EQ(model->isSelected(), c.selected);
    EXPECT_EQ(model->isPressed(), c.pressed);
    EXPECT_EQ(model->getValue(), static_cast<float>(c.status));
  }
  // The callback is a local object and the model lives on in the factory, so it must be removed
  // before the test returns.
  onUi([&] { model->removeCallback(&notes); });
}

TEST_F(ServicePTStatusModels, GetModelTwiceGivesOneModelWithOneReferenceForAnyTestId) {
  up();
  // Zero, a negative number and both ends of the 32-bit range are ordinary keys: five numbers make
  // five models.
  for (std::int32_t test : {0, -5, 160, std::numeric_limits<std::int32_t>::max(),
                            std::numeric_limits<std::int32_t>::min()}) {
    CStatus* first = nullptr;
    CStatus* second = nullptr;
    onUi([&] {
      first = factory_->getModel(test);
      second = factory_->getModel(test);
    });
    EXPECT_EQ(first, second) << test;
    EXPECT_EQ(first->getRefCount(), 1) << test;
    EXPECT_EQ(first->getTest(), test);
  }
  EXPECT_EQ(factory_->getModels().size(), 5u);
}

TEST_F(ServicePTStatusModels, NothingIsAppliedBeforeTheFactoryIsReady) {
  bool created = false;
  // The phases are run by hand to stop just before initialize, the step that subscribes the
  // factory.
  onUi([&] { created = factory_->create() && factory_->resolveRelations(); });
  ASSERT_TRUE(created);
  ASSERT_TRUE(factory_->startBehavior(ui_->getReactiveThread()));
  status(12, true, CStatus::kPassed);
  EXPECT_TRUE(factory_->getModels().empty()) << "not initialized: not subscribed";
  vyxtest::CPhaseRecorder init;
  factory_->initialize(token(init));
  oxf::VirtualClock::drain();
  ASSERT_EQ(init.done, 1);
  // From here on TearDown has to use the full bring-down.
  up_ = true;
  // The earlier message is not delivered later; the same status has to be sent again to make the
  // model.
  status(12, true, CStatus::kPassed);
  ASSERT_EQ(factory_->getModels().size(), 1u);
  EXPECT_TRUE(factory_->getModels().at(12)->isSelected());
}

TEST_F(ServicePTStatusModels, DeactivatingDropsTheMapAndAWindowKeepsItsModel) {
  up();
  CStatus* kept = nullptr;
  onUi([&] {
    kept = factory_->getModel(33);
    // This second reference stands for a window's. When the factory drops its map the count goes
    // from 2 to 1 and the model survives.
    kept->addRef();
  });
  status(34, true, CStatus::kPassed);
  vyxtest::CPhaseRecorder down;
  factory_->deinitialize(token(down));
  oxf::VirtualClock::drain();
  ASSERT_EQ(down.done, 1);
  EXPECT_TRUE(factory_->getModels().empty());
  EXPECT_EQ(kept->getRefCount(), 1) << "the window's reference alone";
  CStatus* fresh = nullptr;
  onUi([&] { fresh = factory_->getModel(33); });
  // The kept model is still alive, so its address cannot have been reused and the comparison is
  // meaningful.
  EXPECT_NE(fresh, kept) << "a later getModel makes a new model";
  onUi([&] {
    kept->release();
    factory_->terminate();
  });
  up_ = false;
  oxf::VirtualClock::drain();
  EXPECT_TRUE(deleted_) << "the end of the statechart deletes the factory with its models";
  // Keeps TearDown from touching the deleted factory.
  factory_ = nullptr;
}

}  // namespace
}  // namespace pt_status_models_test
