// Owned parameter sets: loading and publishing, change requests within the
// limits and through the owner's hooks, a step onto the member's value,
// saving once, clearing and resetting
// by scope, the stored form, and requests that must not stop the program.
#include "parameters/pari/param_set_packer.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pari_test_support.h"
#include "parameters/pari/param_eeprom_archive.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "platform/oxf/virtual_clock.h"
#include "serialization/seri/text_file.h"
#include "storage/pla/archive_creator_registry.h"
#include "storage/pla/flash_file_archive.h"
#include "storage/pla/persistence_mgr.h"
#include "support/data_root.h"
#include "support/persistence_double.h"
#include "support/stream_forms.h"
#include "support/string_log.h"
#include "system/sym/manager_slot.h"
#include "system/thm/thread_mgr.h"

namespace param_set_packer_test {
namespace {

using PARI::CMsgPARChangeParameter;
using PARI::CMsgPARParameterChanged;
using PARI::CParameter;
using PARI::CPublicParamSetPacker;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using PARI::TParameterPtr;
using TSlot = SYM::TManagerSlot<PLAI::IPersistenceMGR>;

// Also the key in the persistence double, which files objects by class name: the factory bytes
// stored under it are found only by a packer made with the same name.
constexpr const char* kSetName = "TestSettings";
// Stored, user-clearable, sewing scope.
constexpr std::int32_t kLimited = PARI::EBY_SPEED_LIMIT;
// Stored, sewing scope, not user-clearable.
constexpr std::int32_t kKept = PARI::SEW_BREAK_AT_END;
// Neither stored nor EEPROM-kept.
constexpr std::int32_t kVolatile = PARI::SEW_BACK_STEPPING_MODE;
// EEPROM-kept, user-clearable, every scope.
constexpr std::int32_t kEEProm = PARI::VYX_GUI_STYLE;
// The one float member. It shows that a request is converted to the type of the member and not the
// other way round.
constexpr std::int32_t kFloat = PARI::EBY_FABRIC_THICKNESS;

// A persistence manager that keeps each stored object's byte stream by
// class name, on the caller's thread, and counts the stores.
class CPersistenceDouble final : public vyxtest::CPersistenceDoubleBase {
 public:
  using CPersistenceDoubleBase::loadObject;
  // Answers false both when nothing is stored under the class name and when the bytes can't be
  // read back, so clearing the map is enough to make a load fail.
  bool loadObject(SERI::IComplexType& object) override {
    const auto found = stored.find(object.getClassName());
    return found != stored.end() &&
           vyxtest::readInForm(vyxtest::EStreamForm::eByteStream, found->second, object) ==
               SERI::eStateOk;
  }
  // Reports completion before returning, so a store is finished as soon as the call is. The object
  // is only read and stays with the caller.
  void storeObject(SERI::IComplexType* object, PLAI::IReceiveDataCB* callback) override {
    ++stores;
    stored[object->getClassName()] = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, *object);
    callback->onRequestDone(PLAI::eRequestDone);
  }

  std::map<std::string, std::string> stored;
  // Counts calls, not distinct objects, so a second store of the same set shows even though it
  // overwrites the first.
  int stores = 0;
};

// What a notification carried: "id=value" of the effective value.
std::string shown(const TParameterConstPtr& parameter) {
  const CVariant* value = parameter->getValue(PARI::TEMP, true);
  std::string text = "NULL";
  if (value != nullptr) value->toString(text);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return std::to_string(parameter->getId()) + "=" + text;
}

class CWatcher final : public CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // Listens to all ids, so a notification that should not have been sent shows up in the log too.
  explicit CWatcher(vyxtest::CStringLog* log) : log_(log) { setAllParamFilters(true); }
  void onMessage(CMsgPARParameterChanged& message) override { log_->add(shown(message.getParameter())); }

 private:
  vyxtest::CStringLog* log_;
};

class CRequester final : public CMsgPARChangeParameter::CMsgPARChangeParameterSender {};

// A hook that drops requests above a bound and can forbid clearing and
// storing.
class CHook final : public CPublicParamSetPacker::CPublicParamSetPackerCB {
 public:
  // A null pointer as the answer drops the request; returning the request lets it go on unchanged.
  // Only long values are compared with the bound, so floats, texts and requests without a value
  // pass through to the set.
  TParameterConstPtr onChangeRequest(const TParameterConstPtr& request) override {
    const CVariant* value = request->getValue(PARI::TEMP, true);
    if (value != nullptr && value->isLong() && value->getLong() > dropAbove) return {};
    return request;
  }
  bool isClearAllowed(const CParameter&, std::int32_t) override { return clearAllowed; }
  // Keeps what the packer tells its callback, to be compared with what the watcher hears as
  // messages.
  void onParameterChanged(const TParameterConstPtr& parameter) override { told.push_back(shown(parameter)); }
  bool isStoreAllowed() override { return storeAllowed; }

