// The module's objects: the EEPROM list's requests and replies, the hoop
// object's types, items, foot changes and loss of calibration, the
// hoop-type request, the start-position question over the multi-position
// hoop, the design feed's speeds, stitch time and tie-on watcher, and the
// manager that makes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmd/drive_speed_utility.h"
#include "embroidery/emmcmd/eby_design_fixture.h"
#include "embroidery/emmcmd/module_cmd_creator.h"
#include "embroidery/emmcmd/speed_stitch_length.h"
#include "embroidery/emmcmdans/eby_design_ans.h"
#include "embroidery/emmcmdans/eby_hoop_ans.h"
#include "embroidery/emmcmdans/module_cmd_creator_ans.h"
#include "embroidery/emmcmdans/module_cmd_mgr_ans.h"
#include "embroidery/emmcmdans/module_eeprom_parameters_ans.h"
#include "maindrive/umsi/start_msgs.h"
#include "module_fixture.h"
#include "parameters/pari/param_ids.h"
#include "support/trace_capture.h"

namespace module_objects_ans_test {
namespace {

using EMMCmd::CEepromParameter;
using EMMCmd::CEmbroideryFootGroups;
using EMMCmdANS::CEbyDesignANS;
using EMMCmdANS::CEbyHoopANS;
using EMMCmdANS::CModuleEepromParameters;
using Texts = std::vector<std::string>;

using vyxtest::module::CSendLog;
using vyxtest::module::hex;

// "<key>=<value>" of the parameters published, texts quoted.
class CPublishedLog final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // Sets the filter for each id given. A parameter a test wants to see in this log must be in the
  // list that the fixture passes.
  explicit CPublishedLog(const std::vector<std::int32_t>& ids) {
    for (const std::int32_t id : ids) setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    const PARI::CVariant* const v = p->getValue(PARI::TEMP, true);
    // Stays "none" for a missing value and for one that is not a text, a bool or a long.
    std::string value = "none";
    if (v != nullptr && v->isString()) value = "\"" + v->getString() + "\"";
    else if (v != nullptr && v->isBool()) value = v->getBool() ? "true" : "false";
    else if (v != nullptr && v->isLong()) value = std::to_string(v->getLong());
    log.add(std::string(p->getName()) + "=" + value);
  }
  vyxtest::CStringLog log;
};

// "<item> T|F" of every condition item but the attach pair.
class CAllItems final : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
 public:
  // The attach and detach items are dropped so that the expected lists hold only what a hoop type
  // itself reports.
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& m) override {
    const std::string name = CCVI::getConditionItemName(m.getConditionItem());
    if (name == "DetachEmbroideryHoop" || name == "AttachEmbroideryHoop") return;
    log.add(name + (m.isFulfilled() ? " T" : " F"));
  }
  vyxtest::CStringLog log;
};

// Plays the other side of the messages: module replies, parameter changes and the question before
// a start. Each base brings its own send(), so a plain call would be ambiguous and the callers
// name the base they mean.
class CModuleSide final : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender,
                          public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                          public UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender {};

// Counts the answers to the question before a start; the content of the answer is not looked at.
class COkLog final : public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver {
 public:
  void onCMsgUMSImmediatelyBeforeStartOk(UMSI::CMsgUMSImmediatelyBeforeStartOk& /*m*/) override { ++count; }
  int count = 0;
};

