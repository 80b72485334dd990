// The control's half of the embroidery screens' design work: what the
// windows ask of the designs in the hoop, done on the control's thread on
// the design manager's combined design, and the snapshot of the result
// sent back to the window thread.
//
// Besides the combined design it keeps what the designs themselves do not:
// which design and which stop layer are selected (a design that comes new
// is selected), the stop-layer and hoop-position modes, the hoop the
// positions are measured from (the machine's hoop type while none is set),
// and per
// design the values the user set (angle, sizes, mirrors, stitch settings,
// lettering values), so that a kind that sets a value knows what to change
// it from.
//
// A change is made through `CUICEbyControl::transformDesigns`, so its
// recalculation is the control's: the snapshot says busy until the design
// manager has answered, which it does later on the control's thread; the
// end is published again.
//
// Threads: every operation on the control's thread; the object itself may
// be made and let go on any thread (it holds no design).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ui/embroidery/uiceby/design_snapshot.h"
#include "ui/embroidery/uiceby/eby_states.h"

namespace UEPI {
class ICombinedDesign;
class IDesign;
}  // namespace UEPI

namespace UICEby {

class CUICEbyControl;

class CUICEbyDesignSide : public std::enable_shared_from_this<CUICEbyDesignSide> {
 public:
  // Where snapshots go; called on the control's thread.
  using TPublish = std::function<void(const SDesignSnapshot&)>;

  explicit CUICEbyDesignSide(TPublish publish);

  // Stops publishing (the window side is going); any thread.
  void disconnect();

  // ---- on the control's thread; each ends by publishing
  // Applies the kind to the selected design, or with parameter 366 at 2 to
  // every design but the basting design; false (an error line says why)
  // when there is no design to change or the amounts are refused.
  bool transform(CUICEbyControl& control, std::int32_t kind, double amount, double second);
  // −1 selects none; an index beyond the designs is refused.
  void selectDesign(std::int32_t index);
  void deleteSelectedDesign(CUICEbyControl& control);
  void setStopLayerMode(bool on);
  void selectStopLayer(std::int32_t index);
  // On turns the stop-layer mode off.
  void setHoopPosMode(bool on);
  void setHoopType(std::int32_t type);
  // The thread of the stop layer at the index over all designs.
  void setThreadOfStopLayer(std::int32_t index, const SThreadFacts& thread);
  // Each stop layer in order takes the thread of its place; layers beyond
  // the threads keep theirs.
  void setThreadsOfStopLayers(const std::vector<SThreadFacts>& threads);
  // Endless embroidery: adds count − 1 copies of the selected design below
  // it at steps of its height and the gap and centres the column in the
  // hoop; with fit, the column is first scaled so that it fills the hoop's
  // height (no wider than the hoop). A column that cannot fit is refused.
  void fillHoop(CUICEbyControl& control, std::int32_t count, std::int32_t gap, bool fit, std::int32_t hoopWidth,
                std::int32_t hoopHeight);
  void setReferencePoints(const SStitchPoint& start, const SStitchPoint& end);
  // The border embroidery's end point; the start stays.
  void setBorderReferenceEnd(std::int32_t x, std::int32_t y);
  // The control's state as it enters it. The border embroidery's confirm
  // (from the reference page to the edit page) places the selected design
  // so that its reference start point lies on the reference end point,
  // where the design embroidered before ends; the start point goes with it.
  void followState(CUICEbyControl& control, EEbyState state);
  // Answers a request of the window without changing anything.
  void answer() { publish(); }
  // Counts a request of the window as answered by the next snapshot.
  void countRequest() { ++answered_; }

  // Builds the snapshot now (the combined design as it is); the side
  // must be held by a shared pointer (its recalculations hold it).
  SDesignSnapshot makeSnapshot();

 private:
  // What the user set on a design that the design does not keep.
  struct SPlacement {
    double angle = 0.0;
    double sizeX = 100.0;
    double sizeY = 100.0;
    bool mirrorH = false;
    bool mirrorV = false;
    bool maximumLengthOn = false;
    double maximumLength = 8.0;
    double density = 100.0;
    double arc = 0.0;
    double spacing = 0.0;
    bool transformed = false;
  };

  void publish();
  // The hoop set, else the one the machine published (0 none).
  std::int32_t hoopType() const;
  UEPI::ICombinedDesign* designs(const char* who);
  // The combined design, tidied first.
  UEPI::ICombinedDesign* current(const char* who);
  // Drops the placements of designs no longer there and keeps the
  // selection within the designs.
  void tidy(UEPI::ICombinedDesign& combined);
  // Busy from now until the end the answer hears, unless a later change
  // waits for a recalculation of its own.
  std::function<void(bool)> busyUntilRecalculated();
  bool geometric(CUICEbyControl& control, std::int32_t kind, double amount, double second);
  bool stitchSetting(CUICEbyControl& control, std::int32_t kind, double amount, double second);
  bool lettering(std::int32_t kind, double amount);
  // Copies the selected design count − 1 times at steps of (dx, dy) after
  // it, without publishing; the copies' ids.
  std::vector<std::int32_t> copySelected(UEPI::ICombinedDesign& combined, std::int32_t count, double dx, double dy);

  std::mutex publishLock_;
  TPublish publish_;
  std::map<std::int32_t, SPlacement> placements_;
  std::int32_t selectedId_ = 0;
  std::int32_t selectedStopLayer_ = 0;
  bool stopLayerMode_ = false;
  bool referencesSet_ = false;
  SStitchPoint referenceStart_;
  SStitchPoint referenceEnd_;
  // The control's state last told (`followState`).
  EEbyState controlState_ = EEbyState::eSelect;
  bool hoopPosMode_ = false;
  bool busy_ = false;
  // Set while a request of the window is carried out.
  bool inRequest_ = false;
  std::int32_t hoopType_ = 0;
  std::uint64_t answered_ = 0;
  // Counts the changes that wait for a recalculation; only the last one's
  // end ends the busy state.
  std::uint64_t generation_ = 0;
  // The designs seen so far: one that comes new is selected.
  std::set<std::int32_t> known_;
};

}  // namespace UICEby