  // Above every long value the tests request, so the hook lets everything through until a test
  // lowers it.
  std::int32_t dropAbove = 1000;
  bool clearAllowed = true;
  bool storeAllowed = true;
  std::vector<std::string> told;
};

// The arguments after the id are the default, the minimum and the maximum; USER and TEMP start out
// empty.
TParameterPtr limited(std::int32_t id, std::int32_t value, std::int32_t min, std::int32_t max) {
  return TParameterPtr(new CParameter(id, new CVariant(value), new CVariant(min), new CVariant(max)));
}

class OwnedParameterSet : public paritest::ParameterChannels {
 protected:
  // The persistence double has to be in its slot and hold the factory set before a test loads a
  // packer. The packer itself is left to each test, as some look at the time before the load.
  void SetUp() override {
    ParameterChannels::SetUp();
    TSlot::keep(&persistence, "test");
    owner = &thread("OWN", 10);
    watcher = makeOn<CWatcher>(thread("WATCH", 12), &log);
    requester = makeOn<CRequester>(*owner);
    storeFactorySet();
    MSGI::startMessageDelivery();
  }
  void TearDown() override {
    // The packer is destroyed on its owner's thread and before anything else, while the hook, the
    // slot and the channels it uses are still there.
    onOwner([&] { packer.reset(); });
    requester.reset();
    watcher.reset();
    // The EEPROM archive is shared by all tests, so a value left behind would override the factory
    // value in the next test's load.
    forgetEEProm();
    TSlot::clear(&persistence);
    ParameterChannels::TearDown();
  }

  static void forgetEEProm() {
    // A null value takes the entry out, so getValue answers null for the id afterwards.
    PARI::CParameterEEPromArchive::getInstance()->setValue(kEEProm, PARI::TVariantPtr());
  }

  // The set as the factory delivers it: defaults and limits.
  void storeFactorySet() {
    // Written by a packer of the same name, so the bytes have exactly the form that a load reads.
    PARI::CParamSetPacker factory(kSetName);
    PARI::CRwParamSet& set = factory.getParameterSet();
    set.add(limited(kLimited, 5, 0, 10));
    set.add(limited(kKept, 1, 0, 10));
    set.add(limited(kVolatile, 2, 0, 10));
    set.add(limited(kEEProm, 3, 0, 10));
    // Has no limits, unlike the other four.
    set.add(TParameterPtr(new CParameter(kFloat, new CVariant(1.5F))));
    persistence.stored[kSetName] = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, factory);
  }

  // Makes and loads the owner's packer on its thread; answers the load.
  bool load() {
    bool loaded = false;
    onOwner([&] {
      packer = std::make_unique<CPublicParamSetPacker>(kSetName);
      // The hook is registered before the load. The packer keeps using it, and as a member
      // declared later it would be destroyed before the packer, which is why TearDown resets the
      // packer explicitly.
      packer->addCallback(&hook);
      loaded = packer->load();
    });
    return loaded;
  }
  void onOwner(std::function<void()> job) { owner->run(std::move(job)); }
  // Sends a request whose only value is the one given, on the owner's thread. The result of the
  // send is dropped; tests look at the notifications and the layers instead.
  void request(std::int32_t id, CVariant* value) {
    const TParameterConstPtr made(new CParameter(id, value));
    onOwner([&] { (void)requester->send(made); });
  }
  // Looks at one layer only, without falling back to those below, and answers -1 when it is empty.
  // Tests therefore can't use -1 as a value, and the float member must not be read through it.
  std::int32_t layer(std::int32_t id, std::int32_t which) {
    const CVariant* value = packer->getParameter(id)->getValue(which, false);
    return value == nullptr ? -1 : value->getLong();
  }
  // Lets the pending messages through first and then empties the log, so each call answers only
  // what came since the last one. Tests call it and drop the result to get rid of the
  // notifications of the load.
  std::vector<std::string> published() {
    oxf::VirtualClock::drain();
    return log.take();
  }

  CPersistenceDouble persistence;
  vyxtest::CRunner* owner = nullptr;
  vyxtest::CStringLog log;
  std::unique_ptr<CWatcher> watcher;
  std::unique_ptr<CRequester> requester;
  std::unique_ptr<CPublicParamSetPacker> packer;
  CHook hook;
};

// ---- load ----

TEST_F(OwnedParameterSet, BeforeItsLoadNobodyTakesARequestAfterItEveryMemberIsPublished) {
  // Starts as true, so the false expected below can only come from the send.
  bool taken = true;
  onOwner([&] {
    packer = std::make_unique<CPublicParamSetPacker>(kSetName);
    taken = requester->sendLong(kLimited, 7);
  });
  EXPECT_FALSE(taken) << "no change filters before the load";
  EXPECT_TRUE(published().empty());
  bool loaded = false;
  onOwner([&] { loaded = packer->load(); });
  EXPECT_TRUE(loaded);
  // The order is ascending by id, not the order in which the factory set was filled, where 308
  // came first.
  EXPECT_EQ(published(), (std::vector<std::string>{"98=1", "104=1.500000e+000", "308=5", "335=3", "347=2"}));
  // Besides the messages, the last published value has to be kept for each member, so that later
  // listeners can ask for it.
  for (std::int32_t id : {kLimited, kKept, kVolatile, kEEProm, kFloat}) {
    EXPECT_FALSE(PARI::getLastParameterChanged(id).isNull()) << id;
  }
  onOwner([&] { taken = requester->sendLong(kLimited, 7); });
  EXPECT_TRUE(taken);
}