// Holds the real list, hoop and feed objects between logs on both sides: `sent` sees what is asked
// of the module, `published` and `allItems` what the objects report. `module` sends the replies.
// Tests create only the objects they need, on the script thread, and drive them there. `hoop` is
// also registered as the shared IEbyHoop, while the fixture keeps ownership of it.
class ModuleObjects : public vyxtest::feed::FeedRuntime {
 protected:
  void SetUp() override {
    FeedRuntime::SetUp();
    sent = makeOn<CSendLog>(*runner);
    published = makeOn<CPublishedLog>(
        *runner, std::vector<std::int32_t>{PARI::EBY_MODULE_CORRECTION_OFFSET_X, PARI::EBY_MODULE_CORRECTION_OFFSET_Y,
                                          PARI::EBY_MODULE_SERIAL_NUMBER, PARI::EBY_MODULE_TIME_WORKING,
                                          PARI::EBY_MODULE_TIME_STANDBY, PARI::EBY_FREEARM_IS_ATTACHED});
    allItems = makeOn<CAllItems>(*runner);
    module = makeOn<CModuleSide>(*runner);
  }
  void tearDownObjects() override {
    // The shared pointers are cleared first, so neither can refer to an object destroyed below.
    // The base is torn down last, after everything made on its runner is gone.
    EBYI::IEbyHoop::resetInstance();
    EBYI::IEbyDesign::setInstance(nullptr);
    ansFeed.reset();
    hoop.reset();
    list.reset();
    sent.reset();
    published.reset();
    allItems.reset();
    module.reset();
    FeedRuntime::tearDownObjects();
  }
  // Each entry gives the code byte used in requests, the type and the data length. The speed limit
  // is here on purpose: it can be requested like the others, but the decoding of replies has no
  // case for it.
  void makeList() {
    list = makeOn<CModuleEepromParameters>(*runner);
    list->addParameter("EBY_MODULE_SERIAL_NUMBER", new CEepromParameter('1', "string", 10));
    list->addParameter("EBY_MODULE_TIME_WORKING", new CEepromParameter('9', "long", 4));
    list->addParameter("EBY_MODULE_CORRECTION_OFFSET_X", new CEepromParameter('A', "long", 1));
    list->addParameter("EBY_MODULE_CORRECTION_OFFSET_Y", new CEepromParameter('C', "long", 1));
    list->addParameter("EBY_SPEED_LIMIT", new CEepromParameter('Z', "long", 1));
  }
  // Makes the hoop object with two foot groups of one foot each, then names the current foot.
  // "other" belongs to neither group, so it selects the plain hoop types. The object is registered
  // last, when its groups and the foot are in place.
  void makeHoop(CEmbroideryFootGroups::EGroup group = CEmbroideryFootGroups::eNoGroup) {
    hoop = makeOn<CEbyHoopANS>(*runner);
    CEmbroideryFootGroups groups;
    groups.FirstGroup = {"first"};
    groups.SecondGroup = {"second"};
    hoop->setFootGroups(groups);
    footNamed(group == CEmbroideryFootGroups::eFirstGroup    ? "first"
              : group == CEmbroideryFootGroups::eSecondGroup ? "second"
                                                             : "other");
    EBYI::IEbyHoop::setInstance(hoop.get());
  }
  static void footNamed(const std::string& name) {
    vyxtest::emmcmd::publish<std::string>(PARI::VYX_PRESSER_FOOT_NAME, name);
  }
  // Delivers bytes as a reply of the module. Texts containing a zero byte must be built with an
  // explicit length.
  void reply(const std::string& bytes) {
    runner->run([&] { (void)module->EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataSender::send(bytes); });
  }
  void setHoop(std::int32_t code) {
    runner->run([&] { hoop->setHoopType(code); });
  }
  // Only type and position vary; the remaining values of the status are the same in every test.
  void hoopStatus(std::int32_t type, std::int32_t x, std::int32_t y) {
    runner->run(
        [&] { (void)publisher->EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender::send(type, 1, x, y, true, true); });
  }
  // 0 stands for no hoop at all, which differs from type 1, the hoop object's type when no hoop
  // code is known.
  std::int32_t currentType() const { return hoop->getCurrentHoop().isNull() ? 0 : hoop->getCurrentHoop()->getObjectId(); }
  std::int32_t referenceType() const {
    return hoop->getReferenceHoop().isNull() ? 0 : hoop->getReferenceHoop()->getObjectId();
  }

  std::unique_ptr<CSendLog> sent;
  std::unique_ptr<CPublishedLog> published;
  std::unique_ptr<CAllItems> allItems;
  std::unique_ptr<CModuleSide> module;
  std::unique_ptr<CModuleEepromParameters> list;
  std::unique_ptr<CEbyHoopANS> hoop;
  std::unique_ptr<CEbyDesignANS> ansFeed;
};

// ---------------------------------------------------------------- EEPROM list

TEST_F(ModuleObjects, EepromRequestsCarryTheCodeByteAndTheReplyLength) {
  makeList();
  runner->run([&] {
    EXPECT_TRUE(list->readParameter("EBY_MODULE_SERIAL_NUMBER"));
    EXPECT_TRUE(list->writeParameter("EBY_MODULE_CORRECTION_OFFSET_Y", -2));
    list->sendWriteStringRequest("1", "AB");
  });
  EXPECT_EQ(sent->log.entries(), (Texts{"45 31 /11", "48 43 FE /1", "48 31 41 42 /1"}));
}

