// The pattern control over the factory's practical stitch patterns: the
// real XML file device lists "Practical.zip", and the reader the control
// sends with its load request loads into the real stitch supply, as the
// sewing controller does with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "sew_control_fixture.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/universal_sewing_processor.h"
#include "storage/pla/xml_file_device.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"

namespace sew_control_factory_test {
namespace {

using vyxtest::CDataRoot;
using vyxtest::SewControlTest;
using vyxtest::factoryDir;

using Lines = std::vector<std::string>;

// The sewing controller as the stitch supply sees it: it takes every new
// combination.
class CTakingController final : public USPI::IUniversalSewingProcessorUserCB {
 public:
  void onGeneratorFinished() override {}
  void onBackSteppingActive() override {}
  void onRegularSewing() override {}
  void sendBoolParameter(std::int32_t, bool) override {}
  void publishParameter(const PARI::TParameterConstPtr&) override {}
  bool initCombination() override { return true; }
};

// Loads the reader of every load request into the stitch supply and keeps
// the loaded program's object id and title ("failed" when it did not load).
class CLoadingSewingController final : public MSBI::CMsgHandler {
 public:
  // The supply is only borrowed, so it has to outlive this handler. Enabling any message type lets
  // the bus hand over everything; the one load handler overridden below picks out what matters.
  explicit CLoadingSewingController(USPI::IUniversalSewingProcessor* supply) : supply_(supply) {
    enableMsgType(MSBI::eMsgAnyType, true);
  }
  // Leaves the bus before the object goes, so no message can reach a destroyed handler. TearDown
  // relies on this and just resets the pointer.
  ~CLoadingSewingController() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "loadingSewingController"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  // Keeps one line for each request. A null reader or a refused load leaves "failed"; a load that
  // succeeds without a combination in the processor gives the id and "none"; otherwise the line is
  // id and title, such as "1 Straight stitch".
  void onMsgSewLoadNewCombination(MSBI::CMsgSewLoadNewCombination& msg) override {
    std::string line = "failed";
    if (!msg.getReader().isNull() && supply_->loadUserStitchData(msg.getReader())) {
      const REZ::TElementPtr combination = REZ::CRezManager::instance()->getProcessor()->getCombination();
      line = std::to_string(supply_->getCombinationObjectId()) + " " +
             (combination.isNull() ? std::string("none") : combination->getTitle());
    }
    // Locked only now, after the load, so a caller of take() never waits for a whole stitch
    // program to be read.
    std::lock_guard lock(mutex_);
    loaded_.push_back(line);
  }
  // Empties the list as it returns it, so an expectation sees only the loads since the previous
  // call.
  Lines take() {
    std::lock_guard lock(mutex_);
    return std::exchange(loaded_, {});
  }

 private:
  USPI::IUniversalSewingProcessor* const supply_;
  std::mutex mutex_;
  Lines loaded_;
};

class SewControlOverFactoryPatterns : public SewControlTest {
 protected:
  // The order matters: the archive must be in the data root before the base SetUp builds and
  // registers the devices, and the supply must have its callback and be reset before a load
  // request can reach it.
  void SetUp() override {
    root_ = std::make_unique<CDataRoot>();
    // Works on a copy in the test's own root. copy_file throws when the source is missing or the
    // target already exists, which fails the test here.
    std::filesystem::copy_file(factoryDir() + "/Practical.zip", root_->file("Practical.zip"));
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    supplyManager_ = std::make_unique<REZ::CUniversalSewingProcessorMGR>();
    supply_ = supplyManager_->getUniversalSewingProcessor();
    supply_->setItsIUniversalSewingProcessorUserCB(&controller_);
    supply_->resetWithMode(false);
    SewControlTest::SetUp();
    // Subscribed after the base SetUp, because that starts the bus. Loads from the control's own
    // start are therefore not recorded.
    sewing_ = std::make_unique<CLoadingSewingController>(supply_);
    sewing_->subscribe(1);
  }
  // Undoes SetUp from the end: the handler goes first because it uses both the bus and the supply,
  // and the supply's manager goes only once the control is gone. The REZ manager is a process-wide
  // instance, so it is destroyed here to keep one test's program from the next.
  void TearDown() override {
    sewing_.reset();
    SewControlTest::TearDown();
    supplyManager_.reset();
    REZ::CRezManager::destroyInstance();
    zip_.reset();
    root_.reset();
  }
  // The factory's archive in place of the scripted "Practical".
  void buildDevices() override {
    // The base builds all the scripted devices and only the "Practical" provider is swapped, which
    // keeps names and order. SetUp registers devices after this returns, so the scripted one is
    // never registered. The fixture's device() and log() cast to CScriptedDevice and must not be
    // asked for "Practical" here.
    SewControlTest::buildDevices();
    for (auto& [name, provider] : devices_) {
      if (name == "Practical") provider = SDD::TProviderPtr(new PLA::CXMLFileDevice("Practical"));
    }
  }

