#include "designs/uepexp/design.h"

#include <atomic>
#include <new>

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

// The longest chart name and thread name the colour data may set.
constexpr std::size_t kMaximumChartName = 79;
constexpr std::size_t kMaximumThreadName = 499;

// The escape byte of the expanded format and the second bytes it takes.
constexpr std::uint8_t kEscape = 0x80;
constexpr std::uint8_t kControl = 0x80;
constexpr std::uint8_t kEnd = 0x81;
constexpr std::uint8_t kOtherEnd = 0x10;
constexpr std::uint8_t kLongJump = 0x82;
constexpr std::uint8_t kRunA1 = 0xA1;
constexpr std::uint8_t kRunA0 = 0xA0;
constexpr std::uint8_t kControlStop = 0x07;
constexpr std::uint8_t kControlMarker = 0x20;

bool isThreadChangeToken(std::uint8_t second) noexcept {
  return second >= 0x01 && second <= 0x0F && (second & 1) != 0;
}
bool isJumpToken(std::uint8_t second) noexcept {
  return second >= 0x02 && second <= 0x0E && (second & 1) == 0;
}

enum class EState { eNormal, eThreadChange, eJump, eControl, eEnd, eLongJump, eRunA1, eRunA0 };

// The state a token (0x80 and the byte after it) leads to; an unknown one is
// reported and keeps the normal state.
EState stateOfToken(std::uint8_t second) {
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
      traceLine(TCSI::eTraceWarning, "Unknown Token in EXP-Stream");
      return EState::eNormal;
  }
}

// A long jump's part from a pair: both bytes signed.
std::int32_t longStep(const internal::SPair& pair) noexcept {
  return 256 * static_cast<std::int8_t>(pair.first) + static_cast<std::int8_t>(pair.second);
}

}  // namespace

CDesign::CDesign(oxf::OMThread* recalculationThread)
    : designId_(gNextDesignId.fetch_add(1, std::memory_order_relaxed)),
      recalculationThread_(recalculationThread) {
  recalculationParameters_.suppressed = 1;
}

CDesign::~CDesign() { clear(); }

void CDesign::deleteLayers(CStopLayer*& first) noexcept {
  while (first != nullptr) {
    CStopLayer* const layer = first;
    first = layer->getNext();
    delete layer;
  }
}

void CDesign::clear() {
  deleteLayers(firstLayer_);
  deleteLayers(sourceLayers_);
  resetExtents();
}

void CDesign::resetExtents() noexcept {
  stitchExtent_ = UEPI::CDesignRect();
  entryExtent_ = UEPI::CDesignRect();
}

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
      cache = own;
      any = true;
    }
  }
  return cache;
}

UEPI::TStitchIteratorAccess CDesign::getStitchIterator() {
  return UEPI::TStitchIteratorAccess(new CStitchIterator(firstLayer_));
}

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

CDesign* CDesign::startNextDesign() {
  auto* const design = new (std::nothrow) CDesign(recalculationThread_);
  if (design == nullptr) return nullptr;
  design->owner_ = owner_;
  design->next_ = next_;
  next_ = design;
  return design;
}

// ---- reading ----

SERI::IInputStreamer& CDesign::read(SERI::IInputStreamer& streamer) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  for (CDesign* design = this; design != nullptr;) design = design->decode(streamer, x, y);
  return streamer;
}

SERI::IOutputStreamer& CDesign::write(SERI::IOutputStreamer& streamer) {
  TCSI::assertThat(false, kSource);
  return streamer;
}

CDesign* CDesign::decode(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) {
  clear();
  internal::CStreamDecoder decoder(stream, x, y);
  const auto finish = [&]() -> CDesign* {
    resetExtents();
    decoder.storePosition(x, y);
    return nullptr;
  };
  if (!decoder.startFirstLayer(*this, UEPI::eStitchKindStitch)) return finish();

  internal::SPair pair;
  bool have = decoder.readPair(pair);
  if (have && pair.first == kEscape && isJumpToken(pair.second)) {
    decoder.getLastEntry()->kind = UEPI::eStitchKindJump;
  }
  EState state = EState::eNormal;
  while (state != EState::eEnd && have) {
    bool readNext = true;
    switch (state) {
      case EState::eNormal:
        if (pair.first != kEscape) {
          if (!decoder.stepAndAppend(pair, UEPI::eStitchKindStitch)) return finish();
        } else {
          state = stateOfToken(pair.second);
        }
        break;
      case EState::eThreadChange:
        if (!decoder.step(pair) || !decoder.startFollowingLayer()) return finish();
        state = EState::eNormal;
        break;
      case EState::eJump:
        if (!decoder.stepAndAppend(pair, UEPI::eStitchKindJump)) return finish();
        state = EState::eNormal;
        break;
      case EState::eControl:
        if (pair.first == kControlStop) {
          if (decoder.currentLayerHoldsOneEntry()) {
            if (decoder.dropLayerAfterThreadChange()) {
              resetExtents();
              decoder.storePosition(x, y);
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
        const std::int32_t dx = longStep(pair);
        internal::SPair second;
        if (!decoder.readPair(second)) return finish();
        if (!decoder.stepAndAppend(dx, longStep(second), UEPI::eStitchKindJump)) return finish();
        state = EState::eNormal;
        break;
      }
      case EState::eRunA1:
      case EState::eRunA0:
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
    if (readNext) have = decoder.readPair(pair);
  }
  return finish();
}

// ---- colours ----

void CDesign::setupThreadDataFromINFData(const BTI::CByteArray& data) {
  internal::readColourRecords(data, [this](std::int32_t index, const internal::SColourRecord& record) {
    if (record.chartName.empty() || record.chartName.size() > kMaximumChartName) return;
    CStopLayer* layer = nullptr;
    std::int32_t at = 0;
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
    if (!record.threadName.empty() && record.threadName.size() <= kMaximumThreadName) {
      layer->setThreadName(record.threadName);
    }
  });
}

}  // namespace UEPExp
