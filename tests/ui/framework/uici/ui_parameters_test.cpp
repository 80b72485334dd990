// The UI's parameter models against a fake parameter owner on its own
// thread: one model per id, filled from the last publication on its first
// request, kept up to date only by publications that change what it holds,
// its changes asked of the owner within the model's rules, and the save and
// clear actions that end a user's changes.
#include "ui/framework/uici/ui_parameters.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/assertion_catcher.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/recording_action.h"
#include "ui/framework/uici/ui_parameters_fixture.h"

namespace ui_parameters_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using UICI::CUIParamAdapter;

using UIParameters = vyxtest::UIParameterRuntime;
using vyxtest::CRedraws;
using vyxtest::floatParameter;

TEST_F(UIParameters, TwoWindowsShareOneModelAndOnlyTheFirstRequestReadsThePublication) {
  ownAndPublish(floatParameter(PARI::SEW_THREAD_TENSION, 0.4f, 0.0f, 1.0f));
  CUIParamAdapter* first = take(PARI::SEW_THREAD_TENSION);
  CRedraws redraws;
  // The callback is added after the first request has filled the model, so the count can only come
  // from the second one.
  onUI([&] { first->addCallback(&redraws); });
  CUIParamAdapter* second = take(PARI::SEW_THREAD_TENSION);
  EXPECT_EQ(first, second);
  EXPECT_EQ(redraws.count, 0) << "the second request does not read again";
  EXPECT_FLOAT_EQ(first->getValue(), 0.4f);
  // The counter lives on the test's stack and must leave the model before the test ends.
  onUI([&] { first->removeCallback(&redraws); });
  letGo(first);
  letGo(second);
}

TEST_F(UIParameters, ARepeatedPublicationCausesNoRedrawButListsAndByteArraysAlwaysReachTheModel) {
  ownAndPublish(floatParameter(PARI::SEW_THREAD_TENSION, 0.4f, 0.0f, 1.0f));
  ownAndPublish(new CParameter(PARI::VYX_THUMBNAIL, new CVariant(std::vector<std::int32_t>{1, 2})));
  CUIParamAdapter* tension = take(PARI::SEW_THREAD_TENSION);
  CUIParamAdapter* thumbnail = take(PARI::VYX_THUMBNAIL);
  CRedraws tensionRedraws, thumbnailRedraws;
  onUI([&] {
    tension->addCallback(&tensionRedraws);
    thumbnail->addCallback(&thumbnailRedraws);
  });
  // Neither parameter has changed since its model was filled. The tension is compared and dropped,
  // while the thumbnail, a list, is passed on without regard to equality, which gives 0 and 1
  // redraws.
  onOwner([&] {
    fakeOwner_->publish(PARI::SEW_THREAD_TENSION);
    fakeOwner_->publish(PARI::VYX_THUMBNAIL);
  });
  EXPECT_EQ(tensionRedraws.count, 0);
  EXPECT_EQ(thumbnailRedraws.count, 1);
  onOwner([&] {
    // The value stays 0.4 and only the maximum goes from 1.0 to 0.9, so the redraw shows that the
    // comparison covers the limits as well.
    fakeOwner_->get(PARI::SEW_THREAD_TENSION).setMax(new CVariant(0.9f));
    fakeOwner_->publish(PARI::SEW_THREAD_TENSION);
  });
  EXPECT_EQ(tensionRedraws.count, 1) << "a new maximum is a change";
  onUI([&] {
    tension->removeCallback(&tensionRedraws);
    thumbnail->removeCallback(&thumbnailRedraws);
  });
  letGo(tension);
  letGo(thumbnail);
}

TEST_F(UIParameters, ANeverPublishedIdReadsZeroAndIsNotVisible) {
  // The fixture forgets the last published values in SetUp, so a publication from an earlier test
  // cannot fill this model.
  CUIParamAdapter* model = take(PARI::SEW_OFFSET_X);
  onUI([&] {
    EXPECT_TRUE(model->getParamValue().isNull());
    EXPECT_EQ(model->getValue(), 0.0f);
    EXPECT_FALSE(model->isVisible());
    EXPECT_FALSE(model->isEnabled());
    EXPECT_STREQ(model->getTextProvider()->getText(), "");
  });
  letGo(model);
}

TEST_F(UIParameters, TheLastReleaseRemovesTheIdAndALaterRequestReadsAgain) {
  ownAndPublish(floatParameter(PARI::SEW_THREAD_TENSION, 0.4f, 0.0f, 1.0f));
  CUIParamAdapter* model = take(PARI::SEW_THREAD_TENSION);
  EXPECT_EQ(parameters_->getModelCount(), 1u);
  letGo(model);
  // The test held the only reference, so its release also takes the id out of the cache.
  EXPECT_EQ(parameters_->getModelCount(), 0u);
  // This is published while no model of the id exists. The 0.6 can therefore reach the next model
  // only through the read on its first request.
  onOwner([&] {
    fakeOwner_->get(PARI::SEW_THREAD_TENSION).setTempFloat(0.6f);
    fakeOwner_->publish(PARI::SEW_THREAD_TENSION);
  });
  model = take(PARI::SEW_THREAD_TENSION);
  EXPECT_FLOAT_EQ(model->getValue(), 0.6f);
  letGo(model);
}

