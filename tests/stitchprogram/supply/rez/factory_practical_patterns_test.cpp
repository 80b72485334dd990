// The factory's practical stitch patterns: the archive the factory ships,
// listed through the XML file device with the properties the pattern
// choice reads, and every entry, read through its reader, loaded into the
// stitch supply as the sewing controller loads a chosen pattern, with
// every value a stored pattern carries, so that loading it traces no warning.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "serialization/bti/byte_array.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/universal_sewing_processor.h"
#include "storage/pla/persistence_device_fixture.h"
#include "storage/pla/xml_file_device.h"
#include "storage/pla/zip_file_handler.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "supply_test_support.h"
#include "support/factory_dir.h"
#include "support/trace_capture.h"
#include "system/tcsi/trace_source.h"

namespace factory_practical_patterns_test {
namespace {

using platest::CHeld;

struct SEntry {
  const char* name;
  std::int32_t number;
  const char* family;  // "" for none
  bool sideways;
  std::int32_t stitches;
};

// The sewing controller as the stitch supply sees it: it takes every new
// combination and counts how often one was initialised.
class CLoadingController final : public USPI::IUniversalSewingProcessorUserCB {
 public:
  void onGeneratorFinished() override {}
  void onBackSteppingActive() override {}
  void onRegularSewing() override {}
  void sendBoolParameter(std::int32_t, bool) override {}
  void publishParameter(const PARI::TParameterConstPtr&) override {}
  bool initCombination() override { return true; }
  void onCombinationInitialized() override { ++initialized; }

  int initialized = 0;
};

constexpr std::array<SEntry, 6> kEntries{{
    {"Practical.zip|1.xml", 1, "", false, 4},
    {"Practical.zip|2.xml", 2, "", false, 8},
    {"Practical.zip|3.xml", 3, "", false, 12},
    {"Practical.zip|4.xml", 4, "Zigzag", false, 8},
    {"Practical.zip|5.xml", 5, "", true, 4},
    {"Practical.zip|6.xml", 6, "", false, 6},
}};

class FactoryPracticalPatterns : public platest::PersistenceDevices {
 protected:
  void SetUp() override {
    withSettingsClass_ = true;
    PersistenceDevices::SetUp();
    std::filesystem::copy_file(vyxtest::factoryDir() + "/Practical.zip", root_->file("Practical.zip"));
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    device_ = std::make_unique<CHeld<PLA::CXMLFileDevice>>(new PLA::CXMLFileDevice("Practical"));
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    manager_ = std::make_unique<REZ::CUniversalSewingProcessorMGR>();
    facade_ = manager_->getUniversalSewingProcessor();
    facade_->setItsIUniversalSewingProcessorUserCB(&controller_);
  }
  void TearDown() override {
    manager_.reset();
    REZ::CRezManager::destroyInstance();
    SDDI::IDeviceMGR::uninstall();
    device_.reset();
    zip_.reset();
    PersistenceDevices::TearDown();
  }
  static std::int32_t longOf(const MMU::CRcPtr<PCC::CCatalogNode>& node, std::int32_t id) {
    const MMU::CRcPtrConst<PARI::CParameter> p = node->getProperty(id);
    return p.isNull() ? -1 : p->getValue(PARI::TEMP, true)->getLong();
  }
  static std::string textOf(const MMU::CRcPtr<PCC::CCatalogNode>& node, std::int32_t id) {
    const MMU::CRcPtrConst<PARI::CParameter> p = node->getProperty(id);
    return p.isNull() ? std::string() : p->getValue(PARI::TEMP, true)->getString();
  }
  // The width and height of the entry's thumbnail, a bitmap file behind
  // the tag "bmp"; -1, -1 without one.
  static std::pair<int, int> thumbnailSizeOf(const MMU::CRcPtr<PCC::CCatalogNode>& node) {
    const MMU::CRcPtrConst<PARI::CParameter> p = node->getProperty(PARI::VYX_THUMBNAIL);
    const PARI::CVariant* value = p.isNull() ? nullptr : p->getValue(PARI::TEMP, true);
    if (value == nullptr || !value->isByteArray()) return {-1, -1};
    const BTI::CByteArray& bytes = value->getByteArray();
    constexpr std::uint16_t kHeader = 3 + 26;
    if (bytes.getSize() < kHeader) return {-1, -1};
    const std::string tag(reinterpret_cast<const char*>(bytes.getDataPtr()), 5);
    if (tag != "bmpBM") return {-1, -1};
    const auto word = [&bytes](int at) {
      const std::uint8_t* d = bytes.getDataPtr() + at;
      return static_cast<int>(d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24);
    };
    return {word(3 + 18), word(3 + 22)};
  }
  static std::string linesOf(const vyxtest::CTraceCapture& trace) {
    std::string text;
    for (const std::string& line : trace.lines) text += line + "\n";
    return text;
  }
  SDDI::TCatalogReaderPtr readerOf(const MMU::CRcPtr<PCC::CCatalogNode>& node) {
    vyxtest::CDeviceClient client;
    (*device_)->openCatalogEntryReader(
        SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(node.get())), &client);
    return client.reader();
  }