TEST_F(OwnedParameterSet, AFailedLoadStillSubscribesAndPublishesWhatTheSetHolds) {
  // With nothing stored under the set's name the double answers false, and the packer is left with
  // no members.
  persistence.stored.clear();
  EXPECT_FALSE(load());
  EXPECT_TRUE(published().empty()) << "an empty set";
  EXPECT_EQ(packer->getParameterSet().size(), 0);
}

// ---- change requests ----

TEST_F(OwnedParameterSet, ARequestIsAnsweredWithTheValueInEffectWithinTheLimits) {
  ASSERT_TRUE(load());
  (void)published();
  struct Case {
    std::int32_t requested;
    const char* answer;
  };
  // The limits are 0 to 10: 12 is cut down to 10, 7 is taken as it is and -3 is raised to 0. The
  // answer carries the value in effect, not the one asked for.
  constexpr std::array<Case, 3> cases{{{12, "308=10"}, {7, "308=7"}, {-3, "308=0"}}};
  for (const Case& c : cases) {
    request(kLimited, new CVariant(c.requested));
    EXPECT_EQ(published(), std::vector<std::string>{c.answer}) << c.requested;
  }
  // The hook is told once per request and sees the values after limiting, the same as the watcher.
  EXPECT_EQ(hook.told, (std::vector<std::string>{"308=10", "308=7", "308=0"}));
  EXPECT_EQ(persistence.stores, 0) << "no auto-save";
}

// A knob's step worked out from a value the set no longer holds goes onto
// the value it holds; one from the value it holds is taken as it is.
TEST_F(OwnedParameterSet, AStepGoesOntoTheMembersValueInEffect) {
  ASSERT_TRUE(load());
  (void)published();
  // Puts the member at 7, away from its default of 5, so that a step worked out from 5 is out of
  // date.
  request(kLimited, new CVariant(std::int32_t{7}));
  EXPECT_EQ(published(), std::vector<std::string>{"308=7"});
  struct Case {
    std::int32_t from;
    std::int32_t to;
    const char* answer;
  };
  // The cases build on each other. From 5 to 6 is +1 on the held 7, giving 8. From 8 to 9 starts
  // at the held value and gives 9. From 2 to 9 is +7 on 9, which would be 16 and is limited to 10.
  constexpr std::array<Case, 3> cases{{{5, 6, "308=8"}, {8, 9, "308=9"}, {2, 9, "308=10"}}};
  for (const Case& c : cases) {
    onOwner([&] { (void)requester->sendLongStep(kLimited, c.from, c.to); });
    EXPECT_EQ(published(), std::vector<std::string>{c.answer}) << c.from << " to " << c.to;
  }
}

TEST_F(OwnedParameterSet, AHookThatDropsARequestLeavesTheMemberAndSendsNothing) {
  ASSERT_TRUE(load());
  (void)published();
  // 8 lies within the limits of 0 to 10, so only the hook can be what stops it.
  hook.dropAbove = 6;
  request(kLimited, new CVariant(std::int32_t{8}));
  EXPECT_TRUE(published().empty());
  // The request must not leave a trace in TEMP either; the factory value stays in effect.
  EXPECT_EQ(layer(kLimited, PARI::TEMP), -1);
  EXPECT_TRUE(hook.told.empty());
}

TEST_F(OwnedParameterSet, WithAutoSaveEachAnsweredRequestStoresTheSetOnce) {
  ASSERT_TRUE(load());
  onOwner([&] { packer->setAutoSave(true); });
  request(kLimited, new CVariant(std::int32_t{4}));
  oxf::VirtualClock::drain();
  EXPECT_EQ(persistence.stores, 1);
  // The store goes along with a commit: the requested value is in USER, with no explicit save.
  EXPECT_EQ(layer(kLimited, PARI::USER), 4);
}