TEST_F(UIParameters, SettingAValueAsksTheOwnerAndTheModelFollowsItsPublication) {
  ownAndPublish(floatParameter(PARI::SEW_THREAD_TENSION, 0.4f, 0.0f, 1.0f));
  CUIParamAdapter* model = take(PARI::SEW_THREAD_TENSION);
  // The model does not store 0.7 itself. The request goes to the fake owner, which puts it into
  // TEMP within the limits 0 to 1 and publishes, and that publication updates the model. DEFAULT
  // is still 0.4, so the setting is then selected.
  onUI([&] { model->setValue(0.7f); });
  EXPECT_FLOAT_EQ(model->getValue(), 0.7f);
  EXPECT_TRUE(model->isSelected());
  letGo(model);
}

TEST_F(UIParameters, SaveSendsTheSaveOrderAndClearSendsLayerTwoAndTheModelsFallBackToTheUserValue) {
  CParameter* tension = floatParameter(PARI::SEW_THREAD_TENSION, 0.4f, 0.0f, 1.0f);
  // Three layers come into play: DEFAULT 0.4, USER 0.5 and, after the request below, TEMP 0.8.
  // Clearing TEMP must uncover 0.5 and not 0.4.
  tension->setUserFloat(0.5f);
  ownAndPublish(tension);
  CUIParamAdapter* model = take(PARI::SEW_THREAD_TENSION);
  onUI([&] { model->setValue(0.8f); });
  EXPECT_FLOAT_EQ(model->getValue(), 0.8f);
  // The fake owner publishes again for each parameter whose layer held something, which is how the
  // model learns of the fallback.
  onUI([&] { parameters_->getClearSettingsAction()->execute(nullptr); });
  EXPECT_EQ(fakeOwner_->log, (std::vector<std::string>{"clear 2"}));
  EXPECT_FLOAT_EQ(model->getValue(), 0.5f) << "the user value again";
  onUI([&] {
    // Two calls must answer the same object, so a window may compare or keep the action.
    EXPECT_EQ(parameters_->getSaveSettingsAction(), parameters_->getSaveSettingsAction());
    // The clear has already emptied TEMP, so this save moves no value and only the log shows that
    // the order arrived.
    parameters_->getSaveSettingsAction()->execute(nullptr);
  });
  EXPECT_EQ(fakeOwner_->log, (std::vector<std::string>{"clear 2", "save"}));
  letGo(model);
}

TEST_F(UIParameters, AModelWhoseOwnerIsGoneKeepsItsValueAndIgnoresSetValue) {
  ownAndPublish(floatParameter(PARI::SEW_THREAD_TENSION, 0.4f, 0.0f, 1.0f));
  CUIParamAdapter* model = take(PARI::SEW_THREAD_TENSION);
  // The cache is destroyed on the UI thread while the test still holds its reference. The model
  // must outlive it, and TearDown's later reset then finds an empty pointer.
  onUI([&] { parameters_.reset(); });
  onUI([&] { model->setValue(0.9f); });
  EXPECT_TRUE(fakeOwner_->requests.empty());
  EXPECT_FLOAT_EQ(model->getValue(), 0.4f);
  letGo(model);
}

using uicitest::CRecordingAction;

TEST(UIActionContainer, ADoubledActionIsHeldOnceAndEveryActionRunsWithTheValue) {
  auto* action = new CRecordingAction;
  // The test's own reference keeps the action alive after the container lets go, so its values and
  // count can still be read.
  action->addRef();
  auto* container = new UICI::CUIActionContainer;
  EXPECT_TRUE(container->create());
  container->addAction(action);
  container->addAction(action);
  EXPECT_EQ(container->getActionCount(), 1u);
  // One reference is the test's and one the container's; the second add took none.
  EXPECT_EQ(action->getRefCount(), 2);
  container->execute(2.5f);
  // An execution with a null object reaches the action as the value 0, the second entry in the
  // list below. The cast names the overload meant.
  container->execute(static_cast<peg::PegThing*>(nullptr));
  EXPECT_EQ(action->values, (std::vector<float>{2.5f, 0.0f}));
  container->terminate();
  EXPECT_EQ(container->getActionCount(), 0u) << "the last release lets the actions go";
  EXPECT_EQ(action->getRefCount(), 1);
  delete container;
  action->release();
}

TEST(UIActionContainer, ANullActionAsserts) {
  UICI::CUIActionContainer container;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { container.addAction(nullptr); }), "uici/cuiactioncontainer");
}

TEST(UIGlobalSlots, TheDefaultActionAndTheGlobalModelAreKeptUntilCleared) {
  CRecordingAction action;
  UIF::CUIFPresentationModel model;
  // Both slots are global, so this also relies on earlier tests having emptied them.
  EXPECT_EQ(UICI::IUIAction::getDefaultAction(), nullptr);
  EXPECT_EQ(UIF::CUIFPresentationModel::getGlobalModel(), nullptr);
  UICI::IUIAction::setDefaultAction(&action);
  UIF::CUIFPresentationModel::setGlobalModel(&model);
  EXPECT_EQ(UICI::IUIAction::getDefaultAction(), &action);
  EXPECT_EQ(UIF::CUIFPresentationModel::getGlobalModel(), &model);
  // The action and the model are locals; the slots have to be emptied before they go out of scope,
  // or later tests would find dangling pointers.
  UICI::IUIAction::setDefaultAction(nullptr);
  UIF::CUIFPresentationModel::setGlobalModel(nullptr);
  EXPECT_EQ(UICI::IUIAction::getDefaultAction(), nullptr);
}

}  // namespace
}  // namespace ui_parameters_test
