// One embroidery design: its stop layers in sewing order, its id and name,
// its recalculation parameters. The designs of a combined design form a
// singly linked list. A design owns its layers.
//
// So far the design holds and walks its layers; reading, transforming,
// copying and recalculating a design come with the design object's own work
// (see docs/STANDINS.md).
#pragma once

#include <cstdint>
#include <string>

#include "designs/uepexp/stop_layer.h"
#include "designs/uepi/design.h"

namespace UEPExp {

class CDesign : public UEPI::IDesign {
 public:
  explicit CDesign(std::int32_t designId = 0) noexcept : designId_(designId) {}
  ~CDesign() override;
  CDesign(const CDesign&) = delete;
  CDesign& operator=(const CDesign&) = delete;

  // IDesignElement
  void clear() override;
  // The union of the extents of the layers that have any.
  UEPI::CDesignRect getExtent(bool stitchesOnly) override;
  UEPI::TStitchIteratorAccess getStitchIterator() override;
  // IDesign
  void setRecalculationParameters(const UEPI::CRecalculationParameters& parameters) override {
    recalculationParameters_ = parameters;
  }
  std::int32_t getDesignId() const override { return designId_; }
  const char* getName() const override { return hasName_ ? name_.c_str() : nullptr; }
  std::int32_t countLeadingMoves() override;
  UEPI::ILetteringData* getLetteringData() override { return nullptr; }
  UEPI::TStopLayerIteratorAccess getStopLayerIterator() override;
  bool needsRecalculation() override { return false; }
  UEPI::IUepStopWorkCB* recalculateStitchData(UEPI::IUepProgressCB*) override { return nullptr; }
  bool mergeSameThreadLayers() override { return false; }
  void setName(const char* name) override;
  void transform(const UEPI::CDesignTransformation&) override {}

  const UEPI::CRecalculationParameters& getRecalculationParameters() const noexcept {
    return recalculationParameters_;
  }
  CDesign* getNext() const noexcept { return next_; }
  void setNext(CDesign* next) noexcept { next_ = next; }
  CStopLayer* getFirstLayer() const noexcept { return firstLayer_; }
  // Appends the layer (which the design then owns) behind the last one.
  void appendLayer(CStopLayer* layer) noexcept;

 private:
  CDesign* next_ = nullptr;
  CStopLayer* firstLayer_ = nullptr;
  std::int32_t designId_;
  bool hasName_ = false;
  std::string name_;
  UEPI::CRecalculationParameters recalculationParameters_;
};

}  // namespace UEPExp
