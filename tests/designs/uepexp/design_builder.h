// Test support for the design model: stop layers and designs made from
// short lists of points, and what a walk sees of them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design.h"
#include "designs/uepexp/stitch_coord.h"
#include "designs/uepexp/stop_layer.h"

namespace vyxtest {

// One entry as a test writes it and reads it back.
struct SPoint {
  float x = 0.0f;
  float y = 0.0f;
  std::int32_t kind = 0;
  bool visible = true;
  bool operator==(const SPoint&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SPoint& p) {
  return out << "(" << p.x << ", " << p.y << ", kind " << p.kind << (p.visible ? "" : ", hidden") << ")";
}

// A layer holding the points in order (each entry from the pool).
inline std::unique_ptr<UEPExp::CStopLayer> makeLayerFrom(const std::vector<SPoint>& points) {
  auto layer = std::make_unique<UEPExp::CStopLayer>();
  UEPExp::CStitchCoord* last = nullptr;
  for (const SPoint& point : points) {
    UEPExp::CStitchCoord* const entry = UEPExp::CStitchCoord::allocate();
    entry->x = point.x;
    entry->y = point.y;
    entry->kind = static_cast<std::uint8_t>(point.kind);
    entry->flags = point.visible ? UEPExp::CStitchCoord::kVisible : 0;
    if (last == nullptr) {
      layer->setFirstEntry(entry);
    } else {
      last->next = entry;
    }
    last = entry;
  }
  return layer;
}
inline std::unique_ptr<UEPExp::CStopLayer> makeLayer(std::initializer_list<SPoint> points) {
  return makeLayerFrom(std::vector<SPoint>(points));
}

// The entries of a layer, in list order.
inline std::vector<SPoint> pointsOf(const UEPExp::CStopLayer& layer) {
  std::vector<SPoint> points;
  for (const UEPExp::CStitchCoord* e = layer.getFirstEntry(); e != nullptr; e = e->next) {
    points.push_back({e->x, e->y, e->kind, e->isVisible()});
  }
  return points;
}

// Designs linked in the order they were made; the list owns them.
class CDesignList {
 public:
  UEPExp::CDesign& add(std::vector<std::unique_ptr<UEPExp::CStopLayer>> layers) {
    auto design = std::make_unique<UEPExp::CDesign>();
    for (auto& layer : layers) design->appendLayer(layer.release());
    if (!designs_.empty()) designs_.back()->setNext(design.get());
    designs_.push_back(std::move(design));
    return *designs_.back();
  }
  UEPExp::CDesign* first() const { return designs_.empty() ? nullptr : designs_.front().get(); }

 private:
  std::vector<std::unique_ptr<UEPExp::CDesign>> designs_;
};

template <class... T>
std::vector<std::unique_ptr<UEPExp::CStopLayer>> layers(T&&... layer) {
  std::vector<std::unique_ptr<UEPExp::CStopLayer>> list;
  (list.push_back(std::forward<T>(layer)), ...);
  return list;
}

// A design of the layers, put last into the combined design, which owns it.
inline UEPExp::CDesign& addDesign(UEPExp::CCombinedDesign& combined,
                                  std::vector<std::unique_ptr<UEPExp::CStopLayer>> layers) {
  auto* const design = new UEPExp::CDesign();
  for (auto& layer : layers) design->appendLayer(layer.release());
  combined.insertDesign(design, 0);
  return *design;
}

}  // namespace vyxtest