TEST_F(ModuleObjects, EepromRepliesArePublishedByTheParameterRequested) {
  struct SCase {
    const char* name;
    // Also decides how the reply is decoded, since the reply itself does not say which parameter
    // it belongs to.
    const char* parameter;  // read before the reply; none: nothing pending
    std::string reply;
    Texts published;
    // The one error expected, or null when there must be none of the four.
    const char* trace;
    // Sends a write instead of a read, so that "O" alone is the whole expected answer.
    bool write = false;
  };
  // The last byte decides: "O" ends a good reply, "N" refuses, and anything else, or nothing, is a
  // missing ending. Numbers come with the high byte first and a sign: FE is -2, and 00 01 02 03 is
  // 66051. After a write, the value known before is published again, so the working time shows 77
  // and not the 1 that was written.
  const SCase cases[] = {
      {"offset Y: a signed byte", "EBY_MODULE_CORRECTION_OFFSET_Y", "\xFEO", {"EBY_MODULE_CORRECTION_OFFSET_Y=-2"}, nullptr},
      {"working time: four bytes, then the standby time",
       "EBY_MODULE_TIME_WORKING",
       std::string("\x00\x01\x02\x03O", 5),
       {"EBY_MODULE_TIME_WORKING=66051", "EBY_MODULE_TIME_STANDBY=-66051"},
       nullptr},
      {"serial number: the text", "EBY_MODULE_SERIAL_NUMBER", "0123498765O", {"EBY_MODULE_SERIAL_NUMBER=\"0123498765\""},
       nullptr},
      {"\"O\" alone republishes the serial number", "EBY_MODULE_SERIAL_NUMBER", "O",
       {"EBY_MODULE_SERIAL_NUMBER=\"S-1\""}, nullptr, true},
      {"\"O\" alone republishes the working time", "EBY_MODULE_TIME_WORKING", "O", {"EBY_MODULE_TIME_WORKING=77"},
       nullptr, true},
      {"\"O\" alone for an offset is never confirmed", "EBY_MODULE_CORRECTION_OFFSET_X", "O", {},
       CModuleEepromParameters::kUnknownWrite, true},
      {"\"N\" is a refusal", "EBY_MODULE_SERIAL_NUMBER", "N", {}, CModuleEepromParameters::kNack},
      {"another last byte", "EBY_MODULE_SERIAL_NUMBER", "01X", {}, CModuleEepromParameters::kNoEnding},
      {"an empty reply", "EBY_MODULE_SERIAL_NUMBER", "", {}, CModuleEepromParameters::kNoEnding},
      {"an id the decoding does not know", "EBY_SPEED_LIMIT", "\x05O", {}, CModuleEepromParameters::kUnknownRead},
      {"a reply while nothing is pending", nullptr, "\xFEO", {}, nullptr},
  };
  makeList();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from the same known values. Two of them are what a confirmed write
    // publishes again; the third shows that a confirmed write of an offset publishes nothing even
    // though a value is known.
    PARI::detail::forgetLastParameterValues();
    vyxtest::emmcmd::publish<std::string>(PARI::EBY_MODULE_SERIAL_NUMBER, "S-1");
    vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_MODULE_TIME_WORKING, 77);
    vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 3);
    runner->run([&] {
      // With nothing pending the reply must be dropped without a value or an error. The list may
      // still hold the parameter of the previous case, so it is this flag that keeps the reply
      // from being decoded.
      list->setRequestPending(c.parameter != nullptr);
      if (c.parameter != nullptr) {
        EXPECT_TRUE(c.write ? list->writeParameter(c.parameter, 1) : list->readParameter(c.parameter));
      }
    });
    (void)sent->log.take();
    // Capturing starts only after the request, so the errors counted below come from the reply.
    vyxtest::CTraceCapture trace;
    reply(c.reply);
    EXPECT_EQ(published->log.take(), c.published);
    // All four texts are checked in every case, so an extra error is noticed as well as a missing
    // one.
    for (const char* text : {CModuleEepromParameters::kNack, CModuleEepromParameters::kNoEnding,
                             CModuleEepromParameters::kUnknownRead, CModuleEepromParameters::kUnknownWrite}) {
      const bool expected = c.trace != nullptr && std::string(c.trace) == text;
      EXPECT_EQ(trace.count(text, TCSI::eTraceError), expected ? 1U : 0U) << text;
    }
  }
}

TEST_F(ModuleObjects, TheListLoadsThroughTheObjectStore) {
  makeList();
  // The store is keyed by class name and object id; the list asks for id 1.
  store.objects[{"EbyModuleEepromParams", 1}] =
      "<root>\n<EbyModuleEepromParams ID=\"1\">\n<EepromParameters>\n"
      "<e><Key>EBY_MODULE_TIME_POWER_ON</Key><Value v=\"EMMCmdEepromParameter\"><Id>56</Id><Type>long</Type>"
      "<DataLength>4</DataLength></Value></e>\n</EepromParameters>\n</EbyModuleEepromParams>\n</root>\n";
  bool loaded = false;
  runner->run([&] { loaded = list->loadParameterList(); });
  ASSERT_TRUE(loaded);
  ASSERT_EQ(list->getParameters().count("EBY_MODULE_TIME_POWER_ON"), 1U);
  EXPECT_EQ(list->getParameters().at("EBY_MODULE_TIME_POWER_ON")->getId(), 56);
  // Without a persistence manager loading must return false. The store is put back afterwards so
  // that the rest of the run finds it again.
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
  runner->run([&] { loaded = list->loadParameterList(); });
  EXPECT_FALSE(loaded);
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
}

