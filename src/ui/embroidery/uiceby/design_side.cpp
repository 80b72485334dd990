/*
 * Carries out the user's requests on the combined design and publishes a snapshot of designs, stop
 * layers, selection and settings afterwards. Requests first bring the local bookkeeping
 * (placements, known ids, selection) in line with the designs present, then change a design
 * directly or go through the control, which recalculates. The placements hold the absolute size,
 * angle and mirroring of each design, from which the relative steps for the control are worked
 * out. While a recalculation runs `busy_` is set, and a generation number tells its end from that
 * of an older one.
 */
#include "ui/embroidery/uiceby/design_side.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "designs/hgd/get_hoop.h"
#include "designs/uepi/design.h"
#include "designs/uepi/uep_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {
namespace {

// The range of a transformation kind and its neutral value. For the relative size kinds the
// neutral value is also what is subtracted from the amount, so 100 means no change.
struct SKindLimits {
  double minimum;
  double maximum;
  double neutral;
};

// Kinds without a row, 4 and 7 among them, get zeros throughout. Clamping their amount would give
// 0, so their handling must not use the clamped value.
constexpr SKindLimits limitsOf(std::int32_t kind) {
  if (kind >= 0 && kind <= 3) return {-100000.0, 100000.0, 0.0};
  if (kind == 5 || kind == 6) return {-360.0, 360.0, 0.0};
  if (kind >= 8 && kind <= 13) return {0.1, 1000.0, 100.0};
  if (kind >= 14 && kind <= 16) return {0.0, 1.0, 0.0};
  if (kind == 17) return {0.5, 12.7, 8.0};
  if (kind == 18) return {25.0, 300.0, 100.0};
  if (kind == 19 || kind == 20) return {-100.0, 100.0, 0.0};
  if (kind == 21 || kind == 22) return {0.0, 500.0, 0.0};
  return {0.0, 0.0, 0.0};
}

// The smallest size a design may take, in per cent of its own.
constexpr double kSmallestSize = 1.0;

// An angle kept within ±360.
double wrapAngle(double angle) { return std::fmod(angle, 360.0); }

// The last published value of a parameter of whole numbers, or the fallback.
std::int32_t lastLong(std::int32_t id, std::int32_t fallback) {
  // Both a parameter never published and one without a value lead to the fallback; `getLong` is
  // reached only with a value present.
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(id);
  if (parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)) return fallback;
  return parameter->getValue(PARI::TEMP, true)->getLong();
}

// Walks the entries of an iterator.
template <class TVisit>
void eachEntry(UEPI::TStitchIteratorAccess entries, TVisit visit) {
  // A layer without an iterator counts as empty.
  UEPI::IStitchIterator* const walk = entries.get();
  if (walk == nullptr) return;
  while (UEPI::IStitchCoord* const coord = walk->next()) visit(*coord);
}

}  // namespace

double defaultValueOfKind(std::int32_t kind) { return limitsOf(kind).neutral; }

// Whole minutes, rounded down: 2500 stitches at the default 800 a minute give 3, and 799 give 0. A
// negative count is taken as 0, and a published speed of 0 or less counts as none, which also
// keeps the divisor above zero.
std::int32_t stitchingMinutes(std::int32_t stitches) {
  // The stitches a minute while the machine has published no top speed.
  constexpr std::int32_t kDefaultStitchesPerMinute = 800;
  const std::int32_t speed = lastLong(PARI::EBY_MAX_SPEED, 0);
  return std::max(0, stitches) / (speed > 0 ? speed : kDefaultStitchesPerMinute);
}
double minimumOfKind(std::int32_t kind) { return limitsOf(kind).minimum; }
double maximumOfKind(std::int32_t kind) { return limitsOf(kind).maximum; }

CUICEbyDesignSide::CUICEbyDesignSide(TPublish publish) : publish_(std::move(publish)) {}

// Takes the same lock under which `publish` runs the callback, so it waits for a callback running
// on another thread, and later calls find none to run.
void CUICEbyDesignSide::disconnect() {
  std::lock_guard lock(publishLock_);
  publish_ = nullptr;
}

void CUICEbyDesignSide::publish() {
  // The snapshot is made before the lock is taken; the lock covers only the test and the call of
  // the callback.
  const SDesignSnapshot snapshot = makeSnapshot();
  std::lock_guard lock(publishLock_);
  if (publish_) publish_(snapshot);
}