// Scripts and the host send these: none may reach an assertion.
TEST_F(OwnedParameterSet, RequestsThatCannotBeTakenAreIgnoredAndNumbersAreTakenAsTheParametersType) {
  ASSERT_TRUE(load());
  (void)published();
  vyxtest::CLineCapture lines;
  TParameterPtr empty(new CParameter(kLimited));
  // With its default taken away the parameter has no value in any layer, which is the case of a
  // request that asks for nothing.
  empty->setDefault(nullptr);
  // Handed straight to the packer, past the sender and the message, but still on the owner's
  // thread.
  onOwner([&] { packer->applyChangeRequest(empty); });
  request(kLimited, new CVariant("seven"));
  EXPECT_TRUE(published().empty()) << "nothing to answer";
  // Neither refused request may touch the member; each leaves a line naming the reason and the id
  // instead.
  EXPECT_EQ(layer(kLimited, PARI::TEMP), -1);
  EXPECT_TRUE(lines.has("CRwParamSet: a change request without a value for id 308"));
  EXPECT_TRUE(lines.has("CRwParamSet: a change request of another value type for id 308"));

  // The fraction is cut off, not rounded: 7.9 becomes 7 for the long member. The other way round,
  // 3 becomes 3.0 for the float member.
  request(kLimited, new CVariant(7.9F));
  request(kFloat, new CVariant(std::int32_t{3}));
  EXPECT_EQ(published(), (std::vector<std::string>{"308=7", "104=3.000000e+000"}));
  // The value kept in the layer has the member's own type, not just its printed form, so later
  // calls of getLong and getFloat fit.
  EXPECT_TRUE(packer->getParameter(kLimited)->getValue(PARI::TEMP, false)->isLong());
  EXPECT_TRUE(packer->getParameter(kFloat)->getValue(PARI::TEMP, false)->isFloat());
}

// ---- save ----