// ---------------------------------------------------------------- hoop object

TEST_F(ModuleObjects, TheHoopTypeFollowsTheGeometryTheFreeArmAndTheFoot) {
  struct SCase {
    const char* name;
    std::optional<std::int32_t> code;  // none: no geometry
    bool freeArm;
    // The foot named after the hoop was set; while the hoop is being set, the foot is always
    // "other".
    CEmbroideryFootGroups::EGroup footThen;
    std::int32_t type;
  };
  const SCase cases[] = {
      {"no geometry", std::nullopt, false, CEmbroideryFootGroups::eNoGroup, 1},
      {"no geometry, free arm", std::nullopt, true, CEmbroideryFootGroups::eNoGroup, 2},
      {"hoop 5", 5, false, CEmbroideryFootGroups::eNoGroup, 5},
      {"hoop 5, then a foot of the first group", 5, false, CEmbroideryFootGroups::eFirstGroup, 105},
      {"hoop 5, then a foot of the second group", 5, false, CEmbroideryFootGroups::eSecondGroup, 205},
      {"hoop 13 on the free arm", 13, true, CEmbroideryFootGroups::eNoGroup, 14},
      {"hoop 13 on the free arm, second group", 13, true, CEmbroideryFootGroups::eSecondGroup, 214},
      {"hoop 10 keeps its type with any foot", 10, false, CEmbroideryFootGroups::eFirstGroup, 10},
      {"no hoop code: type 1 with any foot", 0, false, CEmbroideryFootGroups::eSecondGroup, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous hoop object is unregistered before it is destroyed, and on the script thread
    // where it was made.
    runner->run([&] {
      EBYI::IEbyHoop::resetInstance();
      hoop.reset();
    });
    // Published before the hoop object exists, so the free arm is already known when the geometry
    // is set.
    vyxtest::emmcmd::publish<bool>(PARI::EBY_FREEARM_IS_ATTACHED, c.freeArm);
    makeHoop();
    if (c.code) setHoop(*c.code);
    footNamed(c.footThen == CEmbroideryFootGroups::eFirstGroup    ? "first"
              : c.footThen == CEmbroideryFootGroups::eSecondGroup ? "second"
                                                                  : "other");
    std::int32_t type = 0;
    // The foot was changed after setHoopType, so getHoopType has to take the present foot into
    // account when asked.
    runner->run([&] { type = hoop->getHoopType(); });
    EXPECT_EQ(type, c.type);
  }
}

// One hoop object goes through all steps, and an item is reported only when it changes, so the
// order of the steps matters. Hoop 4 reports nothing because hoop 5 has already left both items
// not fulfilled; hoops 9 and 11 add only their own position for the same reason.
TEST_F(ModuleObjects, EachHoopReportsItsConditionItems) {
  struct SStep {
    std::int32_t code;
    Texts items;
  };
  // Never reported counts as fulfilled: hoop 15 first reports nothing of
  // the two; a position of the multi-position hoop reports its item.
  const std::vector<SStep> steps = {
      {15, {}},
      {5, {"AttachLargeHoopToCalibrate F", "EmbroideryValidPigmotoolHoop F"}},
      {4, {}},
      {15, {"AttachLargeHoopToCalibrate T", "EmbroideryValidPigmotoolHoop T"}},
      {7, {"AttachLargeHoopToCalibrate F", "EmbroideryValidPigmotoolHoop F", "RepositionToVastrimLower T"}},
      {9, {"RepositionToVastrimMiddle T"}},
      {11, {"RepositionToVastrimUpper T"}},
  };
  makeHoop();
  (void)allItems->log.take();
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.code);
    setHoop(step.code);
    EXPECT_EQ(allItems->log.take(), step.items);
  }
}

// With a first-group foot, hoop 15 is type 115, and it must act on the items as 15 does: silent
// while they were never reported, and fulfilling them once hoop 5, here in its own foot variant,
// has reported them as not fulfilled.
TEST_F(ModuleObjects, Hoop115NeverReportedReportsNothingAndFulfilsAfterANotFulfilled) {
  makeHoop(CEmbroideryFootGroups::eFirstGroup);
  (void)allItems->log.take();
  setHoop(15);
  EXPECT_EQ(currentType(), 115);
  EXPECT_EQ(allItems->log.take(), Texts{});
  setHoop(5);
  setHoop(15);
  EXPECT_EQ(allItems->log.take(), (Texts{"AttachLargeHoopToCalibrate F", "EmbroideryValidPigmotoolHoop F",
                                         "AttachLargeHoopToCalibrate T", "EmbroideryValidPigmotoolHoop T"}));
}