// Null, with a trace line naming the caller, when there is no manager or no combined design;
// callers have to check the result.
UEPI::ICombinedDesign* CUICEbyDesignSide::designs(const char* who) {
  UEPI::IUepMGR* const manager = UEPI::IUepMGR::getInstance();
  UEPI::ICombinedDesign* const combined = manager != nullptr ? manager->getCombinedDesign() : nullptr;
  if (combined == nullptr) traceLine(TCSI::eTraceError, std::string(who) + ": there is no design manager.");
  return combined;
}

// Like `designs`, but also tidies, so that a request works with a selection that still exists.
UEPI::ICombinedDesign* CUICEbyDesignSide::current(const char* who) {
  UEPI::ICombinedDesign* const combined = designs(who);
  if (combined != nullptr) tidy(*combined);
  return combined;
}

// Compares the designs present with those of the last look. Placements of vanished designs are
// dropped, and a selection that has gone becomes 0, meaning none. With 1 and 2 known and 1, 2 and
// 3 present, 3 becomes selected; of several new ones the last in the walk wins.
void CUICEbyDesignSide::tidy(UEPI::ICombinedDesign& combined) {
  std::set<std::int32_t> present;
  UEPI::TDesignIteratorAccess walk = combined.getDesignIterator();
  while (UEPI::IDesign* const design = walk.get()->next()) present.insert(design->getDesignId());
  std::erase_if(placements_, [&](const auto& entry) { return present.count(entry.first) == 0; });
  if (selectedId_ != 0 && present.count(selectedId_) == 0) selectedId_ = 0;
  // A design that came since the last look (loaded, or a host's) is the
  // one the user works on next.
  UEPI::TDesignIteratorAccess again = combined.getDesignIterator();
  while (UEPI::IDesign* const design = again.get()->next()) {
    if (known_.count(design->getDesignId()) == 0) selectedId_ = design->getDesignId();
  }
  // Replaced only after the comparison above, which needs the old set. From now on these designs
  // no longer draw the selection to themselves, so a selection the user cleared stays cleared.
  known_ = std::move(present);
}