TEST_F(OwnedParameterSet, SavingCommitsTempToUserStoresOnceAndOnlyWhenChanged) {
  ASSERT_TRUE(load());
  request(kLimited, new CVariant(std::int32_t{6}));
  (void)published();
  PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender saver;
  // The save is asked for by message and not by a direct call, so this also shows that the loaded
  // packer listens to it.
  onOwner([&] { (void)saver.send(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(layer(kLimited, PARI::USER), 6);
  // The commit moves the value: 6 leaves TEMP and is then found in USER, and a read through the
  // layers still gives 6.
  EXPECT_EQ(layer(kLimited, PARI::TEMP), -1);
  EXPECT_EQ(packer->getParameter(kLimited)->getValue(PARI::TEMP, true)->getLong(), 6);
  EXPECT_TRUE(published().empty()) << "the values in effect did not change";
  EXPECT_EQ(persistence.stores, 1);
  // Nothing has changed since the first save, so this one must be recognised as having nothing to
  // store.
  onOwner([&] { (void)saver.send(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(persistence.stores, 1) << "nothing changed since";
}

TEST_F(OwnedParameterSet, ASavedValueIsThereAfterTheNextLoad) {
  ASSERT_TRUE(load());
  request(kLimited, new CVariant(std::int32_t{9}));
  request(kKept, new CVariant(std::int32_t{4}));
  onOwner([&] { (void)packer->saveIfModified(); });
  // Destroying the packer drops the set in memory, so what the next load shows can only come from
  // the stored bytes.
  onOwner([&] { packer.reset(); });
  ASSERT_TRUE(load());
  EXPECT_EQ(layer(kLimited, PARI::USER), 9);
  EXPECT_EQ(layer(kKept, PARI::USER), 4);
  EXPECT_EQ(packer->getParameter(kLimited)->getMax()->getLong(), 10) << "limits kept";
  // Filling the members during a load must not count as a change, or the first save after every
  // start would store the set again.
  EXPECT_FALSE(packer->getPacker()->isModified()) << "as read";
}

// The file that keeps the sets replaced by a backup's copy: each loaded
// set's owner is asked to take what the stored set holds, so the set in
// memory shows it and its next store writes it; a member the stored set
// holds no value for, an EEPROM-kept one, and a set another file keeps stay
// as they are.
TEST_F(OwnedParameterSet, AStoredSetReadAgainGoesToItsOwnerAsChangeRequests) {
  ASSERT_TRUE(load());
  // Gives 98 and 335 saved USER values that differ from the copy below, so an unwanted takeover
  // would show. 308 is left at its factory value.
  request(kKept, new CVariant(std::int32_t{4}));
  request(kEEProm, new CVariant(std::int32_t{6}));
  onOwner([&] { (void)packer->saveIfModified(); });
  {
    // The copy differs in three ways: 308 has a USER value of 8, 98 has none, and the EEPROM-kept
    // 335 has a USER value of 2 that must not win over the 6 in memory.
    PARI::CParamSetPacker copy(kSetName);
    PARI::CRwParamSet& set = copy.getParameterSet();
    const TParameterPtr restored = limited(kLimited, 5, 0, 10);
    restored->setUser(new CVariant(std::int32_t{8}));
    const TParameterPtr eeprom = limited(kEEProm, 3, 0, 10);
    eeprom->setUser(new CVariant(std::int32_t{2}));
    set.add(restored);
    set.add(limited(kKept, 1, 0, 10));
    set.add(eeprom);
    // Replaces the stored bytes behind the loaded packer's back; its set in memory knows nothing
    // of it yet.
    persistence.stored[kSetName] = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, copy);
  }
  (void)published();
  std::int32_t asked = 0;
  const auto elsewhere = [](const std::string&) { return false; };
  // The predicate decides by set name whether the replaced file keeps a set. Answering false has
  // to leave the loaded set alone, with no request sent.
  onOwner([&] { asked = CPublicParamSetPacker::requestStoredValues(elsewhere); });
  EXPECT_EQ(asked, 0) << "another file keeps the set";
  EXPECT_TRUE(published().empty());
  std::vector<std::string> asking;
  // Notes each name it is asked about, so the test can tell which sets were considered and not
  // just how many were asked.
  const auto inFile = [&](const std::string& name) {
    asking.push_back(name);
    return name == kSetName;
  };
  onOwner([&] { asked = CPublicParamSetPacker::requestStoredValues(inFile); });
  oxf::VirtualClock::drain();
  // Counts values asked for or sets alike here: one set is loaded and one of its members, 308, has
  // something to take over.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(asking, std::vector<std::string>{kSetName});
  EXPECT_EQ(packer->getParameter(kLimited)->getValue(PARI::TEMP, true)->getLong(), 8);
  EXPECT_EQ(layer(kKept, PARI::USER), 4) << "the stored set holds no value for it";
  EXPECT_EQ(layer(kEEProm, PARI::USER), 6) << "the EEPROM keeps it";
  // Only 308 is announced. A request for 98 or 335 would have produced an answer of its own.
  EXPECT_EQ(published(), std::vector<std::string>{std::to_string(kLimited) + "=8"});
  // The value taken over has to outlive this packer: it is saved, the packer is destroyed and the
  // set is loaded again.
  onOwner([&] { (void)packer->saveIfModified(); });
  onOwner([&] { packer.reset(); });
  ASSERT_TRUE(load());
  EXPECT_EQ(layer(kLimited, PARI::USER), 8) << "the next store wrote it";
  onOwner([&] { packer.reset(); });
  asking.clear();
  // With the packer gone no set is registered as loaded, so the predicate isn't even called,
  // although the bytes are still stored.
  onOwner([&] { asked = CPublicParamSetPacker::requestStoredValues(inFile); });
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(asking.empty()) << "no set is loaded";
}

TEST_F(OwnedParameterSet, AHookCanForbidTheStoreButNotTheCommit) {
  ASSERT_TRUE(load());
  hook.storeAllowed = false;
  request(kLimited, new CVariant(std::int32_t{2}));
  onOwner([&] { (void)packer->saveIfModified(); });
  EXPECT_EQ(persistence.stores, 0);
  // The value has moved to USER in memory even though nothing was written, so it stays in effect
  // for this run.
  EXPECT_EQ(layer(kLimited, PARI::USER), 2);
}

// ---- clear and reset ----

TEST_F(OwnedParameterSet, ClearingALayerPublishesTheMembersThatHeldAValueThere) {
  ASSERT_TRUE(load());
  // Builds up the layers: the save puts 8 and 3 into USER, then 9 goes into TEMP of 308 only.
  request(kLimited, new CVariant(std::int32_t{8}));
  request(kKept, new CVariant(std::int32_t{3}));
  onOwner([&] { (void)packer->saveIfModified(); });
  request(kLimited, new CVariant(std::int32_t{9}));
  (void)published();
  PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender clearer;
  onOwner([&] { (void)clearer.send(PARI::TEMP); });
  // Only 308 held a TEMP value, so it alone is announced, and it falls from 9 to the 8 in USER.
  EXPECT_EQ(published(), std::vector<std::string>{"308=8"}) << "back to USER";
  onOwner([&] { (void)clearer.send(PARI::USER); });
  // With TEMP empty already, 308 falls through to its factory value of 5.
  EXPECT_EQ(published(), (std::vector<std::string>{"98=3", "308=5"}))
      << "98 keeps its USER value, it is not user-clearable, but is still published";
  EXPECT_EQ(persistence.stores, 1) << "a clear stores nothing";
}

TEST_F(OwnedParameterSet, ClearingTheDefaultLayerIsIgnored) {
  ASSERT_TRUE(load());
  (void)published();
  vyxtest::CLineCapture lines;
  PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender clearer;
  onOwner([&] { (void)clearer.send(PARI::DEFAULT); });
  EXPECT_TRUE(published().empty());
  // The default stays, and the refusal is reported in a line instead of an assertion.
  EXPECT_EQ(layer(kLimited, PARI::DEFAULT), 5);
  EXPECT_TRUE(lines.has("CParamSetMsgHandler: the layer 0 cannot be cleared, only USER and TEMP"));
}

TEST_F(OwnedParameterSet, ResettingClearsOnlyTheMembersOfTheScope) {
  ASSERT_TRUE(load());
  // Leaves 308 with 8 in USER and 9 in TEMP, so a reset has two layers to clear.
  request(kLimited, new CVariant(std::int32_t{8}));
  onOwner([&] { (void)packer->saveIfModified(); });
  request(kLimited, new CVariant(std::int32_t{9}));
  (void)published();
  PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender resetter;
  // The reset of the other scope goes first and must leave 308 as it is, without a notification
  // and without a further store.
  onOwner([&] { (void)resetter.send(PARI::eParamScopeEmbroidery); });
  EXPECT_TRUE(published().empty()) << "no member of that scope";
  EXPECT_EQ(persistence.stores, 1);
  onOwner([&] { (void)resetter.send(PARI::eParamScopeSewing); });
  // Two layers are cleared but the change is announced once, after both are empty; clearing them
  // one by one would also have shown 308=8.
  EXPECT_EQ(published(), (std::vector<std::string>{"308=5"})) << "once, with its factory value";
  EXPECT_EQ(layer(kLimited, PARI::USER), -1);
  EXPECT_EQ(layer(kLimited, PARI::TEMP), -1);
  EXPECT_EQ(persistence.stores, 2) << "stored at once";
}

TEST_F(OwnedParameterSet, AResetOfAnEEPromKeptValueDoesNotComeBackAtTheNextStart) {
  ASSERT_TRUE(load());
  request(kEEProm, new CVariant(std::int32_t{7}));
  // Saving an EEPROM-kept member also copies its USER value to the EEPROM archive, which the next
  // lines check.
  onOwner([&] { (void)packer->saveIfModified(); });
  auto* archive = PARI::CParameterEEPromArchive::getInstance();
  ASSERT_FALSE(archive->getValue(kEEProm).isNull());
  EXPECT_EQ(archive->getValue(kEEProm)->getLong(), 7);
  PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactorySender resetter;
  // The member belongs to every scope, so a reset of the embroidery scope reaches it too.
  onOwner([&] { (void)resetter.send(PARI::eParamScopeEmbroidery); });
  EXPECT_TRUE(archive->getValue(kEEProm).isNull());
  // A load puts the EEPROM's value into USER, so a copy that survived the reset would bring the 7
  // back here.
  onOwner([&] { packer.reset(); });
  ASSERT_TRUE(load());
  EXPECT_EQ(layer(kEEProm, PARI::USER), -1) << "the EEPROM brings back nothing";
}

TEST_F(OwnedParameterSet, ClearingAnEEPromKeptUserValueDropsItsEEPromCopy) {
  ASSERT_TRUE(load());
  request(kEEProm, new CVariant(std::int32_t{6}));
  onOwner([&] { (void)packer->saveIfModified(); });
  PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerSender clearer;
  // Clears through the layer message instead of a reset. A clear doesn't store, so a save follows
  // before the packer is loaded again.
  onOwner([&] { (void)clearer.send(PARI::USER); });
  onOwner([&] { (void)packer->saveIfModified(); });
  onOwner([&] { packer.reset(); });
  ASSERT_TRUE(load());
  // Empty in both places: neither the stored set nor the EEPROM archive may bring the 6 back.
  EXPECT_EQ(layer(kEEProm, PARI::USER), -1);
}

// ---- stored form ----

TEST_F(OwnedParameterSet, TheUserCollectionKeepsItsCountAndLeavesOutWhatIsNotStored) {
  PARI::CParamSetPacker packer(kSetName);
  PARI::CRwParamSet& set = packer.getParameterSet();
  // Each member gets its own id as its USER value, so a value that ended up at the wrong member
  // after reading would be noticed.
  for (std::int32_t id : {kLimited, kKept, kVolatile, PARI::EBY_LAYER_MODE, kFloat}) {
    set.add(TParameterPtr(new CParameter(id, new CVariant(std::int32_t{1}))));
    set.getParameter(id)->setUser(new CVariant(std::int32_t{id}));
  }
  const std::string bytes = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, packer);
  PARI::CParamSetPacker read(kSetName);
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eByteStream, bytes, read), SERI::eStateOk);
  const PARI::CRwParamSet& got = read.getParameterSet();
  EXPECT_EQ(got.size(), 5);
  // All five members come back, but of their USER values only those of 98 and 308.
  EXPECT_EQ(got.countLayerValues(PARI::USER), 2) << "104, 347 and 567 are not stored";
  EXPECT_EQ(got.getParameterById(kLimited)->getValue(PARI::USER, false)->getLong(), kLimited);
  EXPECT_FALSE(got.getParameterById(kVolatile)->hasLayerValue(PARI::USER));
  // The five elements: two ids and three fillers of id -1 with type 0.
  const std::string filler = std::string("\xFF\xFF", 2) + std::string("\x07\x00VARIANT", 9) +
                             std::string("\x00\x00", 2);
  // The user collection ends the stream, and a filler has 2 + 9 + 2 = 13 bytes, so the last 39
  // bytes must be three of them. Leaving them out would make the collection shorter than its
  // count.
  EXPECT_EQ(bytes.substr(bytes.size() - 3 * filler.size()), filler + filler + filler);
}

TEST_F(OwnedParameterSet, InCompactXmlTheSetIsStreamedInPlace) {
  PARI::CParamSetPacker packer(kSetName);
  packer.getParameterSet().add(limited(kLimited, 5, 0, 10));
  packer.getParameterSet().getParameter(kLimited)->setUser(new CVariant(std::int32_t{8}));
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, packer);
  // The set's content has to stand directly in the text and not behind a reference to an object of
  // its own.
  EXPECT_EQ(text.find("ParameterSetRef"), std::string::npos);
  EXPECT_NE(text.find("Content"), std::string::npos);
  PARI::CParamSetPacker read(kSetName);
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, read), SERI::eStateOk);
  EXPECT_EQ(read.getParameterSet().getParameterById(kLimited)->getValue(PARI::USER, false)->getLong(), 8);
}