  supplytest::CFreshSupplyState fresh_;
  CLoadingController controller_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<CHeld<PLA::CXMLFileDevice>> device_;
  std::unique_ptr<REZ::CUniversalSewingProcessorMGR> manager_;
  USPI::IUniversalSewingProcessor* facade_ = nullptr;
};

TEST_F(FactoryPracticalPatterns, TheDeviceListsTheSixPatternsWithWhatThePatternChoiceReads) {
  const SDDI::TCatalogFolderPtr root = openRoot(**device_);
  ASSERT_FALSE(root.isNull());
  std::vector<std::string> expected;
  for (const SEntry& e : kEntries) expected.emplace_back(e.name);
  EXPECT_EQ(namesIn(root), expected);
  for (const SEntry& e : kEntries) {
    SCOPED_TRACE(e.name);
    const MMU::CRcPtr<PCC::CCatalogNode> node = childOf(root, e.name);
    ASSERT_FALSE(node.isNull());
    EXPECT_EQ(longOf(node, PARI::SEW_COMBINATION_NUMBER), e.number);
    EXPECT_EQ(longOf(node, PARI::VYX_PERSISTENT_OBJECT_ID), e.number);
    EXPECT_EQ(longOf(node, PARI::SEW_PATTERN_TYPE), 0);
    EXPECT_EQ(longOf(node, PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION), e.sideways ? 1 : 0);
    EXPECT_EQ(longOf(node, PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE), e.sideways ? 0 : 1);
    EXPECT_EQ(textOf(node, PARI::SEW_PATTERN_ID), "P" + std::to_string(e.number));
    EXPECT_EQ(textOf(node, PARI::SEW_PATTERN_FAMILY), e.family);
    EXPECT_EQ(thumbnailSizeOf(node), (std::pair<int, int>{72, 44}));
  }
}

TEST_F(FactoryPracticalPatterns, EveryEntryLoadsThroughItsReaderIntoTheStitchSupplyWithoutAWarning) {
  const SDDI::TCatalogFolderPtr root = openRoot(**device_);
  ASSERT_FALSE(root.isNull());
  facade_->resetWithMode(false);
  for (const SEntry& e : kEntries) {
    SCOPED_TRACE(e.name);
    const SDDI::TCatalogReaderPtr reader = readerOf(childOf(root, e.name));
    ASSERT_FALSE(reader.isNull());
    const int before = controller_.initialized;
    vyxtest::CTraceCapture trace;
    ASSERT_TRUE(facade_->loadUserStitchData(reader));
    for (const std::int32_t level : {TCSI::eTraceFatalError, TCSI::eTraceError, TCSI::eTraceWarning}) {
      EXPECT_EQ(trace.count("", level), 0u) << "loading traced:\n" << linesOf(trace);
    }
    EXPECT_EQ(facade_->getCombinationObjectId(), e.number);
    EXPECT_FALSE(facade_->isCombinationEmpty());
    REZ::IProcessor* processor = REZ::CRezManager::instance()->getProcessor();
    ASSERT_FALSE(processor->getCombination().isNull());
    ASSERT_EQ(processor->getCombination()->getChildCount(), 1);
    const REZ::TElementPtr segment = processor->getCombination()->getChild(0)->getChild(0);
    ASSERT_FALSE(segment.isNull());
    EXPECT_EQ(segment->getChildCount(), e.stitches);
    EXPECT_TRUE(processor->isProcessed());
    EXPECT_GT(controller_.initialized, before) << "the sewing controller initialises it";
  }
}

}  // namespace
}  // namespace factory_practical_patterns_test