TEST_F(ModuleObjects, AFootChangeTakesTheHoopIntoTheFootsVariant) {
  makeHoop();
  setHoop(5);
  // Sent as a change message, so the hoop object has to react by itself and exchange its current
  // hoop, without setHoopType being called again.
  runner->run([&] {
    (void)module->PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::VYX_PRESSER_FOOT_NAME, new PARI::CVariant(std::string("first")))));
  });
  EXPECT_EQ(currentType(), 105);
  // The reference hoop keeps the plain type; only the current hoop takes the foot's variant.
  EXPECT_EQ(referenceType(), 5);
}

// Gaining the calibration leaves the hoop alone. Losing it sets both the current and the reference
// hoop to type 1 and the last position to 0, so no position measured before the loss can be used
// after it.
TEST_F(ModuleObjects, LosingTheCalibrationForgetsTheHoop) {
  makeHoop();
  setHoop(5);
  item("EmbroideryModuleCalibrated", true);
  EXPECT_EQ(currentType(), 5);
  setHoop(4);
  hoopStatus(4, 30, 40);
  // Makes sure that a position was stored, or the zeros below would prove nothing.
  ASSERT_EQ(hoop->getLastPositionX(), 30);
  item("EmbroideryModuleCalibrated", false);
  EXPECT_EQ(currentType(), 1);
  EXPECT_EQ(referenceType(), 1);
  EXPECT_EQ(hoop->getLastPositionX(), 0);
  EXPECT_EQ(hoop->getLastPositionY(), 0);
}

TEST_F(ModuleObjects, TheReferenceStartPointAndTheStatusPosition) {
  makeHoop();
  // Before any geometry or status the answers are 0, not an error.
  runner->run([&] {
    EXPECT_EQ(hoop->getReferenceStartPointX(), 0);
    EXPECT_EQ(hoop->getStatusPositionY(), 0);
  });
  // Two hoops are set so that the reference can be told from the current one: hoop 5 is current,
  // yet the start point asked for below is that of hoop 4. The Y value is 250 + 4 = 254.
  setHoop(4);
  setHoop(5);
  hoopStatus(5, 12, 34);
  runner->run([&] {
    // Hoop 4 is 500 wide with its start point in the middle and vertical offset 4.
    EXPECT_EQ(hoop->getReferenceStartPointX(), 250);
    EXPECT_EQ(hoop->getReferenceStartPointY(), 254);
    EXPECT_EQ(hoop->getStatusPositionY(), 34);
  });
}

// ---------------------------------------------------------------- hoop-type request

TEST_F(ModuleObjects, TheHoopTypeReplySetsTheHoopAndPublishesAChangedFreeArm) {
  makeHoop();
  EMMCmdANS::CModuleCmdCreator creator;
  std::unique_ptr<EMMCmd::IGetEbyHoopType> request;
  runner->run([&] { request = creator.createGetEbyHoopType(); });
  // Gives the request a known value to compare with, so that the first reply counts as a change.
  vyxtest::emmcmd::publish<bool>(PARI::EBY_FREEARM_IS_ATTACHED, false);
  EMMCmd::EMoveResult result = EMMCmd::eFailed;
  runner->run([&] {
    request->requestHoopType();
    result = request->onResponse("\x8D");
  });
  EXPECT_EQ(result, EMMCmd::eDone);
  EXPECT_EQ(sent->log.take(), Texts{"46 /1"});
  EXPECT_EQ(published->log.take(), Texts{"EBY_FREEARM_IS_ATTACHED=true"});
  EXPECT_EQ(currentType(), 14);
  // The same reply again publishes nothing, because the free arm has not changed.
  runner->run([&] { result = request->onResponse("\x8D"); });
  EXPECT_EQ(published->log.take(), Texts{});
  runner->run([&] { request.reset(); });
}

// ---------------------------------------------------------------- start position