  std::unique_ptr<CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  CTakingController controller_;
  std::unique_ptr<REZ::CUniversalSewingProcessorMGR> supplyManager_;
  USPI::IUniversalSewingProcessor* supply_ = nullptr;
  std::unique_ptr<CLoadingSewingController> sewing_;
};

TEST_F(SewControlOverFactoryPatterns, TheStartLoadsTheStraightStitchIntoTheStitchSupply) {
  onControl([this] { control_->showSelection(1, false); });
  EXPECT_STREQ(control_->getStitchCatalog()->getDeviceName(), "Practical");
  EXPECT_EQ(listener_.take(), (Lines{"load"}));
  EXPECT_EQ(sewing_->take(), (Lines{"1 Straight stitch"}));
  // An entry of the archive is named by the zip file, a bar and the file inside it.
  EXPECT_EQ(loaded_.names, (Lines{"Practical.zip|1.xml"}));
}

TEST_F(SewControlOverFactoryPatterns, ATypedNumberLoadsThatFactoryPattern) {
  showPractical();
  // showPractical loads a pattern itself and its forget() does not empty this handler, so that
  // line is dropped here.
  sewing_->take();
  struct SCase {
    std::int32_t number;
    const char* loaded;
    const char* entry;
  };
  constexpr SCase kCases[] = {{3, "3 Three-step zigzag", "Practical.zip|3.xml"},
                              {5, "5 Sideways straight stitch", "Practical.zip|5.xml"},
                              {2, "2 Zigzag", "Practical.zip|2.xml"}};
  for (const SCase& c : kCases) {
    onControl([&] { (void)control_->selectPatternByNumber(c.number); });
    EXPECT_EQ(sewing_->take(), (Lines{c.loaded})) << c.number;
    ASSERT_FALSE(control_->getCurrentEntry().isNull());
    EXPECT_EQ(control_->getCurrentEntry()->getName(), c.entry);
  }
}

// The settings a factory pattern offers the sewer, as the stitch supply
// holds them once the pattern is loaded: the value, then the limits (for
// a switch false and true); none where the pattern has no such setting.
TEST_F(SewControlOverFactoryPatterns, EachFactoryPatternOffersItsSettingsWithTheirLimits) {
  showPractical();
  sewing_->take();
  struct SSetting {
    std::int32_t id;
    const char* value;  // "value min max"; "" for none
  };
  struct SCase {
    std::int32_t number;
    std::vector<SSetting> settings;
  };
  const std::vector<SSetting> common = {{PARI::SEW_THREAD_TENSION, "0.5 0 1"},
                                        {PARI::SEW_BALANCE_Y, "0 -0.5 0.5"},
                                        {PARI::SEW_PATTERN_MIRROR_HORIZONTAL, "0 0 1"},
                                        {PARI::SEW_PATTERN_MIRROR_VERTICAL, "0 0 1"},
                                        {PARI::SEW_PATTERN_REPEAT_COUNT, "0 0 10"},
                                        {PARI::SEW_SKIP_STITCHES_COUNT, "0 0 99999"},
                                        {PARI::SEW_STITCH_COUNTER_IS_ACTIVE, "0 0 1"}};
  // Copies the common settings and adds the sibling index, the one setting whose expectation
  // differs between the patterns.
  const auto with = [&common](SSetting sizes) {
    std::vector<SSetting> all = common;
    all.push_back(sizes);
    return all;
  };
  // "0 0 2" means index 0 is chosen out of 0 to 2, so pattern 2 has three siblings to choose from
  // and pattern 3 has two. Patterns 1 and 5 must not offer the setting at all.
  const SCase cases[] = {{1, with({PARI::SEW_PATTERN_SIBLING_INDEX, ""})},
                         {2, with({PARI::SEW_PATTERN_SIBLING_INDEX, "0 0 2"})},
                         {3, with({PARI::SEW_PATTERN_SIBLING_INDEX, "0 0 1"})},
                         {5, with({PARI::SEW_PATTERN_SIBLING_INDEX, ""})}};
  // Brings switches and numbers into one text form: true becomes "1", and the stream drops
  // trailing zeros, so a half reads "0.5". A missing limit becomes "?", which matches no
  // expectation.
  const auto shown = [](const PARI::CVariant* value) {
    if (value == nullptr) return std::string("?");
    std::ostringstream text;
    text << (value->isBool() ? (value->getBool() ? 1.0F : 0.0F) : value->getFloat());
    return text.str();
  };
  for (const SCase& c : cases) {
    onControl([&] { (void)control_->selectPatternByNumber(c.number); });
    // Exactly one load must have arrived, or the parameters read below could belong to the
    // previous pattern.
    ASSERT_EQ(sewing_->take().size(), 1u) << c.number;
    for (const SSetting& setting : c.settings) {
      const PARI::TParameterConstPtr held = supply_->getParameter(setting.id, 0, -1, -1, false);
      const PARI::CVariant* const value = held.isNull() ? nullptr : held->getValue(PARI::TEMP, true);
      // The limits are read only when there is a value, which also proves that held is not null.
      // Without a value the text stays empty and matches the "" of a setting not offered.
      const std::string found =
          value == nullptr ? std::string() : shown(value) + " " + shown(held->getMin()) + " " + shown(held->getMax());
      EXPECT_EQ(found, setting.value) << "pattern " << c.number << ", parameter " << setting.id;
    }
  }
}

}  // namespace
}  // namespace sew_control_factory_test