// Not a pure read: it tidies the bookkeeping and corrects the selected stop layer. Without a
// combined design the snapshot still carries the modes, reference points and hoop.
SDesignSnapshot CUICEbyDesignSide::makeSnapshot() {
  SDesignSnapshot snapshot;
  snapshot.busy = busy_;
  snapshot.stopLayerMode = stopLayerMode_;
  snapshot.hoopPosMode = hoopPosMode_;
  snapshot.referencesSet = referencesSet_;
  snapshot.referenceStart = referenceStart_;
  snapshot.referenceEnd = referenceEnd_;
  snapshot.hoopType = hoopType();
  snapshot.answered = answered_;
  if (snapshot.hoopType > 0) {
    const HGD::THoopPtr hoop = HGD::getHoop(snapshot.hoopType);
    if (!hoop.isNull()) {
      snapshot.hoopCentreX = hoop->getHoopCentre().getX();
      snapshot.hoopCentreY = hoop->getHoopCentre().getY();
    }
  }
  UEPI::ICombinedDesign* const combined = designs("CUICEbyDesignSide::makeSnapshot");
  if (combined == nullptr) return snapshot;
  tidy(*combined);
  UEPI::TDesignIteratorAccess walk = combined->getDesignIterator();
  while (UEPI::IDesign* const design = walk.get()->next()) {
    SDesignView view;
    view.designId = design->getDesignId();
    view.name = design->getName() != nullptr ? design->getName() : "";
    view.extent = design->getExtent(false);
    view.lettering = design->getLetteringData() != nullptr;
    // The stop layers of all designs lie in one list, and each design notes where its own begin.
    // With three layers in the first design and two in the second, the second has first layer 3
    // and count 2.
    view.firstLayer = static_cast<std::int32_t>(snapshot.stopLayers.size());
    // Looked up with `count` first, since indexing alone would add an entry for a design that was
    // never placed.
    const SPlacement placement = placements_.count(view.designId) != 0 ? placements_[view.designId] : SPlacement{};
    view.transformed = placement.transformed;
    UEPI::TStopLayerIteratorAccess layers = design->getStopLayerIterator();
    while (UEPI::IStopLayer* const layer = layers.get()->next()) {
      SStopLayerView layerView;
      layerView.designId = view.designId;
      if (const UEPI::IThreadData* const thread = layer->getThreadData()) {
        layerView.thread = {thread->getRed(),       thread->getGreen(),        thread->getBlue(),
                            thread->getChartName(), thread->getThreadNumber(), thread->getThreadName()};
      }
      std::int32_t sewn = 0;
      eachEntry(layer->getStitchIterator(), [&](const UEPI::IStitchCoord& coord) {
        float x = 0.0F;
        float y = 0.0F;
        coord.getPosition(x, y);
        // Jumps are kept as points so that the path stays complete, but only real stitches count
        // towards the total.
        const bool jump = !coord.isStitch();
        if (!jump) ++sewn;
        layerView.points.push_back({static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y)), jump});
      });
      view.stitches += sewn;
      // The designs read here carry no tool layers: each is sewn with
      // thread, as the stitch data sent to the module says too.
      layerView.kind = eStopLayerThread;
      snapshot.stopLayers.push_back(std::move(layerView));
    }
    view.layerCount = static_cast<std::int32_t>(snapshot.stopLayers.size()) - view.firstLayer;
    // Every kind starts at its neutral value and those with a lasting state are filled in below.
    // The relative kinds, such as 6, 9 or 20, keep the neutral value, as they describe a step and
    // not a state.
    for (std::int32_t kind = 0; kind < kTransformationKinds; ++kind) view.values[kind] = defaultValueOfKind(kind);
    // Position is measured from the hoop centre to the centre of the extent, the same measure that
    // kinds 0 and 2 set.
    view.values[0] = view.extent.getCentreX() - snapshot.hoopCentreX;
    view.values[2] = view.extent.getCentreY() - snapshot.hoopCentreY;
    view.values[5] = placement.angle;
    view.values[8] = placement.sizeX;
    view.values[10] = placement.sizeX;
    view.values[12] = placement.sizeY;
    view.values[14] = placement.mirrorH ? 1.0 : 0.0;
    view.values[15] = placement.mirrorV ? 1.0 : 0.0;
    view.values[16] = placement.maximumLengthOn ? 1.0 : 0.0;
    view.values[17] = placement.maximumLength;
    view.values[18] = placement.density;
    view.values[19] = placement.arc;
    view.values[21] = placement.spacing;
    // The selection is held as a design id but published as an index, so it is taken before the
    // design is appended.
    if (view.designId == selectedId_) snapshot.selected = static_cast<std::int32_t>(snapshot.designs.size());
    snapshot.designs.push_back(std::move(view));
  }
  const auto layers = static_cast<std::int32_t>(snapshot.stopLayers.size());
  // Requests bound the index only from below; the upper end is applied here, where the number of
  // layers is known. The inner maximum keeps the range valid without layers, when the index
  // becomes 0.
  selectedStopLayer_ = std::clamp(selectedStopLayer_, 0, std::max(0, layers - 1));
  snapshot.selectedStopLayer = selectedStopLayer_;
  return snapshot;
}

// ---- requests

void CUICEbyDesignSide::selectDesign(std::int32_t index) {
  if (UEPI::ICombinedDesign* const combined = current("CUICEbyDesignSide::selectDesign")) {
    // The index is checked before it is narrowed to 16 bits, where 40000 would turn into a
    // negative number. A negative index clears the selection; one past the end leaves it alone.
    UEPI::IDesign* const design = index >= 0 && index <= INT16_MAX ? combined->getDesignAt(static_cast<std::int16_t>(index)) : nullptr;
    if (design != nullptr) {
      selectedId_ = design->getDesignId();
    } else if (index < 0) {
      selectedId_ = 0;
    } else {
      traceLine(TCSI::eTraceError, "CUICEbyDesignSide::selectDesign: there is no design " + std::to_string(index) +
                                       "; the selection stays.");
    }
  }
  publish();
}

void CUICEbyDesignSide::deleteSelectedDesign(CUICEbyControl& control) {
  UEPI::ICombinedDesign* const combined = current("CUICEbyDesignSide::deleteSelectedDesign");
  if (combined != nullptr && selectedId_ != 0 && !busy_) {
    // A recalculation of the design would come back to nothing.
    control.stopRecalculation();
    combined->removeDesign(selectedId_);
    placements_.erase(selectedId_);
    selectedId_ = 0;
  } else if (combined != nullptr) {
    traceLine(TCSI::eTraceError, "CUICEbyDesignSide::deleteSelectedDesign: no design is selected, or a "
                                 "recalculation runs; nothing is deleted.");
  }
  publish();
}

