/*
 * Decodes the expanded stitch bytes into linked stop layers and keeps these up to date under
 * moves, scalings and recalculations. Reading runs decode design after design, passing the
 * position on, and then checks that the designs sew something. Two layer lists share one life: the
 * stop layers hold the present stitches, while the source layers hold unscaled ones that belong to
 * scaleX_ and scaleY_, so the list and the factors must change together. A recalculation sends the
 * source layers off, and its callback hands the result to applyRecalculationResult, which swaps
 * the stitches and sets the factors back to 1. The cached extents must be emptied or moved
 * whenever entries change.
 */
#include "designs/uepexp/design.h"

#include <atomic>
#include <new>

#include "designs/uepexp/recalculate_stitch_data.h"
#include "designs/uepexp/stitch_iterator.h"
#include "designs/uepexp/stop_layer_iterator.h"
#include "designs/uepexp/stream_decoding.h"
#include "designs/uepexp/thread_colour_data.h"
#include "designs/uepexp/uepexp_trace.h"
#include "serialization/seri/streamer.h"
#include "system/tcsi/assertion.h"

namespace UEPExp {
namespace {

constexpr const char* kSource = "uepexp/defaultconfig/cdesign";

// Process-wide: every design made gets the next id.
std::atomic<std::int32_t> gNextDesignId{1};

// The longest move of a step of the stitch stream.
constexpr std::int32_t kMaximumStep = 127;
// The record types of recalculated stitch data that are not stitches.
constexpr std::uint8_t kRecordJump = 1;
constexpr std::uint8_t kRecordThreadChange = 2;

// The longest chart name and thread name the colour data may set.
constexpr std::size_t kMaximumChartName = 79;
constexpr std::size_t kMaximumThreadName = 499;

// The escape byte of the expanded format and the second bytes it takes.
constexpr std::uint8_t kEscape = 0x80;
// These two values are compared with the first byte of the pair after a control token, so 0x07
// does not clash with the thread change token 0x07, which is a second byte.
constexpr std::uint8_t kControl = 0x80;
constexpr std::uint8_t kEnd = 0x81;
constexpr std::uint8_t kOtherEnd = 0x10;
constexpr std::uint8_t kLongJump = 0x82;
constexpr std::uint8_t kRunA1 = 0xA1;
constexpr std::uint8_t kRunA0 = 0xA0;
constexpr std::uint8_t kControlStop = 0x07;
constexpr std::uint8_t kControlMarker = 0x20;

// Odd values from 0x01 to 0x0F change the thread, even ones from 0x02 to 0x0E jump; 0x10 lies
// outside both and ends the stream.
bool isThreadChangeToken(std::uint8_t second) noexcept {
  return second >= 0x01 && second <= 0x0F && (second & 1) != 0;
}
bool isJumpToken(std::uint8_t second) noexcept {
  return second >= 0x02 && second <= 0x0E && (second & 1) == 0;
}

// Each state says how decode takes the next pair: as a step, as the argument of the token before
// it, or as part of a run.
enum class EState { eNormal, eThreadChange, eJump, eControl, eEnd, eLongJump, eRunA1, eRunA0 };

// The state a token (0x80 and the byte after it) leads to; an unknown one is
// counted and keeps the normal state.
EState stateOfToken(std::uint8_t second, std::int32_t& unknown) {
  if (isThreadChangeToken(second)) return EState::eThreadChange;
  if (isJumpToken(second)) return EState::eJump;
  switch (second) {
    case kControl:
      return EState::eControl;
    case kEnd:
    case kOtherEnd:
      return EState::eEnd;
    case kLongJump:
      return EState::eLongJump;
    case kRunA1:
      return EState::eRunA1;
    case kRunA0:
      return EState::eRunA0;
    default:
      ++unknown;
      return EState::eNormal;
  }
}

// A long jump's part from a pair: both bytes signed.
std::int32_t longStep(const internal::SPair& pair) noexcept {
  // The low byte is signed too, so it can take away from the high part: 01 2C gives 256 + 44 =
  // 300, 01 F0 gives 256 - 16 = 240 and FF 38 gives -256 + 56 = -200.
  return 256 * static_cast<std::int8_t>(pair.first) + static_cast<std::int8_t>(pair.second);
}

// Whether an entry of the designs from the first up to (without) the end
// puts the needle through the fabric: a visible plain, trimmed or special
// stitch after a design's first entry, which only says where it starts.
bool sewsAStitch(const CDesign* first, const CDesign* end) noexcept {
  // With none as the end, the walk goes to the end of the list.
  for (const CDesign* design = first; design != end; design = design->getNext()) {
    for (const CStopLayer* layer = design->getFirstLayer(); layer != nullptr; layer = layer->getNext()) {
      for (const CStitchCoord* entry = layer->getFirstEntry(); entry != nullptr; entry = entry->next) {
        if (layer == design->getFirstLayer() && entry == layer->getFirstEntry()) continue;
        if (!entry->isVisible()) continue;
        switch (entry->kind) {
          case UEPI::eStitchKindStitch:
          case UEPI::eStitchKindTrim:
          case UEPI::eStitchKindSpecialA1:
          case UEPI::eStitchKindSpecialA0:
            return true;
          default:
            break;
        }
      }
    }
  }
  return false;
}

}  // namespace

CDesign::CDesign(oxf::OMThread* recalculationThread)
    : designId_(gNextDesignId.fetch_add(1, std::memory_order_relaxed)),
      recalculationThread_(recalculationThread) {
  // Parameters start suppressed, the state applyRecalculationResult also returns them to.
  recalculationParameters_.suppressed = 1;
}

// Inside a destructor the call runs this class's clear, whatever a derived class overrides.
CDesign::~CDesign() { clear(); }

void CDesign::deleteLayers(CStopLayer*& first) noexcept {
  while (first != nullptr) {
    CStopLayer* const layer = first;
    // The head moves on before the delete, since the link lives in the layer; the caller's pointer
    // ends as none and cannot dangle.
    first = layer->getNext();
    delete layer;
  }
}

// Id, name, links, owner and recalculation parameters stay. The recalculator is released before
// progress_ is deleted, because it was given progress_ to report to.
void CDesign::clear() {
  deleteLayers(firstLayer_);
  deleteLayers(sourceLayers_);
  releaseRecalculator();
  delete progress_;
  progress_ = nullptr;
  resetExtents();
  scaleX_ = 1.0;
  scaleY_ = 1.0;
}

void CDesign::releaseRecalculator() noexcept {
  if (recalculator_ == nullptr) return;
  recalculator_->release();
  recalculator_ = nullptr;
}

void CDesign::resetExtents() noexcept {
  stitchExtent_ = UEPI::CDesignRect();
  entryExtent_ = UEPI::CDesignRect();
}

// An empty cache counts as not computed, so a design without any extent walks its layers on each
// call.
UEPI::CDesignRect CDesign::getExtent(bool stitchesOnly) {
  UEPI::CDesignRect& cache = stitchesOnly ? stitchExtent_ : entryExtent_;
  if (!cache.isEmpty()) return cache;
  bool any = false;
  for (CStopLayer* layer = firstLayer_; layer != nullptr; layer = layer->getNext()) {
    const UEPI::CDesignRect own = layer->getExtent(stitchesOnly);
    if (own.isEmpty()) continue;
    if (any) {
      cache.unite(own);
    } else {
      // The first extent is assigned, not united, so that the empty rectangle in the cache takes
      // no part in the union.
      cache = own;
      any = true;
    }
  }
  return cache;
}

UEPI::TStitchIteratorAccess CDesign::getStitchIterator() {
  return UEPI::TStitchIteratorAccess(new CStitchIterator(firstLayer_));
}

// Only a plain stitch ends the count: trims, stops, markers and special stitches count like jumps.
// Jump, trim, stitch gives 2; without a plain stitch the answer is the number of entries.
std::int32_t CDesign::countLeadingMoves() {
  std::int32_t count = 0;
  for (CStopLayer* layer = firstLayer_; layer != nullptr; layer = layer->getNext()) {
    for (const CStitchCoord* entry = layer->getFirstEntry(); entry != nullptr; entry = entry->next) {
      if (entry->kind == UEPI::eStitchKindStitch) return count;
      ++count;
    }
  }
  return count;
}

UEPI::TStopLayerIteratorAccess CDesign::getStopLayerIterator() {
  return UEPI::TStopLayerIteratorAccess(new CStopLayerIterator(firstLayer_));
}

void CDesign::clearStartMarker() {
  if (firstLayer_ != nullptr && firstLayer_->getFirstEntry() != nullptr) {
    firstLayer_->getFirstEntry()->kind = UEPI::eStitchKindStitch;
    resetExtents();
  }
}

// None keeps the present name, while an empty text makes getName answer none.
void CDesign::setName(const char* name) {
  if (name != nullptr) name_ = name;
}

void CDesign::appendLayer(CStopLayer* layer) noexcept {
  if (firstLayer_ == nullptr) {
    firstLayer_ = layer;
    return;
  }
  CStopLayer* last = firstLayer_;
  while (last->getNext() != nullptr) last = last->getNext();
  last->setNext(layer);
}

// On false the layers were not taken and still belong to the caller.
bool CDesign::appendSourceLayers(CStopLayer* layers) noexcept {
  if (sourceLayers_ == nullptr) return false;
  CStopLayer* last = sourceLayers_;
  while (last->getNext() != nullptr) last = last->getNext();
  last->setNext(layers);
  return true;
}

CStopLayer* CDesign::takeLayers() noexcept {
  CStopLayer* const layers = firstLayer_;
  firstLayer_ = nullptr;
  resetExtents();
  return layers;
}

CStopLayer* CDesign::takeSourceLayers() noexcept {
  CStopLayer* const layers = sourceLayers_;
  sourceLayers_ = nullptr;
  return layers;
}

CDesign* CDesign::startNextDesign() {
  auto* const design = new (std::nothrow) CDesign(recalculationThread_);
  if (design == nullptr) return nullptr;
  design->owner_ = owner_;
  // The new design goes between this one and its old successor: A, C becomes A, B, C. That keeps
  // designs linked earlier behind those of the stream being read.
  design->next_ = next_;
  next_ = design;
  return design;
}

void CDesign::setRecalculationParameters(const UEPI::CRecalculationParameters& parameters) {
  recalculationParameters_ = parameters;
  if (parameters.isActive()) keepSourceLayers();
}

void CDesign::keepSourceLayers() {
  // An existing copy must stay: the scale factors are counted from it. Copying again after a
  // scaling would keep scaled stitches, and the recalculation would then apply the same scale a
  // second time.
  if (sourceLayers_ != nullptr) return;
  sourceLayers_ = copyLayers(firstLayer_);
  if (sourceLayers_ != nullptr) CStitchIterator(sourceLayers_).removeHiddenEntries();
}

// The limits themselves still pass. The factors are products of the scalings so far: 1.2 twice
// gives 1.44 and needs a recalculation, while 0.5 followed by 2.0 is back at 1.0 and needs none.
bool CDesign::needsRecalculation() {
  return scaleX_ < kMinimumScale || scaleX_ > kMaximumScale || scaleY_ < kMinimumScale ||
         scaleY_ > kMaximumScale || recalculationParameters_.isActive();
}

// ---- transformation ----

namespace {

// Entries hold absolute positions, so hidden ones have to move as well or the steps between
// neighbours would change.
void moveEntries(CStopLayer* first, float dx, float dy) noexcept {
  for (CStopLayer* layer = first; layer != nullptr; layer = layer->getNext()) {
    for (CStitchCoord* entry = layer->getFirstEntry(); entry != nullptr; entry = entry->next) {
      entry->x += dx;
      entry->y += dy;
    }
  }
}

}  // namespace

void CDesign::transform(const UEPI::CDesignTransformation& transformation) {
  TCSI::assertThat(transformation.getScaleX() > 0.0 && transformation.getScaleY() > 0.0, kSource);
  TCSI::assertThat(owner_ != nullptr, kSource);
  const bool scales = transformation.getScaleX() != 1.0 || transformation.getScaleY() != 1.0;
  if (scales) {
    // This has to come before the entries are transformed, because the copy is taken from the
    // present layers.
    keepSourceLayers();
    scaleX_ *= transformation.getScaleX();
    scaleY_ *= transformation.getScaleY();
  }
  const bool moveOnly = transformation.hasIdentityLinearPart();
  const auto dx = static_cast<float>(transformation.getDx());
  const auto dy = static_cast<float>(transformation.getDy());
  if (!moveOnly) {
    // Hidden entries cut long moves to fit the old geometry, which a rotation or scaling changes.
    // They are removed from the owner's first design on, not just in this one.
    if (owner_->getFirstDesign() != nullptr) CStitchIterator(owner_->getFirstDesign()).removeHiddenEntries();
    resetExtents();
    if (firstLayer_ != nullptr) CStitchIterator(firstLayer_).transformEntries(transformation);
    // Fills the stitch extent at once; the extent of all entries waits until it is asked for.
    getExtent(true);
  } else {
    moveEntries(firstLayer_, dx, dy);
    const auto wholeDx = static_cast<std::int32_t>(dx);
    const auto wholeDy = static_cast<std::int32_t>(dy);
    // After a pure move a filled cache moves along, which saves walking the layers; an empty one
    // stays empty and is computed on request.
    if (!stitchExtent_.isEmpty()) stitchExtent_.move(wholeDx, wholeDy);
    if (!entryExtent_.isEmpty()) entryExtent_.move(wholeDx, wholeDy);
  }
  // A scale must not reach the source layers: recalculateStitchData sends them together with the
  // factors, so it would count twice.
  if (!scales && sourceLayers_ != nullptr) {
    if (moveOnly) {
      moveEntries(sourceLayers_, dx, dy);
    } else {
      CStitchIterator(sourceLayers_).transformEntries(transformation);
    }
  }
}

// ---- layers of the same thread ----

bool CDesign::mergeSameThreadLayers() {
  for (CStopLayer* a = firstLayer_; a != nullptr; a = a->getNext()) {
    CStopLayer* beforeB = a;
    for (CStopLayer* b = a->getNext(); b != nullptr; beforeB = b, b = b->getNext()) {
      if (b->getChartName() != a->getChartName() || b->getThreadNumber() != a->getThreadNumber()) continue;
      const UEPI::CDesignRect extentOfB = b->getExtent(true);
      bool overlaps = false;
      // Moving b forward sews it before the layers in between; where their stitches overlap, that
      // would change which thread lies on top.
      for (CStopLayer* between = a->getNext(); between != b && !overlaps; between = between->getNext()) {
        overlaps = extentOfB.intersects(between->getExtent(true));
      }
      if (!overlaps && beforeB != a) {
        // The order of the three links matters: b is taken out while its own link still leads to
        // the rest of the list, and only then put behind a. A B C A2 becomes A A2 B C.
        beforeB->setNext(b->getNext());
        b->setNext(a->getNext());
        a->setNext(b);
      }
      break;
    }
  }
  return true;
}

// ---- copies ----

CStopLayer* CDesign::copyLayers(const CStopLayer* first) {
  CStopLayer* head = nullptr;
  CStopLayer* last = nullptr;
  for (const CStopLayer* layer = first; layer != nullptr; layer = layer->getNext()) {
    CStopLayer* const copied = layer->copy();
    // The copies made so far are still answered, so the list can be shorter than the one it came
    // from.
    if (copied == nullptr) break;
    if (last == nullptr) {
      head = copied;
    } else {
      last->setNext(copied);
    }
    last = copied;
  }
  return head;
}

// The copy is not linked to any list, its extents are computed when first asked for, and it makes
// its own recalculator when it needs one.
CDesign* CDesign::copy() const {
  auto* const design = new (std::nothrow) CDesign(recalculationThread_);
  if (design == nullptr) return nullptr;
  design->scaleX_ = scaleX_;
  design->scaleY_ = scaleY_;
  design->recalculationParameters_ = recalculationParameters_;
  design->firstLayer_ = copyLayers(firstLayer_);
  design->sourceLayers_ = copyLayers(sourceLayers_);
  design->name_ = name_;
  return design;
}

void CDesign::setRecalculationThread(oxf::OMThread* thread) {
  if (thread == recalculationThread_) return;
  recalculationThread_ = thread;
  if (thread == nullptr && recalculator_ != nullptr) {
    // The callback object lives on, so it is detached before the release: a late report then finds
    // neither recalculator nor client and has no effect.
    if (progress_ != nullptr) {
      progress_->setRecalculator(nullptr);
      progress_->setClient(nullptr);
    }
    releaseRecalculator();
  }
}

// ---- recalculation ----

CDesign::CRecalculateStitchDataProgressCB::CRecalculateStitchDataProgressCB(CDesign* design) : design_(design) {
  TCSI::assertThat(design != nullptr, kSource);
}

void CDesign::CRecalculateStitchDataProgressCB::onProgress(std::int32_t percent) {
  if (client_ != nullptr) client_->onProgress(percent);
}

void CDesign::CRecalculateStitchDataProgressCB::onFinished(bool success) {
  // On failure nothing is applied: stitches, source layers and factors stay, and the design still
  // needs its recalculation.
  if (success && recalculator_ != nullptr) design_->applyRecalculationResult(recalculator_->takeResult());
  if (client_ != nullptr) client_->onFinished(success);
}

UEPI::IUepStopWorkCB* CDesign::recalculateStitchData(UEPI::IUepProgressCB* client) {
  if (!needsRecalculation() || sourceLayers_ == nullptr || recalculationThread_ == nullptr) {
    if (client != nullptr) client->onFinished(true);
    return nullptr;
  }
  // Recalculator and callback object are made on first use and serve later recalculations too,
  // until clear or the loss of the thread.
  if (recalculator_ == nullptr) recalculator_ = new CUepRecalculateStitchData(recalculationThread_);
  if (progress_ == nullptr) progress_ = new CRecalculateStitchDataProgressCB(this);
  // Both are set before the start, so that even the first report finds them.
  progress_->setClient(client);
  progress_->setRecalculator(recalculator_);
  CStitchIterator steps(sourceLayers_);
  // A step of at most 127 fits a signed byte, the type in which the result's records give their
  // steps as well.
  steps.splitLongStitches(kMaximumStep, false);
  return recalculator_->recalculate(steps, static_cast<float>(scaleX_), static_cast<float>(scaleY_),
                                    recalculationParameters_, progress_);
}

namespace {

// The colours and texts of the layer the new one stands for.
void takeThreadOf(const CStopLayer* from, CStopLayer& to) {
  if (from != nullptr) to.takeThreadOf(*from);
}

}  // namespace

// The new layers are built beside the old ones, which must live until the end of the building:
// they supply the threads, the starting point and the kind of the last entry.
void CDesign::applyRecalculationResult(const MSBI::TEbyStitchDataPtr& result) {
  // Factors, parameters and source layers are reset together, and before the check for an empty
  // result, so a finished recalculation without data does not ask for another one.
  scaleX_ = 1.0;
  scaleY_ = 1.0;
  recalculationParameters_.suppressed = 1;
  deleteLayers(sourceLayers_);
  if (firstLayer_ != nullptr) CStitchIterator(firstLayer_).removeHiddenEntries();
  if (result.isNull() || result->getCount() == 0) return;

  const CStopLayer* present = firstLayer_;
  auto* const first = new (std::nothrow) CStopLayer();
  if (first == nullptr) return;
  // Records carry no colours, so these made-up ones stand in unless an old layer supplies its
  // thread.
  first->setRed(255);
  first->setGreen(30);
  first->setBlue(150);
  takeThreadOf(present, *first);
  // Records are steps, so the list needs an entry to start from; it is not a stitch itself.
  CStitchCoord* last = CStitchCoord::allocate();
  if (last != nullptr) {
    last->kind = UEPI::eStitchKindJump;
    first->setFirstEntry(last);
  }
  CStopLayer* layer = first;
  // The running position sums the steps: records (3, 4) and (-1, 2) end at (2, 6).
  float x = 0.0f;
  float y = 0.0f;
  for (std::size_t i = 0; i < result->getCount() && last != nullptr; ++i) {
    std::int8_t dx = 0;
    std::int8_t dy = 0;
    std::uint8_t type = 0;
    result->getRecord(i, dx, dy, type);
    x += static_cast<float>(dx);
    y += static_cast<float>(dy);
    CStitchCoord* const entry = CStitchCoord::allocate();
    if (entry == nullptr) break;
    entry->x = x;
    entry->y = y;
    if (type == kRecordThreadChange) {
      // Old and new layers are matched by their order; once the old ones run out, present stays
      // none and the made-up colours remain.
      if (present != nullptr) present = present->getNext();
      auto* const following = new (std::nothrow) CStopLayer();
      if (following == nullptr) {
        // No layer owns the entry yet, so it is deleted here.
        delete entry;
        break;
      }
      // Each channel steps on from the layer before, modulo 255: 255, 30, 150 is followed by 60,
      // 120, 230.
      following->setRed(static_cast<std::uint8_t>((layer->getRed() + 60) % 255));
      following->setGreen(static_cast<std::uint8_t>((layer->getGreen() + 90) % 255));
      following->setBlue(static_cast<std::uint8_t>((layer->getBlue() + 80) % 255));
      takeThreadOf(present, *following);
      entry->kind = UEPI::eStitchKindJump;
      // The entry opens the new layer instead of being linked to the last one, so each list of
      // entries ends within its own layer.
      following->setFirstEntry(entry);
      layer->setNext(following);
      layer = following;
    } else {
      // Any type other than jump and thread change becomes a plain stitch.
      entry->kind = type == kRecordJump ? UEPI::eStitchKindJump : UEPI::eStitchKindStitch;
      last->next = entry;
    }
    last = entry;
  }

  float moveX = 0.0f;
  float moveY = 0.0f;
  const CStitchCoord* const presentStart = firstLayer_ != nullptr ? firstLayer_->getFirstEntry() : nullptr;
  if (presentStart != nullptr && first->getFirstEntry() != nullptr) {
    // The offset between the starts puts the result back in place: an old start at (100, 50) and a
    // new one at (0, 0) move everything by (100, 50).
    moveX = presentStart->x - first->getFirstEntry()->x;
    moveY = presentStart->y - first->getFirstEntry()->y;
    // Records know only jumps, stitches and thread changes, so another kind, such as a stop at the
    // end, has to be carried over from the old list before it is deleted.
    CStitchIterator(first).getLastEntry()->kind = CStitchIterator(firstLayer_).getLastEntry()->kind;
  }
  deleteLayers(firstLayer_);
  firstLayer_ = first;
  UEPI::CDesignTransformation move;
  move.translate(static_cast<double>(moveX), static_cast<double>(moveY));
  // A pure move with factors of 1 makes no new source layers, so the design ends without any.
  transform(move);
  TCSI::assertThat(owner_ != nullptr, kSource);
  owner_->splitLongMoves();
  CStitchIterator(firstLayer_).markTrims(true);
  // Extents cached earlier belong to the deleted layers, and transform has only moved them along.
  resetExtents();
}

// ---- reading ----

SERI::IInputStreamer& CDesign::read(SERI::IInputStreamer& streamer) {
  // Remembers the successor from before the read. Further designs are linked in front of it, so
  // the check for a stitch covers just those of this stream.
  const CDesign* const following = next_;
  std::int32_t x = 0;
  std::int32_t y = 0;
  for (CDesign* design = this; design != nullptr;) design = design->decode(streamer, x, y);
  // Checked only while the stream is still good in state, so an earlier failure keeps its own
  // reason.
  if (streamer.getState() == SERI::eStateOk && !sewsAStitch(this, following)) {
    streamer.refuseInput("the design holds no stitch");
  }
  readFailure_ = streamer.getState() == SERI::eStateOk ? std::string() : streamer.getFailureText();
  // An end token stops the reading before the end is met, which gives false; a file that simply
  // runs out after a whole pair gives true.
  readToTheEnd_ = streamer.getState() == SERI::eStateOk && !streamer.isGood();
  return streamer;
}

SERI::IOutputStreamer& CDesign::write(SERI::IOutputStreamer& streamer) {
  TCSI::assertThat(false, kSource);
  return streamer;
}

CDesign* CDesign::decode(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) {
  clear();
  internal::CStreamDecoder decoder(stream, x, y);
  // Unknown tokens are passed over; a file written by a faulty program may
  // hold thousands, which one line tells.
  std::int32_t unknown = 0;
  // Runs on each way out, so the position reached gets to the next design and the unknown tokens
  // are reported in one line.
  const auto done = [&]() {
    resetExtents();
    decoder.storePosition(x, y);
    if (unknown > 0) {
      traceLine(TCSI::eTraceWarning, "Unknown Token in EXP-Stream: " + std::to_string(unknown) +
                                         (unknown == 1 ? " token" : " tokens") + " of design " +
                                         std::to_string(designId_) + " passed over");
    }
  };
  const auto finish = [&]() -> CDesign* {
    done();
    return nullptr;
  };
  // The file ended inside a pair, or after a token that takes a pair: a
  // damaged design. A file that ends after a whole pair ends the stream as
  // its end token would (many programs write none).
  const auto cut = [&](const char* why) -> CDesign* {
    decoder.refuse(decoder.endedInside() ? "the file ends inside a pair of bytes" : why);
    return finish();
  };
  if (!decoder.startFirstLayer(*this, UEPI::eStitchKindStitch)) return finish();

  internal::SPair pair;
  bool have = decoder.readPair(pair);
  // Only the kind of the start entry changes here. The pair is not used up: the loop below reads
  // it as the jump token.
  if (have && pair.first == kEscape && isJumpToken(pair.second)) {
    decoder.getLastEntry()->kind = UEPI::eStitchKindJump;
  }
  EState state = EState::eNormal;
  // A token only sets the state and the next pair is its argument. The bytes 05 03, 80 04, 10 F0
  // append a stitch for the first pair and a jump for the third.
  while (state != EState::eEnd && have) {
    bool readNext = true;
    switch (state) {
      case EState::eNormal:
        if (pair.first != kEscape) {
          if (!decoder.stepAndAppend(pair, UEPI::eStitchKindStitch)) return finish();
        } else {
          state = stateOfToken(pair.second, unknown);
        }
        break;
      case EState::eThreadChange:
        // The pair moves the position without an entry of its own in the old layer; the following
        // layer is then started.
        if (!decoder.step(pair) || !decoder.startFollowingLayer()) return finish();
        state = EState::eNormal;
        break;
      case EState::eJump:
        if (!decoder.stepAndAppend(pair, UEPI::eStitchKindJump)) return finish();
        state = EState::eNormal;
        break;
      case EState::eControl:
        if (pair.first == kControlStop) {
          // A stop straight after a thread change divides designs: 80 01, 00 00, 80 80, 07 00
          // drops the layer just begun and goes on in a new design. If there is no such layer to
          // drop, the stop is passed over; in a layer with more entries it is appended as a stop.
          if (decoder.currentLayerHoldsOneEntry()) {
            if (decoder.dropLayerAfterThreadChange()) {
              done();
              return startNextDesign();
            }
          } else if (!decoder.append(UEPI::eStitchKindStop)) {
            return finish();
          }
        } else if (pair.first == kControlMarker) {
          if (!decoder.append(UEPI::eStitchKindMarker)) return finish();
        }
        state = EState::eNormal;
        break;
      case EState::eLongJump: {
        // A long jump takes two pairs, one for each axis: 80 82, 01 2C, FF 38 has the parts 300
        // and -200.
        const std::int32_t dx = longStep(pair);
        internal::SPair second;
        if (!decoder.readPair(second)) return cut("the file ends inside a long jump");
        if (!decoder.stepAndAppend(dx, longStep(second), UEPI::eStitchKindJump)) return finish();
        state = EState::eNormal;
        break;
      }
      case EState::eRunA1:
      case EState::eRunA0:
        // A run has no length: each pair is a special stitch until an escape byte comes. After 80
        // A1, the pairs 05 00, 05 00, 80 01 give two stitches and then a thread change.
        if (pair.first == kEscape) {
          // The token ends the run and is read again as a normal pair.
          state = EState::eNormal;
          readNext = false;
        } else if (!decoder.stepAndAppend(pair, state == EState::eRunA1 ? UEPI::eStitchKindSpecialA1
                                                                        : UEPI::eStitchKindSpecialA0)) {
          return finish();
        }
        break;
      case EState::eEnd:
        break;
    }
    // Nothing is read past the end token: the stream stays good.
    if (readNext && state != EState::eEnd) have = decoder.readPair(pair);
  }
  // The loop ended at the end token or for want of a pair. These four states still wait for their
  // argument; a run or the normal state may end after any whole pair.
  switch (state) {
    case EState::eThreadChange:
    case EState::eJump:
    case EState::eControl:
    case EState::eLongJump:
      return cut("the file ends after a token without the pair it takes");
    default:
      return decoder.endedInside() ? cut("") : finish();
  }
}

// ---- colours ----

void CDesign::setupThreadDataFromINFData(const BTI::CByteArray& data) {
  internal::readColourRecords(data, [this](std::int32_t index, const internal::SColourRecord& record) {
    // Without a usable chart name the whole record is skipped, colours included.
    if (record.chartName.empty() || record.chartName.size() > kMaximumChartName) return;
    CStopLayer* layer = nullptr;
    std::int32_t at = 0;
    // The index counts layers across the linked designs from 0: when this design has three, record
    // 4 means the second layer of the next one. An index past the last layer changes nothing.
    for (CDesign* design = this; design != nullptr && layer == nullptr; design = design->getNext()) {
      for (CStopLayer* l = design->getFirstLayer(); l != nullptr; l = l->getNext()) {
        if (at++ == index) {
          layer = l;
          break;
        }
      }
    }
    if (layer == nullptr) return;
    layer->setRed(record.red);
    layer->setGreen(record.green);
    layer->setBlue(record.blue);
    layer->setThreadNumber(std::to_string(record.threadNumber));
    layer->setChartName(record.chartName);
    // An empty or overlong thread name leaves the layer's present one, while the other values are
    // still taken over.
    if (!record.threadName.empty() && record.threadName.size() <= kMaximumThreadName) {
      layer->setThreadName(record.threadName);
    }
  });
}

}  // namespace UEPExp
