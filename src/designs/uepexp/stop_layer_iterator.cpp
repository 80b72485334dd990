/*
 * Steps through stop layers and plans which of them can be sewn in one go with the same thread.
 * The walk state is a pair of current design and current layer; helpers from layer_walk.h find the
 * first and following layers. Counting and planning walk on copies of the iterator, so only next
 * and reset move the object itself. Planning compares extents first and falls back to small stitch
 * rectangles only where extents meet.
 */
#include "designs/uepexp/stop_layer_iterator.h"

#include <optional>

#include "designs/uepexp/layer_walk.h"
#include "designs/uepexp/point_bounds.h"
#include "designs/uepi/design_rect.h"
#include "system/tcsi/assertion.h"

namespace UEPExp {
namespace {

// A tile closes once it is wider than this in x or y (0.1 mm).
constexpr std::int32_t kTileSize = 30;

using TTiles = std::vector<UEPI::CDesignRect>;

// The visible plain stitches of a layer gathered into small rectangles, so
// that two layers are found to cross only where their stitches do, not
// merely their extents.
TTiles computeTiles(const CStopLayer& layer) {
  TTiles tiles;
  internal::CPointBounds tile;
  for (const CStitchCoord* entry = layer.getFirstEntry(); entry != nullptr; entry = entry->next) {
    // Skipped entries do not close the tile, so one rectangle may span the gap left by a jump.
    if (!entry->isVisible() || entry->kind != UEPI::eStitchKindStitch) continue;
    const std::int32_t x = internal::whole(entry->x);
    const std::int32_t y = internal::whole(entry->y);
    // A first point changes the bounds but is not wider than itself.
    if (tile.add(x, y) && tile.isWiderThanAPoint() &&
        (tile.getRect().getWidth() > kTileSize || tile.getRect().getHeight() > kTileSize)) {
      // The point that made the tile too large belongs to it and also starts the next one, so the
      // stitch between them stays covered. With y fixed and x at 0, 20 and 40, the tile closes at
      // 40 and the next begins there.
      tiles.push_back(tile.getRect());
      tile.restartAt(x, y);
    }
  }
  if (tile.isOpen() && tile.isMoreThanAPoint()) tiles.push_back(tile.getRect());
  return tiles;
}

bool anyTilesCross(const TTiles& one, const TTiles& other) {
  for (const UEPI::CDesignRect& a : one) {
    for (const UEPI::CDesignRect& b : other) {
      if (a.intersects(b)) return true;
    }
  }
  return false;
}

}  // namespace

CStopLayerIterator::CStopLayerIterator(CDesign* startDesign) : startDesign_(startDesign) { reset(); }
CStopLayerIterator::CStopLayerIterator(CStopLayer* startLayer) : startLayer_(startLayer) { reset(); }

void CStopLayerIterator::reset() noexcept {
  // Without a start design the walk begins at the start layer; when that is null too, the walk is
  // empty.
  if (startDesign_ != nullptr) {
    currentDesign_ = startDesign_;
    currentLayer_ = internal::firstLayerFrom(currentDesign_);
  } else {
    currentDesign_ = nullptr;
    currentLayer_ = startLayer_;
  }
}

void CStopLayerIterator::moveOn() noexcept {
  if (currentLayer_ == nullptr) return;
  currentLayer_ = internal::nextLayer(currentDesign_, currentLayer_);
  if (currentLayer_ == nullptr) currentDesign_ = nullptr;
}

std::int32_t CStopLayerIterator::getCount() {
  CStopLayerIterator walker = *this;
  walker.reset();
  std::int32_t count = 0;
  for (; walker.currentLayer_ != nullptr; walker.moveOn()) ++count;
  return count;
}

UEPI::IStopLayer* CStopLayerIterator::next() {
  CStopLayer* const layer = currentLayer_;
  moveOn();
  return layer;
}

bool CStopLayerIterator::computeThreadOrder(std::vector<std::int32_t>& order) {
  order.clear();
  std::vector<CStopLayer*> layers;
  {
    // Unlike getCount, this copy is not reset, so index 0 is the layer at the current position.
    CStopLayerIterator walker = *this;
    for (; walker.currentLayer_ != nullptr; walker.moveOn()) layers.push_back(walker.currentLayer_);
  }
  const std::size_t count = layers.size();
  std::vector<bool> taken(count, false);
  // The optional tells a layer not yet computed from one with no tiles. The vector is never
  // resized, so references from tilesOf stay valid while another slot is filled.
  std::vector<std::optional<TTiles>> tiles(count);
  const auto tilesOf = [&](std::size_t index) -> const TTiles& {
    if (!tiles[index]) tiles[index] = computeTiles(*layers[index]);
    return *tiles[index];
  };
  bool joinPossible = false;
  for (std::size_t i = 0; i < count; ++i) {
    if (taken[i]) continue;
    order.push_back(static_cast<std::int32_t>(i));
    taken[i] = true;
    for (std::size_t j = i + 1; j < count; ++j) {
      if (taken[j] || !layers[j]->hasSameThread(*layers[i])) continue;
      const UEPI::CDesignRect extent = layers[j]->getExtent(true);
      bool overlap = false;
      for (std::size_t k = i + 1; k < j && !overlap; ++k) {
        // Layers already placed are sewn before this one anyway and cannot be covered wrongly by
        // it.
        if (taken[k] || !extent.intersects(layers[k]->getExtent(true))) continue;
        overlap = anyTilesCross(tilesOf(j), tilesOf(k));
      }
      if (overlap) continue;
      order.push_back(static_cast<std::int32_t>(j));
      taken[j] = true;
      // With threads red, blue, red and no crossing, the order is 0, 2, 1. Two neighbouring layers
      // of one thread also answer true, though their order stays 0, 1.
      joinPossible = true;
    }
  }
  TCSI::assertThat(order.size() == count, "uepexp/defaultconfig/cstoplayeriterator");
  reset();
  return joinPossible;
}

}  // namespace UEPExp