void CUICEbyDesignSide::setStopLayerMode(bool on) {
  stopLayerMode_ = on;
  publish();
}

void CUICEbyDesignSide::selectStopLayer(std::int32_t index) {
  // May lie past the last layer for now; `makeSnapshot`, run by the publishing, brings it into
  // range.
  selectedStopLayer_ = std::max(0, index);
  publish();
}

void CUICEbyDesignSide::setHoopPosMode(bool on) {
  hoopPosMode_ = on;
  // Switching this mode on ends the stop layer mode; switching it off does not bring that back.
  if (on) stopLayerMode_ = false;
  publish();
}

std::int32_t CUICEbyDesignSide::hoopType() const {
  // A type set here goes before the one last published as a parameter. The result is 0 when
  // neither gives a positive type.
  return hoopType_ > 0 ? hoopType_ : std::max(0, lastLong(PARI::EBY_HOOP_TYPE, 0));
}

void CUICEbyDesignSide::setHoopType(std::int32_t type) {
  // Zero or a negative type drops the own choice, so the published parameter counts again.
  hoopType_ = std::max(0, type);
  publish();
}

void CUICEbyDesignSide::setThreadOfStopLayer(std::int32_t index, const SThreadFacts& thread) {
  UEPI::ICombinedDesign* const combined = current("CUICEbyDesignSide::setThreadOfStopLayer");
  // A missing design manager, an index out of range, a missing layer and a layer without thread
  // data all end in a null `data`, and then nothing is written.
  UEPI::IStopLayer* const layer =
      combined != nullptr && index >= 0 && index <= INT16_MAX ? combined->getStopLayerAt(static_cast<std::int16_t>(index)) : nullptr;
  UEPI::IThreadData* const data = layer != nullptr ? layer->getThreadData() : nullptr;
  if (data != nullptr) {
    data->setRed(thread.red);
    data->setGreen(thread.green);
    data->setBlue(thread.blue);
    data->setChartName(thread.chartName);
    data->setThreadNumber(thread.threadNumber);
    data->setThreadName(thread.threadName);
  } else if (combined != nullptr) {
    traceLine(TCSI::eTraceError, "CUICEbyDesignSide::setThreadOfStopLayer: there is no stop layer " +
                                     std::to_string(index) + ".");
  }
  publish();
}

void CUICEbyDesignSide::setThreadsOfStopLayers(const std::vector<SThreadFacts>& threads) {
  UEPI::ICombinedDesign* const combined = current("CUICEbyDesignSide::setThreadsOfStopLayers");
  for (std::size_t index = 0; combined != nullptr && index < threads.size() && index <= INT16_MAX; ++index) {
    UEPI::IStopLayer* const layer = combined->getStopLayerAt(static_cast<std::int16_t>(index));
    UEPI::IThreadData* const data = layer != nullptr ? layer->getThreadData() : nullptr;
    // The first layer without thread data ends the run: earlier layers keep their new threads, and
    // surplus entries are ignored.
    if (data == nullptr) break;
    data->setRed(threads[index].red);
    data->setGreen(threads[index].green);
    data->setBlue(threads[index].blue);
    data->setChartName(threads[index].chartName);
    data->setThreadNumber(threads[index].threadNumber);
    data->setThreadName(threads[index].threadName);
  }
  publish();
}