// A hoop object whose positions overlap (lower y 0…2000, middle 500…2500,
// upper 1000…3000, the whole 0…3000, x 0…1000 for all), so that a design
// can fit two positions alike.
class COverlappingHoop final : public EMMCmd::CEbyHoop {
 public:
  // The remainder by 100 drops the foot variant, so 107 is treated as 7. The borders belong to the
  // position, and a type outside the multi-position hoop holds no point.
  bool isPositionInHoopOfType(std::int32_t type, std::int32_t x, std::int32_t y) override {
    const auto within = [&](std::int32_t low, std::int32_t high) { return x >= 0 && x <= 1000 && y >= low && y <= high; };
    switch (type % 100) {
      case 6: return within(0, 3000);
      case 7: return within(0, 2000);
      case 9: return within(500, 2500);
      case 11: return within(1000, 3000);
      default: return false;
    }
  }
  // A fixed answer, which makes it visible when the question takes this way instead of comparing
  // the candidates.
  std::int32_t getMultiPositionHoopPosition(std::int32_t /*x*/, std::int32_t /*y*/) override { return 9; }
};

// Puts the overlapping hoop in the place of the real one and a real design feed beside it, because
// the question reaches both through their shared instances and not through arguments.
class StartPosition : public ModuleObjects {
 protected:
  void SetUp() override {
    ModuleObjects::SetUp();
    overlapping = makeOn<COverlappingHoop>(*runner);
    EBYI::IEbyHoop::setInstance(overlapping.get());
    ansFeed = makeOn<CEbyDesignANS>(*runner, runner->getReactiveThread());
    EBYI::IEbyDesign::setInstance(ansFeed.get());
  }
  void tearDownObjects() override {
    // The base clears the shared hoop pointer, so it has to run before the overlapping hoop is
    // destroyed.
    ModuleObjects::tearDownObjects();
    overlapping.reset();
  }
  // A design of equal stitches going straight along Y, delivered as stitch data. Each step must
  // fit a signed byte, so -128 to 127.
  void designOf(std::int8_t dy, int count) {
    std::vector<vyxtest::feed::SRecord> records(static_cast<std::size_t>(count), {'S', 0, dy});
    runner->run([&] {
      (void)sender->EBYI::CMsgEBYStitchData::CMsgEBYStitchDataSender::send(vyxtest::feed::makeStitches({{0, records}}));
    });
  }
  // `index` is the stitch to start from; (x, y) is where the hoop stands at that moment.
  std::int32_t best(std::int32_t x, std::int32_t y, std::uint32_t index) {
    std::int32_t answer = 0;
    runner->run([&] { answer = question.findBestHoopPosition(x, y, index); });
    return answer;
  }
  EMMCmdANS::CEbyStartPositionIsInHoopArea question;
  std::unique_ptr<COverlappingHoop> overlapping;
};

// The candidates are the two positions other than the present one, and their order decides ties.
// Foot variants count like the plain type: 107 gives the same pair as 7. The pair (1, 1) means
// that there is no candidate, as without a status, for the whole hoop 6 or for a hoop of another
// kind.
TEST_F(StartPosition, CandidatesFollowTheStatusPosition) {
  using P = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(EMMCmdANS::CEbyStartPositionIsInHoopArea::getCandidatePositions(), (P{1, 1}));
  const std::pair<std::int32_t, P> cases[] = {{7, {9, 11}},   {107, {9, 11}}, {209, {11, 7}},
                                              {111, {9, 7}},  {6, {1, 1}},    {15, {1, 1}}};
  for (const auto& [type, candidates] : cases) {
    hoopStatus(type, 0, 0);
    EXPECT_EQ(EMMCmdANS::CEbyStartPositionIsInHoopArea::getCandidatePositions(), candidates) << type;
  }
}

// Follows the design through each candidate and keeps the one that holds more stitches; 1 means
// that neither will do. From status 9 the candidates are 11, then 7.
TEST_F(StartPosition, TheBestPositionRunsTheDesignFurthest) {
  hoopStatus(9, 500, 1500);
  // From 1500 the design goes to 1600, 1700 and 1800, all inside both the upper and the lower
  // position.
  designOf(100, 3);
  EXPECT_EQ(best(500, 1500, 0), 11) << "a tie keeps the first candidate";
  // From 1500 the fifth stitch is at 900, below the upper position's 1000, while the lower
  // position holds all six down to 780.
  designOf(-120, 6);
  EXPECT_EQ(best(500, 1500, 0), 7) << "the upper position is left before the last stitch";
  // Start point 2900 lies outside the lower position, which ends at 2000, so only the upper one
  // remains although the design runs downwards.
  EXPECT_EQ(best(500, 2900, 0), 11);
  EXPECT_EQ(best(500, 1500, 6), 1) << "no stitch left to run";
  designOf(100, 3);
  // The candidates are now 9 and 7, which end at 2500 and 2000, so neither holds 2900.
  hoopStatus(11, 500, 1500);
  EXPECT_EQ(best(500, 2900, 0), 1) << "no candidate holds the start point";
  hoopStatus(15, 500, 1500);
  EXPECT_EQ(best(500, 1500, 0), 1);
}

