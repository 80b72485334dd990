/*
 * Checks the operations a combined design inherits from its interface: lookup by id, by design
 * index and by layer index, and merging. The local class supplies only the two walks over a chain
 * of UEPExp designs, so a lookup rests on the inherited code and those iterators. The fixture
 * builds three linked designs with 1, 2 and 1 stop layers, and the tests compare the pointers
 * found with the designs it owns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "designs/uepexp/design.h"
#include "designs/uepexp/design_iterator.h"
#include "designs/uepexp/stop_layer_iterator.h"
#include "designs/uepi/design.h"
#include "parameters/pari/parameter.h"

namespace combined_design_test {
namespace {

// A combined design over a list of designs: only the walks are its own, so
// that the interface's own operations can be seen at work.
class CWalkedDesigns final : public UEPI::ICombinedDesign {
 public:
  explicit CWalkedDesigns(UEPExp::CDesign* first) : first_(first) {}
  UEPI::TDesignIteratorAccess getDesignIterator() override {
    // A new iterator on each call starts from first_ again, so one lookup does not depend on where
    // an earlier one stopped.
    return UEPI::TDesignIteratorAccess(new UEPExp::CDesignIterator(first_));
  }
  UEPI::TStopLayerIteratorAccess getStopLayerIterator() override {
    return UEPI::TStopLayerIteratorAccess(new UEPExp::CStopLayerIterator(first_));
  }

  // Nothing else is asked of it here.
  void clear() override {}
  UEPI::CDesignRect getExtent(bool) override { return {}; }
  UEPI::TStitchIteratorAccess getStitchIterator() override { return {}; }
  void setRecalculationParameters(const UEPI::CRecalculationParameters&) override {}
  std::int32_t getDesignId() const override { return 0; }
  const char* getName() const override { return nullptr; }
  std::int32_t countLeadingMoves() override { return 0; }
  UEPI::ILetteringData* getLetteringData() override { return nullptr; }
  bool needsRecalculation() override { return false; }
  UEPI::IUepStopWorkCB* recalculateStitchData(UEPI::IUepProgressCB*) override { return nullptr; }
  bool mergeSameThreadLayers() override { return false; }
  void setName(const char*) override {}
  void transform(const UEPI::CDesignTransformation&) override {}
  UEPI::IDesign* addDesignFromStitches(UEPI::TStitchIteratorAccess, std::int32_t) override { return nullptr; }
  UEPI::IDesign* copyDesign(std::int32_t, std::int32_t) override { return nullptr; }
  void removeDesign(std::int32_t) override {}
  TParameterPtr getColourInformation() override { return {}; }
  UEPI::IDesign* loadAndAddDesign(SERI::IInputStreamer&, PARI::IParameterSet*, std::int32_t) override {
    return nullptr;
  }
  UEPI::IDesign* loadAndAddDesign(const TCatalogReaderPtr&, const TCatalogEntryPtr&, std::int32_t) override {
    return nullptr;
  }
  UEPI::IDesign* loadAndAddLetteringDesign(SERI::IInputStreamer&, PARI::IParameterSet*, std::int32_t) override {
    return nullptr;
  }
  UEPI::IDesign* loadAndAddLetteringDesign(const TCatalogReaderPtr&, const TCatalogEntryPtr&,
                                           std::int32_t) override {
    return nullptr;
  }
  void exportSvg(FSAI::IWriter&, UEPI::TStitchIteratorAccess) override {}
  void writeTo(SERI::IOutputStreamer&) override {}
  void writeTo(const TCatalogWriterPtr&) override {}

 private:
  // Not owned: the designs belong to the fixture and must outlive this object. Null means a
  // combined design without designs.
  UEPExp::CDesign* first_;
};

class CombinedDesign : public testing::Test {
 protected:
  CombinedDesign() {
    for (int layers : {1, 2, 1}) {
      designs_.push_back(std::make_unique<UEPExp::CDesign>());
      for (int l = 0; l < layers; ++l) designs_.back()->appendLayer(new UEPExp::CStopLayer());
      // Links the previous design to the new one. The vector holds pointers, so its growth does
      // not move the designs and the raw links stay valid.
      if (designs_.size() > 1) designs_[designs_.size() - 2]->setNext(designs_.back().get());
    }
  }
  std::vector<std::unique_ptr<UEPExp::CDesign>> designs_;
  // Built over a null first design; tests that need the filled chain make their own object from
  // designs_.front().
  CWalkedDesigns combined_{nullptr};
};

TEST_F(CombinedDesign, FindsADesignByItsId) {
  CWalkedDesigns combined(designs_.front().get());
  EXPECT_EQ(combined.findDesign(designs_[1]->getDesignId()), designs_[1].get());
  EXPECT_EQ(combined.findDesign(designs_[2]->getDesignId()), designs_[2].get());
  // Relies on no design in the chain having the id that follows the third design's.
  EXPECT_EQ(combined.findDesign(designs_[2]->getDesignId() + 1), nullptr);
}

TEST_F(CombinedDesign, FindsDesignsAndLayersByTheirIndex) {
  CWalkedDesigns combined(designs_.front().get());
  EXPECT_EQ(combined.getDesignAt(0), designs_[0].get());
  EXPECT_EQ(combined.getDesignAt(2), designs_[2].get());
  EXPECT_EQ(combined.getDesignAt(3), nullptr);
  // Layer indices run on across the designs: 0 is in the first, 1 and 2 are in the second, 3 is in
  // the third. Index 2 is therefore the second design's second layer, and 4 is past the end.
  EXPECT_EQ(combined.getStopLayerAt(0), designs_[0]->getFirstLayer());
  EXPECT_EQ(combined.getStopLayerAt(2), designs_[1]->getFirstLayer()->getNext());
  EXPECT_EQ(combined.getStopLayerAt(3), designs_[2]->getFirstLayer());
  EXPECT_EQ(combined.getStopLayerAt(4), nullptr);
  EXPECT_EQ(combined.getStopLayerAt(-1), nullptr);
}

TEST_F(CombinedDesign, MergesNothingUnlessItKnowsHow) {
  CWalkedDesigns combined(designs_.front().get());
  // Both ids exist in the chain, so an unknown id cannot be the reason for the false; the answer
  // comes from the inherited mergeDesigns, which the class does not override.
  EXPECT_FALSE(combined.mergeDesigns(designs_[0]->getDesignId(), designs_[1]->getDesignId()));
}

TEST_F(CombinedDesign, AnEmptyCombinedDesignFindsNothing) {
  EXPECT_EQ(combined_.findDesign(designs_[0]->getDesignId()), nullptr);
  EXPECT_EQ(combined_.getDesignAt(0), nullptr);
  EXPECT_EQ(combined_.getStopLayerAt(0), nullptr);
}

}  // namespace
}  // namespace combined_design_test
