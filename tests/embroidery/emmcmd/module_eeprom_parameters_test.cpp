// The module-parameter list: its stored form, the requests it hands to the
// variant, the byte helpers, the computed standby time and its registration;
// the module command creator's registration and the base answers of the
// start-position question; the base of the module command manager.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/eby_hoop.h"
#include "embroidery/emmcmd/module_cmd_creator.h"
#include "embroidery/emmcmd/module_cmd_mgr.h"
#include "embroidery/emmcmd/module_eeprom_parameters.h"
#include "hoop_fixture.h"
#include "parameters/pari/param_ids.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace module_eeprom_parameters_test {
namespace {

using EMMCmd::CEepromParameter;
using EMMCmd::IModuleEepromParameters;

// Records the requests the list hands to the variant.
class CRecordingList final : public IModuleEepromParameters {
 public:
  // The manager test counts these calls and switches loadAnswer to see that the result of the load
  // is handed on unchanged.
  bool loadParameterList() override {
    ++loads;
    return loadAnswer;
  }
  // The id arrives as raw bytes and is noted in hex, the length in decimal: "read 31 10" is the id
  // byte 0x31 and ten bytes of data.
  void sendReadRequest(const std::string& idBytes, std::uint32_t dataLength) override {
    requests.push_back("read " + hex(idBytes) + " " + std::to_string(dataLength));
  }
  void sendWriteRequest(const std::string& idBytes, std::int32_t value) override {
    requests.push_back("write " + hex(idBytes) + " " + std::to_string(value));
  }
  // Two hex digits for each byte with nothing between them, so an id that went out with more than
  // one byte would show as a longer text.
  static std::string hex(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
      // Two digits and the terminating zero need three places. The cast to unsigned char below
      // keeps a byte such as 0xFF at "FF"; a negative char widened directly would give eight
      // digits.
      char part[4];
      (void)std::snprintf(part, sizeof part, "%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
      text += part;
    }
    return text;
  }
  std::vector<std::string> requests;
  int loads = 0;
  bool loadAnswer = true;
};

// The list starts out owned by the fixture and unregistered. A test that registers it must release
// it from the unique_ptr first, because destroyInstance in the tear-down ends whatever is
// registered.
class ModuleEepromParameters : public vyxtest::hoop::HoopRuntime {
 protected:
  void SetUp() override {
    HoopRuntime::SetUp();
    list = makeOn<CRecordingList>(*runner);
  }
  // The registered objects go before the runtime does. Both calls also run after tests that
  // registered nothing, so they have to accept an empty registration.
  void TearDown() override {
    IModuleEepromParameters::destroyInstance();
    EMMCmd::IModuleCmdCreator::destroyInstance();
    HoopRuntime::TearDown();
  }
  // For a test that released the list this reset finds a null pointer and does nothing.
  void tearDownObjects() override { list.reset(); }
  std::unique_ptr<CRecordingList> list;
};

// The first entry is the same in each call and can be read; the class name of the second is the
// caller's choice, so a failing read can be put down to that one entry.
std::string storedList(const char* secondClass) {
  return std::string(
             "<root>\n<EbyModuleEepromParams ID=\"1\">\n<EepromParameters>\n"
             "<e><Key>EBY_MODULE_SERIAL_NUMBER</Key><Value v=\"EMMCmdEepromParameter\"><Id>49</Id><Type>string</Type>"
             "<DataLength>10</DataLength></Value></e>\n"
             "<e><Key>EBY_MODULE_TIME_POWER_ON</Key><Value v=\"") +
         secondClass +
         "\"><Id>56</Id><Type>long</Type><DataLength>4</DataLength></Value></e>\n"
         "</EepromParameters>\n</EbyModuleEepromParams>\n</root>\n";
}

// The list is read, written and read again into a second list, so a field lost in either direction
// shows up in the copy.
TEST_F(ModuleEepromParameters, AStoredListReadsItsEntriesAndWritesThemBack) {
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, storedList("EMMCmdEepromParameter"), *list),
            SERI::eStateOk);
  ASSERT_EQ(list->getParameters().size(), 2U);
  const CEepromParameter& serial = *list->getParameters().at("EBY_MODULE_SERIAL_NUMBER");
  EXPECT_EQ(serial.getId(), 49);
  EXPECT_EQ(serial.getType(), "string");
  EXPECT_EQ(serial.getDataLength(), 10U);
  EXPECT_EQ(list->getParameters().at("EBY_MODULE_TIME_POWER_ON")->getDataLength(), 4U);
  std::unique_ptr<CRecordingList> copy = makeOn<CRecordingList>(*runner);
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv,
                                vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, *list), *copy),
            SERI::eStateOk);
  EXPECT_EQ(copy->getParameters().at("EBY_MODULE_TIME_POWER_ON")->getId(), 56);
  // The copy was made on the runner and is given back there too, before the end of the test would
  // destroy it on the test's own thread.
  runner->run([&] { copy.reset(); });
}