TEST_F(StartPosition, TheStartPositionInsideAndOutsideTheMultiPositionHoop) {
  designOf(-120, 6);
  std::int32_t answer = 0;
  // Has to be asked before the first hoopStatus call, as it shows the answer without a status.
  runner->run([&] { answer = question.getStartHoopPosition(500, 1500, 0); });
  EXPECT_EQ(answer, 1) << "no hoop status";
  hoopStatus(9, 500, 1500);
  // The area is the whole multi-position hoop, 0 to 3000 in Y, and not just the present position
  // 9. So 1500 is inside and 3500 is not.
  runner->run([&] {
    EXPECT_TRUE(question.isInMultiPositionHoopArea(500, 1500));
    EXPECT_FALSE(question.isInMultiPositionHoopArea(500, 3500));
    answer = question.getStartHoopPosition(500, 1500, 0);
  });
  EXPECT_EQ(answer, 7);
  // -1 becomes the largest unsigned index and marks that no stitch has been sewn yet. The design
  // is then not followed; the hoop object names the position for the point, here its fixed 9.
  runner->run([&] { answer = question.getStartHoopPosition(500, 1500, static_cast<std::uint32_t>(-1)); });
  EXPECT_EQ(answer, 9) << "before the first stitch: the position holding the point";
  // The foot variant 109 is still a position of the multi-position hoop, while type 5 is not, even
  // for the same point.
  hoopStatus(109, 500, 1500);
  runner->run([&] { EXPECT_TRUE(question.isInMultiPositionHoopArea(500, 1500)); });
  hoopStatus(5, 500, 1500);
  runner->run([&] { EXPECT_FALSE(question.isInMultiPositionHoopArea(500, 1500)); });
}

// ---------------------------------------------------------------- design feed

TEST_F(ModuleObjects, TheFeedPlansFromTheStitchLengthsHeldToTheAcceleration) {
  struct SCase {
    const char* name;
    std::int32_t stopReason;
    std::int32_t dx;
    std::int32_t dy;
    std::int32_t speed;
  };
  // Entries (x, y) by offset: 1 → (700, 300), 2 → (200, 150). From the
  // minimum 100 the drive reaches 250 in one stitch.
  const SCase cases[] = {
      {"the Y axis is slower", 3, 1, 1, 250},
      {"the longer X offset is slower", 3, -2, 1, 200},
      {"a jump takes the minimum", 7, 1, 1, 100},
  };
  vyxtest::emmcmd::publishSpeedLimits(100, 1000);
  ansFeed = makeOn<CEbyDesignANS>(*runner, runner->getReactiveThread());
  // The place in the table is the offset length, so the entries must be added in order, starting
  // with offset 0.
  ansFeed->getSpeedTables().addEntry(new HGD::CPoint(900, 800));
  ansFeed->getSpeedTables().addEntry(new HGD::CPoint(700, 300));
  ansFeed->getSpeedTables().addEntry(new HGD::CPoint(200, 150));
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EMMCmd::CDriveSpeedItem item;
    item.setStopReason(c.stopReason);
    item.OffsetX = c.dx;
    item.OffsetY = c.dy;
    runner->run([&] { ansFeed->calculateDriveSpeed(item); });
    EXPECT_EQ(item.getDriveSpeed(), c.speed);
  }
  // Offsets (2, 2) allow 200 and 150. At 150 stitches a minute one stitch lasts 60000 / 150 = 400
  // milliseconds, with no cap from the acceleration.
  runner->run([&] {
    EXPECT_DOUBLE_EQ(ansFeed->getLayerTimeFactor(), 1.1);
    EXPECT_DOUBLE_EQ(ansFeed->getStandardLayerExtraTime(), 5.0);
    EXPECT_DOUBLE_EQ(ansFeed->getStitchDuration(2, 2), 60000.0 / 150.0);
  });
}

// No table entry is added, so the minimum speed 600 applies whatever the offsets are: 60000 / 600
// = 100.
TEST_F(ModuleObjects, AStitchAt600TakesAHundredMilliseconds) {
  vyxtest::emmcmd::publishSpeedLimits(600, 1000);
  ansFeed = makeOn<CEbyDesignANS>(*runner, runner->getReactiveThread());
  double duration = 0.0;
  runner->run([&] { duration = ansFeed->getStitchDuration(4, -7); });
  EXPECT_DOUBLE_EQ(duration, 100.0);
}