// ---- a set of its own ----

TEST_F(OwnedParameterSet, APackerMadeFromASetPublishesAtOnceAndIsNeverStored) {
  PARI::CRwParamSet set;
  set.add(limited(kLimited, 4, 0, 10));
  // Made from a set and not from a name, so there is nothing to load: the members are announced
  // and requests are taken as soon as it exists.
  onOwner([&] { packer = std::make_unique<CPublicParamSetPacker>(set); });
  EXPECT_EQ(published(), std::vector<std::string>{"308=4"});
  request(kLimited, new CVariant(std::int32_t{5}));
  // Saving is allowed here and simply stores nothing, although the request before it changed the
  // set.
  onOwner([&] { (void)packer->saveIfModified(); });
  EXPECT_EQ(published(), std::vector<std::string>{"308=5"});
  EXPECT_EQ(persistence.stores, 0);
  EXPECT_FALSE(packer->isPersistent());
}

// ---- through the real persistence manager ----

class OwnedParameterSetStored : public paritest::ParameterChannels {
 protected:
  void SetUp() override {
    ParameterChannels::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    // The creator table outlives the test, so the previous entry is kept here and put back in
    // TearDown.
    savedFlash_ = PLA::getCreatorByIndex(PLA::kFlashFileArchiveIndex);
    PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, &PLA::CFlashFileArchive::create);
    owner = &thread("OWN", 10);
    MSGI::startMessageDelivery();
  }
  void TearDown() override {
    // The packer goes before the persistence manager it stores through, and the data root goes
    // after the manager has ended.
    onOwner([&] { packer.reset(); });
    stopPersistence();
    PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, savedFlash_);
    PLA::CStorageHandler::CCatalogLoader::clearImportName();
    PARI::CParameterEEPromArchive::getInstance()->setValue(kEEProm, PARI::TVariantPtr());
    root_.reset();
    ParameterChannels::TearDown();
  }

  // The manager is registered as a thread owner before it creates its subsystem, and goes into the
  // slot last, so that a packer finds it only once it is set up.
  void startPersistence() {
    persistence_ = std::make_unique<PLA::CPersistenceMGR>();
    THM::CThreadMgr::instance().registerThreadOwner(persistence_.get());
    persistence_->doCreateSubSystem();
    TSlot::keep(persistence_.get(), "test");
  }
  // Does nothing when already stopped, since tests end a run themselves and TearDown calls it
  // again. The slot is cleared first so nobody picks up a manager that is ending, and pending work
  // is drained before the object is destroyed.
  void stopPersistence() {
    if (persistence_ == nullptr) return;
    TSlot::clear(persistence_.get());
    persistence_->doTerminate();
    oxf::VirtualClock::drain();
    THM::CThreadMgr::instance().unregisterThreadOwner(persistence_.get());
    persistence_.reset();
  }
  void onOwner(std::function<void()> job) { owner->run(std::move(job)); }
  bool load() {
    bool loaded = false;
    onOwner([&] {
      packer = std::make_unique<CPublicParamSetPacker>(kSetName);
      loaded = packer->load();
    });
    return loaded;
  }

  // The factory catalog of this version with the set's class, and the set's
  // factory file with the given members unless there are none.
  static void writeFactoryFiles(const std::vector<TParameterPtr>& members) {
    // The entry is a raw pointer that stays with this function. The loader only uses it for
    // writing the catalog, and it is deleted below, before the early return for an empty member
    // list.
    PLA::IClassClass::TCatalog entries{
        new PLA::CClassClass(nullptr, 40, kSetName, "Settings.oba", kSetName, ".xml")};
    static_cast<PLA::CClassClass*>(entries[0])->setNextObjectIds({2});
    PLA::CStorageHandler::CCatalogLoader loader(entries);
    SERI::CTextFileOutput("EmulatorOrvanelTavi_V33.20.31_1.xml", 2).doWriteObject(loader);
    delete entries[0];
    if (members.empty()) return;
    PARI::CParamSetPacker factory(kSetName);
    for (const TParameterPtr& member : members) factory.getParameterSet().add(member);
    // Gives "TestSettings1.xml", the name that tests look for to see whether the file was taken
    // into the archive.
    SERI::CTextFileOutput(std::string(kSetName) + "1.xml", 2).doWriteObject(factory);
  }
  // Saves what the set holds, ends this run's persistence and forgets what
  // it published, as an orderly end before the next start does.
  void saveAndEndTheRun() {
    onOwner([&] {
      // Written straight into USER, past the change requests and limits; the save that follows has
      // to store it all the same.
      packer->getParameterSet().getParameter(kLimited)->setUser(new CVariant(std::int32_t{6}));
      (void)packer->saveIfModified();
      packer.reset();
    });
    stopPersistence();
    // The last published values live outside the packer. Without forgetting them, a check after
    // the next start could be met by a value of the run before.
    PARI::detail::forgetLastParameterValues();
  }
  // Answers -1 when nothing was published for the id, so a missing notification fails a comparison
  // instead of reading through a null pointer.
  static std::int32_t lastPublished(std::int32_t id) {
    const TParameterConstPtr last = PARI::getLastParameterChanged(id);
    return last.isNull() ? -1 : last->getValue(PARI::TEMP, true)->getLong();
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  PLA::TArchiveCreator savedFlash_ = nullptr;
  std::unique_ptr<PLA::CPersistenceMGR> persistence_;
  vyxtest::CRunner* owner = nullptr;
  std::unique_ptr<CPublicParamSetPacker> packer;
};