// An entry of a foreign class makes the whole read fail with one error line that names the class,
// and its key must not be left in the list.
TEST_F(ModuleEepromParameters, AStoredEntryOfAnotherClassFailsTheRead) {
  vyxtest::CTraceCapture trace;
  EXPECT_NE(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, storedList("CPoint"), *list), SERI::eStateOk);
  EXPECT_EQ(trace.count("EbyModuleEepromParams: no parameter entry of the class CPoint", TCSI::eTraceError), 1U);
  EXPECT_EQ(list->getParameters().count("EBY_MODULE_TIME_POWER_ON"), 0U);
}

// Ids are cut to their low byte on the way out: 0x131 becomes 31 and 65 becomes 41 in hex. A read
// takes its length from the entry, here 10, while a write carries the caller's value.
TEST_F(ModuleEepromParameters, RequestsGoThroughTheVariantWithTheLowIdByte) {
  list->addParameter("EBY_MODULE_SERIAL_NUMBER", new CEepromParameter(0x131, "string", 10));
  list->addParameter("EBY_MODULE_CORRECTION_OFFSET_X", new CEepromParameter(65, "long", 1));
  struct SCase {
    const char* name;
    bool write;
    bool answer;
    // Null stands for no request at all; such a row also expects the call to answer false.
    const char* request;
    // This is the catalogue id of the key and not the id stored in the entry. It carries over from
    // row to row, so the order of the rows matters: the last two expect what the second one left.
    std::int32_t currentId;
  };
  const SCase cases[] = {
      {"EBY_MODULE_SERIAL_NUMBER", false, true, "read 31 10", PARI::EBY_MODULE_SERIAL_NUMBER},
      {"EBY_MODULE_CORRECTION_OFFSET_X", true, true, "write 41 -3", PARI::EBY_MODULE_CORRECTION_OFFSET_X},
      // A catalogue key the list lacks, and no key at all: nothing goes out
      // and the current id stays.
      {"EBY_MODULE_TIME_WORKING", false, false, nullptr, PARI::EBY_MODULE_CORRECTION_OFFSET_X},
      {"NO_SUCH_KEY", true, false, nullptr, PARI::EBY_MODULE_CORRECTION_OFFSET_X},
  };
  // Before the first request there is no current parameter, which the list tells as -1.
  EXPECT_EQ(list->getCurrentParameterId(), -1);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is emptied for each row, as otherwise the rows that expect silence would find the
    // requests of those before them.
    list->requests.clear();
    EXPECT_EQ(c.write ? list->writeParameter(c.name, -3) : list->readParameter(c.name), c.answer);
    if (c.request != nullptr) {
      EXPECT_EQ(list->requests, std::vector<std::string>{c.request});
    } else {
      EXPECT_TRUE(list->requests.empty());
    }
    EXPECT_EQ(list->getCurrentParameterId(), c.currentId);
  }
}