std::vector<std::int32_t> CUICEbyDesignSide::copySelected(UEPI::ICombinedDesign& combined, std::int32_t count,
                                                           double dx, double dy) {
  // Makes `count - 1` copies, as the selected design is itself the first of the column, and
  // returns their ids. If a copy fails, those made so far are returned.
  std::vector<std::int32_t> copies;
  std::int32_t after = selectedId_;
  // Taken by value, because the loop adds entries to the same container.
  const SPlacement placement = placements_[selectedId_];
  for (std::int32_t i = 1; i < count; ++i) {
    UEPI::IDesign* const copy = combined.copyDesign(selectedId_, after);
    if (copy == nullptr) {
      traceLine(TCSI::eTraceError, "CUICEbyDesignSide::fillHoop: copy " + std::to_string(i) + " of " +
                                       std::to_string(count - 1) + " cannot be made; the column ends there.");
      break;
    }
    UEPI::CDesignTransformation step;
    // The distance is multiplied first and rounded afterwards, so rounding errors do not add up
    // along the column: a step of 10.4 puts the fifth copy at 52, not 50.
    step.translate(std::round(dx * i), std::round(dy * i));
    copy->transform(step);
    placements_[copy->getDesignId()] = placement;
    // Marked as known so that the next tidying does not take the copy for a newly loaded design
    // and select it.
    known_.insert(copy->getDesignId());
    copies.push_back(copy->getDesignId());
    // The next copy is inserted after this one, which keeps the copies in the order of the column.
    after = copy->getDesignId();
  }
  return copies;
}

// Makes a column of the selected design and its copies, optionally scaled to fit the given hoop
// size, and centres it on the hoop. All checks come before the first copy is made, so a request
// that does not fit leaves the designs as they were.
void CUICEbyDesignSide::fillHoop(CUICEbyControl& control, std::int32_t count, std::int32_t gap, bool fit,
                                 std::int32_t hoopWidth, std::int32_t hoopHeight) {
  constexpr const char* kWho = "CUICEbyDesignSide::fillHoop";
  UEPI::ICombinedDesign* const combined = current(kWho);
  UEPI::IDesign* const design = combined != nullptr && selectedId_ != 0 ? combined->findDesign(selectedId_) : nullptr;
  const UEPI::CDesignRect extent = design != nullptr ? design->getExtent(false) : UEPI::CDesignRect();
  if (design == nullptr || count < 1 || extent.getWidth() <= 0 || extent.getHeight() <= 0) {
    traceLine(TCSI::eTraceError, std::string(kWho) + ": no design with an extent is selected; nothing is filled.");
    publish();
    return;
  }
  const double height = extent.getHeight();
  double factor = 1.0;
  if (fit) {
    // The gaps keep their size and only the designs are scaled; the smaller factor of height and
    // width wins. Two designs of height 900 with a gap of 100 in a hoop of height 1000 give (1000
    // - 100) / 1800 = 0.5.
    factor = std::min((hoopHeight - (count - 1.0) * gap) / (count * height), hoopWidth / static_cast<double>(extent.getWidth()));
    if (factor <= 0.0 || placements_[selectedId_].sizeX * factor <= kSmallestSize ||
        placements_[selectedId_].sizeY * factor <= kSmallestSize) {
      traceLine(TCSI::eTraceError, std::string(kWho) + ": " + std::to_string(count) + " copies with a gap of " +
                                       std::to_string(gap) + " do not fit the hoop; nothing is filled.");
      publish();
      return;
    }
  }
  // The copies go below at steps of the height and the gap, the gap taken
  // before the scale so that the whole column is scaled and centred in one
  // placing: one recalculation for all of them.
  std::vector<std::int32_t> ids{selectedId_};
  // With the factor 0.5, height 900 and gap 100, the step is 900 + 200 = 1100. Scaled, it becomes
  // 550: a design of 450 and the wanted gap of 100.
  const std::vector<std::int32_t> copies = copySelected(*combined, count, 0.0, -(height + gap / factor));
  ids.insert(ids.end(), copies.begin(), copies.end());
  UEPI::CDesignRect column = extent;
  // Centred by the extent of the whole column, not by that of the first design.
  for (const std::int32_t id : copies) column.unite(combined->findDesign(id)->getExtent(false));
  std::int32_t centreX = 0;
  std::int32_t centreY = 0;
  if (const HGD::THoopPtr hoop = hoopType() > 0 ? HGD::getHoop(hoopType()) : HGD::THoopPtr(); !hoop.isNull()) {
    centreX = hoop->getHoopCentre().getX();
    centreY = hoop->getHoopCentre().getY();
  }
  STransformRequest request;
  request.scaleX = factor;
  request.scaleY = factor;
  request.moveX = centreX - column.getCentreX();
  request.moveY = centreY - column.getCentreY();
  // Saved before the call, because `busyUntilRecalculated` changes both while the arguments are
  // built.
  const auto before = std::pair(generation_, busy_);
  if (!control.transformDesigns(ids, request, busyUntilRecalculated())) {
    std::tie(generation_, busy_) = before;
  } else {
    // Sizes are recorded only once the control has accepted the request. The copies took over the
    // placement of the selected design, so each entry is multiplied once.
    for (const std::int32_t id : ids) {
      SPlacement& placement = placements_[id];
      placement.sizeX *= factor;
      placement.sizeY *= factor;
      placement.transformed = true;
    }
  }
  publish();
}

