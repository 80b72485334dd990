// The stop-layer iterator of the design model: walks the layers of one
// design (made from a layer: that layer and those after it) or of a design
// and the designs after it (made from a design), and works out the order in
// which layers of the same thread can be sewn one after the other.
#pragma once

#include <cstdint>
#include <vector>

#include "designs/uepexp/design.h"
#include "designs/uepexp/stop_layer.h"
#include "designs/uepi/iterators.h"

namespace UEPExp {

class CStopLayerIterator final : public UEPI::IStopLayerIterator {
 public:
  explicit CStopLayerIterator(CDesign* startDesign);
  explicit CStopLayerIterator(CStopLayer* startLayer);

  void deleteThis() override { delete this; }
  std::int32_t getCount() override;
  // The layers from the position on, numbered from 0 in walk order: each
  // layer not yet placed, followed by every later layer of the same thread
  // whose stitches cross no layer in between that is not yet placed.
  // Answers whether any layer was moved up that way. Ends at the start.
  bool computeThreadOrder(std::vector<std::int32_t>& order) override;
  UEPI::IStopLayer* current() override { return currentLayer_; }
  UEPI::IStopLayer* next() override;

  void reset() noexcept;

 private:
  void moveOn() noexcept;

  CDesign* currentDesign_ = nullptr;
  CStopLayer* currentLayer_ = nullptr;
  CDesign* startDesign_ = nullptr;
  CStopLayer* startLayer_ = nullptr;
};

}  // namespace UEPExp