// Worked through: 00 01 02 03 is 1 * 65536 + 2 * 256 + 3 = 66051. The first four bytes count and a
// fifth is ignored; fewer than four give 0 and an error line. An id of 300 is 0x12C and leaves 2C.
TEST_F(ModuleEepromParameters, BytesDecodeMostSignificantFirstAndIdsEncodeTheirLowByte) {
  vyxtest::CTraceCapture trace;
  // The length is given because the bytes begin with a zero, at which a plain string literal would
  // end and arrive empty.
  EXPECT_EQ(list->decodeLong32(std::string("\x00\x01\x02\x03", 4)), 66051);
  EXPECT_EQ(list->decodeLong32("\xFF\xFF\xFF\xFF"), -1);
  EXPECT_EQ(list->decodeLong32(std::string("\x80\x00\x00\x00\x7F", 5)), INT32_MIN);
  EXPECT_EQ(list->decodeLong32("\x01\x02\x03"), 0);
  EXPECT_EQ(trace.count("decodeLong32: 3 bytes, 4 expected", TCSI::eTraceError), 1U);
  EXPECT_EQ(IModuleEepromParameters::encodeIdByte(300), std::string(1, '\x2C'));
  EXPECT_EQ(IModuleEepromParameters::encodeIdByte(-1), std::string(1, '\xFF'));
  // The id 0 still yields one byte, a zero, and not an empty string.
  EXPECT_EQ(IModuleEepromParameters::encodeIdByte(0), std::string(1, '\0'));
}

// A time that was never published counts as 0. The working time alone therefore gives 0 - 10 =
// -10, which is published as it is and not raised to zero.
TEST_F(ModuleEepromParameters, TheStandbyTimeIsThePowerOnTimeLessTheWorkingTime) {
  struct SCase {
    const char* name;
    // Null means the value is not published in this row, which differs from publishing a 0.
    const std::int32_t* powerOn;
    const std::int32_t* working;
    std::int32_t standby;
  };
  const std::int32_t ten = 10;
  const std::int32_t hundred = 100;
  const SCase cases[] = {
      {"working time alone", nullptr, &ten, -10},
      {"neither", nullptr, nullptr, 0},
      {"both", &hundred, &ten, 90},
      {"power-on time alone", &hundred, nullptr, 100},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Published values outlast a row. Without this the last row would still see the working time
    // of 10 from the row before and get 90 instead of 100.
    PARI::detail::forgetLastParameterValues();
    if (c.powerOn != nullptr) vyxtest::emmcmd::publish(PARI::EBY_MODULE_TIME_POWER_ON, *c.powerOn);
    if (c.working != nullptr) vyxtest::emmcmd::publish(PARI::EBY_MODULE_TIME_WORKING, *c.working);
    runner->run([&] { list->computeStandbyTime(); });
    EXPECT_EQ(PARI::getLastPublishedLong(PARI::EBY_MODULE_TIME_STANDBY), c.standby);
  }
}

TEST_F(ModuleEepromParameters, ThePendingMarkAndThePersistenceManager) {
  EXPECT_FALSE(list->isRequestPending());
  list->setRequestPending(true);
  EXPECT_TRUE(list->isRequestPending());
  EXPECT_TRUE(list->isPersistenceAvailable());
  // Whether persistence is available is looked up at each call and not remembered, so emptying the
  // manager's slot changes the answer at once.
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
  EXPECT_FALSE(list->isPersistenceAvailable());
  // The store goes back into its slot, so the tear-down finds the same state as after the set-up.
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
}