void CUICEbyDesignSide::setReferencePoints(const SStitchPoint& start, const SStitchPoint& end) {
  referencesSet_ = true;
  referenceStart_ = start;
  referenceEnd_ = end;
  publish();
}

void CUICEbyDesignSide::followState(CUICEbyControl& control, EEbyState state) {
  // The state is stored on every call, before the early returns, so that the next change is
  // compared with the right one. Only the step from the border reference state back to editing
  // moves the design.
  const EEbyState before = std::exchange(controlState_, state);
  if (before != EEbyState::eBorderEbyRefStart || state != EEbyState::eEditDesign || !referencesSet_) return;
  const double dx = referenceEnd_.x - referenceStart_.x;
  const double dy = referenceEnd_.y - referenceStart_.y;
  if (dx == 0.0 && dy == 0.0) return;
  // Start (100, 0) and end (130, 20) move the design by 30 and 20. The start then takes the place
  // of the end, so the same shift is not applied a second time; after a refusal it stays.
  if (transform(control, 4, dx, dy)) referenceStart_ = {referenceEnd_.x, referenceEnd_.y, false};
}

void CUICEbyDesignSide::setBorderReferenceEnd(std::int32_t x, std::int32_t y) {
  referencesSet_ = true;
  referenceEnd_ = {x, y, false};
  publish();
}

// ---- transformations

bool CUICEbyDesignSide::transform(CUICEbyControl& control, std::int32_t kind, double amount, double second) {
  bool done = false;
  // NaN has to be refused here, as it compares false with both limits and a clamp would not stop
  // it.
  if (kind < 0 || kind >= kTransformationKinds || !std::isfinite(amount) || !std::isfinite(second)) {
    traceLine(TCSI::eTraceError, "CUICEbyDesignSide::transform: transformation kind " + std::to_string(kind) +
                                     " with its amounts is no transformation; nothing changes.");
  } else if (current("CUICEbyDesignSide::transform") == nullptr || selectedId_ == 0) {
    traceLine(TCSI::eTraceError, "CUICEbyDesignSide::transform: no design is selected; nothing changes.");
  } else if (kind <= 15) {
    // The flag encloses just the call, so that an end told during it leaves the publishing to the
    // one below.
    inRequest_ = true;
    done = geometric(control, kind, amount, second);
    inRequest_ = false;
  } else if (kind <= 18) {
    inRequest_ = true;
    done = stitchSetting(control, kind, amount, second);
    inRequest_ = false;
  } else {
    // Lettering needs no such flag, as it starts no recalculation.
    done = lettering(kind, amount);
  }
  publish();
  return done;
}

// Sets busy and returns the callback that clears it. The callback shares ownership, so this object
// must be held by a `shared_ptr` and lives until the callback is gone. Success and failure end the
// busy state alike.
std::function<void(bool)> CUICEbyDesignSide::busyUntilRecalculated() {
  busy_ = true;
  return [self = shared_from_this(), generation = ++generation_](bool) {
    // The end of an overtaken recalculation is ignored: if request 1 is followed by request 2, the
    // end of 1 must not clear the busy state of 2.
    if (generation != self->generation_) return;
    self->busy_ = false;
    // An end told within the request is published with the request.
    if (!self->inRequest_) self->publish();
  };
}