TEST_F(OwnedParameterSetStored, ASetComesFromItsFactoryFileAtFirstAndFromTheArchiveOnceSaved) {
  // Limits and defaults.
  writeFactoryFiles({limited(kLimited, 5, 0, 10), limited(kKept, 1, 0, 10)});
  // The files have to be in place before this, as the set is to be found through the catalog and
  // its factory file.
  startPersistence();
  ASSERT_TRUE(load());
  EXPECT_FALSE(root_->exists(std::string(kSetName) + "1.xml")) << "taken into the archive";
  ASSERT_FALSE(PARI::getLastParameterChanged(kLimited).isNull());
  EXPECT_EQ(PARI::getLastParameterChanged(kLimited)->getValue(PARI::TEMP, true)->getLong(), 5);
  onOwner([&] {
    // 12 is above the maximum and is limited to 10, so 10 is what must be found after the second
    // start.
    packer->applyChangeRequest(TParameterPtr(new CParameter(kLimited, new CVariant(std::int32_t{12}))));
    (void)packer->saveIfModified();
    packer.reset();
  });
  stopPersistence();
  PARI::detail::forgetLastParameterValues();
  startPersistence();
  ASSERT_TRUE(load());
  ASSERT_FALSE(PARI::getLastParameterChanged(kLimited).isNull());
  EXPECT_EQ(PARI::getLastParameterChanged(kLimited)->getValue(PARI::TEMP, true)->getLong(), 10);
  // The value comes back as a USER value with the default still below it, not as a new default.
  EXPECT_EQ(packer->getParameter(kLimited)->getValue(PARI::USER, false)->getLong(), 10);
  EXPECT_EQ(packer->getParameter(kKept)->getValue(PARI::DEFAULT, false)->getLong(), 1);
}