TEST_F(ModuleObjects, TheConfigurationObjectIsTheDrivesLimits) {
  ansFeed = makeOn<CEbyDesignANS>(*runner, runner->getReactiveThread());
  store.objects[{"EMM_DriveSpeedConfig", 1}] =
      "<root>\n<EMM_DriveSpeedConfig ID=\"1\">\n<DriveSpeedUtility v=\"EMM_DriveSpeedUtility\">"
      "<MaxAcceleration>1000</MaxAcceleration><MaxAccelerationPerRotation>20</MaxAccelerationPerRotation>"
      "<MaxDecceleration>2000</MaxDecceleration><MaxDeccelerationPerRotation>30</MaxDeccelerationPerRotation>"
      "</DriveSpeedUtility>\n</EMM_DriveSpeedConfig>\n</root>\n";
  bool read = false;
  runner->run([&] { read = ansFeed->readDriveSpeedConfiguration(); });
  ASSERT_TRUE(read);
  EXPECT_EQ(ansFeed->getDriveSpeedUtility().getMaxAccelerationPerRotation(), 20);
  EXPECT_EQ(ansFeed->getDriveSpeedUtility().getMaxDeccelerationPerRotation(), 30);
  // The feed's object id is fixed: setting 9 has no effect, and it still answers 1, the id under
  // which the configuration is stored.
  ansFeed->setObjectId(9);
  EXPECT_EQ(ansFeed->getObjectId(), 1);
  runner->run([&] { EXPECT_TRUE(ansFeed->resolveDriveSpeedConfiguration()); });
}

// The watcher registers as a voter when it is made and answers each question before a start
// exactly once. It also answers for a thread that is not tied on: the start is not held back, only
// isTieOnDone() turns false. A value that was never published counts as tied on.
TEST_F(ModuleObjects, TheTieOnWatcherVotesAndMarksAThreadNotTiedOn) {
  struct SCase {
    const char* name;
    std::optional<std::int32_t> tiedOn;
    bool done;
  };
  const SCase cases[] = {{"no value", std::nullopt, true}, {"tied on", 1, true}, {"not tied on", 0, false}};
  auto ok = makeOn<COkLog>(*runner);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the value of the case before, without which "no value" would depend on the order of
    // the cases.
    PARI::detail::forgetLastParameterValues();
    if (c.tiedOn) vyxtest::emmcmd::publish<std::int32_t>(PARI::VYX_TIED_ON, *c.tiedOn);
    // Counted afresh in each case, so other voters do not matter.
    const std::size_t voters = UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount();
    std::unique_ptr<CEbyDesignANS::CTieOnStitches> watcher;
    runner->run([&] { watcher = std::make_unique<CEbyDesignANS::CTieOnStitches>(); });
    EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), voters + 1);
    const int before = ok->count;
    runner->run([&] { (void)module->UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender::send(); });
    EXPECT_EQ(ok->count, before + 1);
    EXPECT_EQ(watcher->isTieOnDone(), c.done);
    // Destroyed on the script thread before the next case, so that only one watcher answers each
    // question.
    runner->run([&] { watcher.reset(); });
  }
  runner->run([&] { ok.reset(); });
}

// ---------------------------------------------------------------- manager

TEST_F(ModuleObjects, TheManagerMakesTheModulesObjects) {
  EMMCmdANS::CModuleCmdMgrANS manager;
  runner->run([&] {
    manager.createModuleObjects();
    // Both objects end with this block, still on the script thread and before the manager deletes
    // the shared ones.
    std::unique_ptr<EBYI::IEbyDesign> design(manager.createEbyDesign(runner->getReactiveThread()));
    std::unique_ptr<EBYI::IEbyHoop> made(manager.createEbyHoop());
    // The cast gives null for a missing object as well as for one of another type, so a single
    // check covers both.
    EXPECT_NE(dynamic_cast<CEbyDesignANS*>(design.get()), nullptr);
    EXPECT_NE(dynamic_cast<CEbyHoopANS*>(made.get()), nullptr);
  });
  EXPECT_NE(dynamic_cast<EMMCmdANS::CModuleCmdCreator*>(EMMCmd::IModuleCmdCreator::getInstance()), nullptr);
  EXPECT_NE(dynamic_cast<CModuleEepromParameters*>(EMMCmd::IModuleEepromParameters::getInstance()), nullptr);
  bool read = false;
  // The list exists by now, but the store has no object for it, so reading reports false.
  runner->run([&] { read = manager.doReadConfiguration(); });
  EXPECT_FALSE(read) << "no stored list";
  runner->run([&] { manager.deleteModuleObjects(); });
  EXPECT_EQ(EMMCmd::IModuleCmdCreator::getInstance(), nullptr);
  EXPECT_EQ(EMMCmd::IModuleEepromParameters::getInstance(), nullptr);
}

}  // namespace
}  // namespace module_objects_ans_test