// Registering null or a second list raises an assertion and leaves the registration as it was. The
// helper returns the source name of the assertion, or an empty text when there was none.
TEST_F(ModuleEepromParameters, OneListIsRegisteredAndDestroyed) {
  constexpr const char* kSource = "emmcmd/defaultconfig/imoduleeepromparameters";
  EXPECT_EQ(IModuleEepromParameters::getInstance(), nullptr);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { IModuleEepromParameters::setInstance(nullptr); }), kSource);
  // The unique_ptr lets go of the list here, since destroyInstance ends it later; with two owners
  // it would be deleted twice.
  CRecordingList* const registered = list.release();
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { IModuleEepromParameters::setInstance(registered); }), "");
  EXPECT_EQ(IModuleEepromParameters::getInstance(), registered);
  // The refused list never changes hands. It stays with this unique_ptr and is freed by the reset
  // below.
  std::unique_ptr<CRecordingList> second = makeOn<CRecordingList>(*runner);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { IModuleEepromParameters::setInstance(second.get()); }), kSource);
  EXPECT_EQ(IModuleEepromParameters::getInstance(), registered);
  runner->run([&] {
    IModuleEepromParameters::destroyInstance();
    second.reset();
  });
  EXPECT_EQ(IModuleEepromParameters::getInstance(), nullptr);
  // A second call with nothing registered must pass quietly, as the tear-down makes one more.
  IModuleEepromParameters::destroyInstance();
}

// ---------------------------------------------------------------- command creator

class CCreator final : public EMMCmd::IModuleCmdCreator {
 public:
  // The destructor counts through this pointer, so the counter has to outlive the creator. The
  // tests declare it first for that reason.
  explicit CCreator(int* deleted) : deleted_(deleted) {}
  ~CCreator() override { ++*deleted_; }
  std::unique_ptr<EMMCmd::IGetEbyHoopType> createGetEbyHoopType() override { return nullptr; }
  // The one request object this creator really makes is the base class itself, whose own answers
  // are tested further down; the other factories return null.
  std::unique_ptr<EMMCmd::IEbyStartPositionIsInHoopArea> createEbyStartPositionIsInHoopArea() override {
    return std::make_unique<EMMCmd::IEbyStartPositionIsInHoopArea>();
  }
  std::unique_ptr<EMMCmd::IMoveModuleDriveRunning> createMoveModuleDriveRunning() override { return nullptr; }
  std::unique_ptr<EMMCmd::IMoveModuleOffset> createMoveModuleOffset() override { return nullptr; }
  std::unique_ptr<EMMCmd::IModuleMoveParameters> createModuleMoveParameters() override { return nullptr; }
  std::unique_ptr<EMMCmd::IMoveModuleToReferencePosition> createMoveModuleToReferencePosition() override {
    return nullptr;
  }

 private:
  int* deleted_;
};

TEST_F(ModuleEepromParameters, OneCreatorIsRegisteredAndDestroyed) {
  constexpr const char* kSource = "emmcmd/defaultconfig/imodulecmdcreator";
  int deleted = 0;
  EXPECT_EQ(EMMCmd::IModuleCmdCreator::getInstance(), nullptr);
  EXPECT_EQ(vyxtest::assertionSourceOf([] { EMMCmd::IModuleCmdCreator::setInstance(nullptr); }), kSource);
  // The first creator is on the heap because destroyInstance deletes it. The second is refused and
  // may stay on the stack; it adds to the counter only when the test ends, after the last check.
  auto* const first = new CCreator(&deleted);
  CCreator second(&deleted);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { EMMCmd::IModuleCmdCreator::setInstance(first); }), "");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { EMMCmd::IModuleCmdCreator::setInstance(&second); }), kSource);
  EXPECT_EQ(EMMCmd::IModuleCmdCreator::getInstance(), first);
  EMMCmd::IModuleCmdCreator::destroyInstance();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(EMMCmd::IModuleCmdCreator::getInstance(), nullptr);
  EMMCmd::IModuleCmdCreator::destroyInstance();
  // Still one: the repeated destroyInstance found nothing to delete.
  EXPECT_EQ(deleted, 1);
}