TEST_F(OwnedParameterSetStored, AnEEPromKeptValueIsTheSameAtTheFirstStartAsAtTheNext) {
  writeFactoryFiles({limited(kLimited, 5, 0, 10), limited(kEEProm, 3, 0, 10)});
  // 7 differs from the factory value of 3, so the published value shows which of the two won.
  PARI::CParameterEEPromArchive::getInstance()->setValue(kEEProm, PARI::TVariantPtr(new CVariant(std::int32_t{7})));
  startPersistence();
  ASSERT_TRUE(load());
  EXPECT_FALSE(root_->exists(std::string(kSetName) + "1.xml")) << "taken into the archive";
  EXPECT_EQ(lastPublished(kEEProm), 7) << "the first start, from the factory file";
  saveAndEndTheRun();
  startPersistence();
  ASSERT_TRUE(load());
  EXPECT_EQ(lastPublished(kLimited), 6) << "the second start reads the stored set";
  // The stored set and the EEPROM have to agree, whichever of them the load applies last.
  EXPECT_EQ(lastPublished(kEEProm), 7) << "the second start, from the stored set";
}

TEST_F(OwnedParameterSetStored, AnEEPromKeptValueWinsWhenTheSetIsStoredNowhere) {
  // Writes only the catalog: the class of the set is known, but there is no file with its content.
  writeFactoryFiles({});
  PARI::CParameterEEPromArchive::getInstance()->setValue(kEEProm, PARI::TVariantPtr(new CVariant(std::int32_t{7})));
  startPersistence();
  onOwner([&] {
    packer = std::make_unique<CPublicParamSetPacker>(kSetName);
    // Added by hand before the load, since a set without members would give the EEPROM's value
    // nothing to go to.
    packer->getParameterSet().add(limited(kEEProm, 3, 0, 10));
    EXPECT_FALSE(packer->load()) << "nothing to load";
  });
  // The failed load still applies the EEPROM's value over the default of 3 and publishes the
  // result.
  EXPECT_EQ(lastPublished(kEEProm), 7);
}

}  // namespace
}  // namespace param_set_packer_test