// Works out the wanted placement in `changed`, turns its difference from the present one into
// relative steps, and stores it only when the control accepts them.
bool CUICEbyDesignSide::geometric(CUICEbyControl& control, std::int32_t kind, double amount, double second) {
  UEPI::ICombinedDesign* const combined = designs("CUICEbyDesignSide::transform");
  if (combined == nullptr) return false;
  // With the basting stitches added about all designs, they all move as one.
  std::vector<std::int32_t> ids{selectedId_};
  UEPI::TDesignIteratorAccess walk = combined->getDesignIterator();
  bool basting = false;
  std::vector<std::int32_t> others;
  while (UEPI::IDesign* const design = walk.get()->next()) {
    if (design->getName() != nullptr && std::string(design->getName()) == kBastingDesignName) {
      basting = true;
    } else {
      others.push_back(design->getDesignId());
    }
  }
  // The basting design is not in `others`, so it is left out of the move.
  if (basting && lastLong(PARI::EBY_INSERT_BASTING_STITCHES, 0) == 2 && !others.empty()) ids = others;

  SPlacement& placement = placements_[selectedId_];
  SPlacement changed = placement;
  UEPI::CDesignRect extent = combined->findDesign(ids.front())->getExtent(false);
  // The joined extent makes the absolute positions refer to the centre of the whole group when
  // several designs move.
  for (const std::int32_t id : ids) extent.unite(combined->findDesign(id)->getExtent(false));
  std::int32_t centreX = 0;
  std::int32_t centreY = 0;
  if (hoopType() > 0) {
    const HGD::THoopPtr hoop = HGD::getHoop(hoopType());
    if (!hoop.isNull()) {
      centreX = hoop->getHoopCentre().getX();
      centreY = hoop->getHoopCentre().getY();
    }
  }
  STransformRequest request;
  const SKindLimits limits = limitsOf(kind);
  const double clamped = std::clamp(amount, limits.minimum, limits.maximum);
  // Even position kinds 0 and 2 are absolute, 1 and 3 relative. Kind 4 takes both amounts as they
  // are. The size kinds use the raw amount, since their limits are applied to the resulting size
  // below.
  switch (kind) {
    // With the hoop centre at 500, the design centre at 520 and a wanted offset of 50, the move is
    // 50 - 20 = 30, which puts the centre at 550.
    case 0: request.moveX = clamped - (extent.getCentreX() - centreX); break;
    case 1: request.moveX = clamped; break;
    case 2: request.moveY = clamped - (extent.getCentreY() - centreY); break;
    case 3: request.moveY = clamped; break;
    case 4:
      request.moveX = amount;
      request.moveY = second;
      break;
    case 5: changed.angle = wrapAngle(clamped); break;
    case 6: changed.angle = wrapAngle(placement.angle + clamped); break;
    case 7: {
      // Turns on to the next quarter and ignores the amount: 30 goes to 90, 90 to 180, and 270 to
      // 360, which wraps to 0. The tiny addend makes an angle a rounding error short of 90 count
      // as 90, which would otherwise turn by almost nothing.
      double turned = (std::floor(placement.angle / 90.0 + 1e-9) + 1.0) * 90.0;
      changed.angle = wrapAngle(turned);
      break;
    }
    case 8: changed.sizeX = changed.sizeY = amount; break;
    case 9:
      // A size of 120 with an amount of 110 becomes 120 + 110 - 100 = 130: the amounts add up in
      // per cent of the original size and do not multiply.
      changed.sizeX = placement.sizeX + amount - limits.neutral;
      changed.sizeY = placement.sizeY + amount - limits.neutral;
      break;
    case 10: changed.sizeX = amount; break;
    case 11: changed.sizeX = placement.sizeX + amount - limits.neutral; break;
    case 12: changed.sizeY = amount; break;
    case 13: changed.sizeY = placement.sizeY + amount - limits.neutral; break;
    case 14: changed.mirrorH = amount > 0.5; break;
    case 15: changed.mirrorV = amount > 0.5; break;
    default: break;
  }
  // A size of 20 with a relative amount of 80 gives 0 and is refused rather than raised to the
  // minimum. This also keeps the stored sizes, which are divisors below, above zero.
  if (changed.sizeX <= kSmallestSize || changed.sizeY <= kSmallestSize) {
    traceLine(TCSI::eTraceError, "CUICEbyDesignSide::transform: a size of " +
                                     std::to_string(std::min(changed.sizeX, changed.sizeY)) +
                                     " % is too small; the design keeps its size.");
    return false;
  }
  // Too large a size is capped, unlike too small a one, which is refused.
  changed.sizeX = std::min(changed.sizeX, limitsOf(8).maximum);
  changed.sizeY = std::min(changed.sizeY, limitsOf(8).maximum);
  // The control gets differences: from size 150 to 75 the scale is 0.5. A mirroring that changes
  // makes the scale negative; one that stays as it was does not.
  request.angle = changed.angle - placement.angle;
  request.scaleX = changed.sizeX / placement.sizeX * (changed.mirrorH != placement.mirrorH ? -1.0 : 1.0);
  request.scaleY = changed.sizeY / placement.sizeY * (changed.mirrorV != placement.mirrorV ? -1.0 : 1.0);
  // Exact comparison works here, as unchanged values give a difference of exactly 0 and a quotient
  // of exactly 1. Such a request succeeds without a recalculation.
  const bool isNothing = request.moveX == 0.0 && request.moveY == 0.0 && request.angle == 0.0 &&
                         request.scaleX == 1.0 && request.scaleY == 1.0;
  if (isNothing) return true;
  // A refused placing leaves a recalculation that runs as it is.
  const auto before = std::pair(generation_, busy_);
  if (!control.transformDesigns(ids, request, busyUntilRecalculated())) {
    // If generation 4 runs and this request took 5, going back to 4 lets the end of the running
    // one still clear the busy state.
    std::tie(generation_, busy_) = before;
    return false;
  }
  changed.transformed = true;
  placement = changed;
  return true;
}