// The base always answers hoop position 1 and knows no multi-position area, even at the extremes
// of the 32-bit range. Its answer for the current hoop depends on the installed hoop object and is
// false without one.
TEST_F(ModuleEepromParameters, TheStartPositionQuestionOfTheBaseKnowsOnlyTheCurrentHoop) {
  EMMCmd::IEbyStartPositionIsInHoopArea question;
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{-5000, 7000}, std::pair{INT32_MAX, INT32_MIN}}) {
    EXPECT_EQ(question.getStartHoopPosition(x, y, 12), 1);
    EXPECT_FALSE(question.isInMultiPositionHoopArea(x, y));
    // No hoop object installed.
    EXPECT_FALSE(question.isInCurrentHoop(x, y));
  }
  std::unique_ptr<EMMCmd::CEbyHoop> hoop = makeOn<EMMCmd::CEbyHoop>(*runner);
  EBYI::IEbyHoop::setInstance(hoop.get());
  runner->run([&] { hoop->setHoopType(5); });
  // The centre is taken from the hoop itself, so the check holds whatever size the chosen type
  // has.
  EXPECT_TRUE(question.isInCurrentHoop(hoop->getHoopCentreX(), hoop->getHoopCentreY()));
  EXPECT_FALSE(question.isInCurrentHoop(-100000, -100000));
  // The registration is cleared before the hoop is destroyed, or it would be left pointing at a
  // dead object.
  EBYI::IEbyHoop::resetInstance();
  runner->run([&] { hoop.reset(); });
}

// ---------------------------------------------------------------- command manager base

class CVariantMgr final : public EMMCmd::CModuleCmdMgr {
 public:
  // Both factories return null, which the base has to cope with when it creates the module objects
  // below.
  EBYI::IEbyDesign* createEbyDesign(oxf::OMThread* /*thread*/) override { return nullptr; }
  EBYI::IEbyHoop* createEbyHoop() override { return nullptr; }
};

TEST_F(ModuleEepromParameters, TheManagerBaseReadsTheRegisteredListAndDeletesTheModuleObjects) {
  CVariantMgr manager;
  // Reading the configuration needs a registered parameter list; without one the manager itself
  // raises the assertion, as its source name shows.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)manager.doReadConfiguration(); }),
            "emmcmd/defaultconfig/cmodulecmdmgr");
  CRecordingList* const registered = list.release();
  IModuleEepromParameters::setInstance(registered);
  int deleted = 0;
  EMMCmd::IModuleCmdCreator::setInstance(new CCreator(&deleted));
  // The manager passes on the list's own answer, true or false, and asks the list once for each
  // call, which makes two loads.
  for (const bool answer : {true, false}) {
    registered->loadAnswer = answer;
    EXPECT_EQ(manager.doReadConfiguration(), answer);
  }
  EXPECT_EQ(registered->loads, 2);
  EXPECT_TRUE(manager.doResolveRelations());
  // Resolving the relations depends on the persistence manager: with the slot empty it fails,
  // although the list and the creator are both registered.
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
  EXPECT_FALSE(manager.doResolveRelations());
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
  manager.createModuleObjects();
  EXPECT_EQ(IModuleEepromParameters::getInstance(), registered);
  // This ends the list and the creator together, so the tear-down finds both registrations empty.
  // The creator's counter shows that it was deleted exactly once.
  runner->run([&] { manager.deleteModuleObjects(); });
  EXPECT_EQ(IModuleEepromParameters::getInstance(), nullptr);
  EXPECT_EQ(EMMCmd::IModuleCmdCreator::getInstance(), nullptr);
  EXPECT_EQ(deleted, 1);
}

TEST_F(ModuleEepromParameters, EndingTheManagerDeletesTheParameterReader) {
  (void)EMMCmd::CEmmParameterReader::getInstance();
  { CVariantMgr manager; }
  // The destructor of the manager has ended the reader that was fetched before the manager was
  // made.
  EXPECT_FALSE(EMMCmd::CEmmParameterReader::hasInstance());
}

}  // namespace
}  // namespace module_eeprom_parameters_test
