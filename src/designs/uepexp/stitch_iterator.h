// The stitch iterator of the design model: walks stitch entries across stop
// layers and designs, hands out the relative steps of the stitch stream, and
// carries the list operations that keep a design encodable: cutting long
// moves into hidden jumps of a bounded length, removing those jumps again,
// marking automatic stops, and moving every entry by a transformation.
//
// Scope. An iterator made from a design walks all its layers and then those
// of the designs linked after it (a whole combined design); one made from a
// stop layer walks that layer and the layers linked after it (one design);
// one made from an entry walks that chain only (one layer). A layer without
// entries ends a walk.
//
// Every list operation starts and ends at the start of the scope. Other
// iterators on the same lists must be reset after a list operation.
#pragma once

#include <cstdint>

#include "designs/uepexp/design.h"
#include "designs/uepexp/stitch_coord.h"
#include "designs/uepexp/stop_layer.h"
#include "designs/uepi/design_transformation.h"
#include "designs/uepi/iterators.h"

namespace UEPExp {

class CStitchIterator final : public UEPI::IStitchIterator {
 public:
  // The entry last handed out, seen through the coordinate interface.
  class CStitchWrapper final : public UEPI::IStitchCoord {
   public:
    bool isStitch() const override { return entry_->isStitch(); }
    std::int32_t getKind() const override { return entry_->kind; }
    void getPosition(float& x, float& y) const override {
      x = entry_->x;
      y = entry_->y;
    }
    bool isLastOfLayer() const override { return entry_->next == nullptr; }
    bool isStopMarker() const override { return entry_->isStopMarker(); }

    void setEntry(CStitchCoord* entry) noexcept { entry_ = entry; }
    CStitchCoord* getEntry() const noexcept { return entry_; }

   private:
    CStitchCoord* entry_ = nullptr;
  };

  explicit CStitchIterator(CDesign* startDesign);
  explicit CStitchIterator(CStopLayer* startLayer);
  explicit CStitchIterator(CStitchCoord* startEntry);

  // IRCIterator
  void deleteThis() override { delete this; }
  // Every entry of the scope, visible or not.
  std::int32_t getCount() override;
  // IStitchIterator
  UEPI::IStitchCoord* current() override;
  UEPI::IStitchCoord* next() override;
  bool nextStep(std::int8_t& dx, std::int8_t& dy, std::int32_t& code) override;
  void reset() override;

  // The last entry of the scope, or none.
  CStitchCoord* getLastEntry() const;
  // Cuts every move longer than the maximum in x or y into hidden jumps.
  // With jumpAtLayerStart, each layer that starts elsewhere than the layer
  // before it ended first gets a hidden jump at that end, so that the change
  // of thread is a zero step and the move happens inside the new layer.
  void splitLongStitches(std::int32_t maximumStep, bool jumpAtLayerStart);
  // Unlinks and frees every hidden entry.
  void removeHiddenEntries();
  // true: marks the last stitch before a long run of jumps as an automatic
  // stop (kind 5); false: turns every such mark back into a plain stitch.
  void markTrims(bool mark);
  // Removes hidden entries and moves every entry by the map. The scale
  // factors must be positive.
  void transformEntries(const UEPI::CDesignTransformation& transformation);

 private:
  // One step on; answers whether it crossed into another layer.
  bool moveOn() noexcept;
  void setEnd() noexcept;

  CDesign* currentDesign_ = nullptr;
  CStopLayer* currentLayer_ = nullptr;
  CStitchCoord* currentEntry_ = nullptr;
  CDesign* startDesign_ = nullptr;
  CStopLayer* startLayer_ = nullptr;
  CStitchCoord* startEntry_ = nullptr;
  CStitchWrapper wrapper_;
};

}  // namespace UEPExp