bool CUICEbyDesignSide::stitchSetting(CUICEbyControl& control, std::int32_t kind, double amount, double second) {
  UEPI::ICombinedDesign* const combined = designs("CUICEbyDesignSide::transform");
  UEPI::IDesign* const design = combined != nullptr ? combined->findDesign(selectedId_) : nullptr;
  if (design == nullptr) return false;
  SPlacement& placement = placements_[selectedId_];
  const SKindLimits limits = limitsOf(kind);
  const double clamped = std::clamp(amount, limits.minimum, limits.maximum);
  if (kind == 16) {
    placement.maximumLengthOn = clamped > 0.5;
    // The second amount is an optional length, and 0 keeps the present one. A value of 20 is
    // limited to 12.7 by the range of kind 17.
    if (second != 0.0) placement.maximumLength = std::clamp(second, limitsOf(17).minimum, limitsOf(17).maximum);
  } else if (kind == 17) {
    placement.maximumLength = clamped;
  } else {
    placement.density = clamped;
  }
  // All three settings are sent each time, so changing one does not reset the others. A density of
  // 150 per cent becomes the factor 1.5.
  UEPI::CRecalculationParameters parameters;
  parameters.maximumLengthEnabled = placement.maximumLengthOn ? 1 : 0;
  parameters.maximumLength = static_cast<float>(placement.maximumLength);
  // The design holds the density as a factor.
  parameters.lengthDivisor = static_cast<float>(placement.density / 100.0);
  design->setRecalculationParameters(parameters);
  const auto before = std::pair(generation_, busy_);
  const bool started = control.recalculate(busyUntilRecalculated());
  if (!started) std::tie(generation_, busy_) = before;
  return started;
}

// Changes arc or spacing directly in the lettering data, without a call to the control.
bool CUICEbyDesignSide::lettering(std::int32_t kind, double amount) {
  UEPI::ICombinedDesign* const combined = designs("CUICEbyDesignSide::transform");
  UEPI::IDesign* const design = combined != nullptr ? combined->findDesign(selectedId_) : nullptr;
  UEPI::ILetteringData* const data = design != nullptr ? design->getLetteringData() : nullptr;
  if (data == nullptr) {
    traceLine(TCSI::eTraceError, "CUICEbyDesignSide::transform: the selected design is no lettering; kind " +
                                     std::to_string(kind) + " changes nothing.");
    return false;
  }
  SPlacement& placement = placements_[selectedId_];
  const SKindLimits limits = limitsOf(kind);
  if (kind == 19 || kind == 20) {
    // Kind 19 sets the arc and kind 20 adds to it; the limits apply to the result, so 90 plus 20
    // ends at 100.
    placement.arc = std::clamp(kind == 19 ? amount : placement.arc + amount, limits.minimum, limits.maximum);
    // An arc of exactly 0 also switches the arc off.
    data->setArc(placement.arc != 0.0 ? 1 : 0, static_cast<float>(placement.arc));
  } else {
    placement.spacing = std::clamp(kind == 21 ? amount : placement.spacing + amount, limits.minimum, limits.maximum);
    // The data takes whole numbers, while the placement keeps the fraction, so small relative
    // steps add up instead of being rounded away.
    data->setSpacing(static_cast<std::int32_t>(std::lround(placement.spacing)));
  }
  placement.transformed = true;
  return true;
}

}  // namespace UICEby
