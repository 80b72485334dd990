// What the decoders of design files share: the position they keep, the
// current and previous stop layer, and the creation of layers and entries.
//
// Positions are summed in 64 bits and kept within the range that a stitch
// entry's float holds exactly (±8,388,607): a step beyond it ends decoding
// with a warning, the design keeping what was decoded. A refused entry or
// layer also ends decoding, and refuses the stream: a design that does not
// fit into the room of the stitch pool's readers (or finds memory low) is
// not read at all, rather than read in part. The reason then starts with
// `kNotEnoughMemory`.
//
// A file that ends where its format says it cannot (inside a record, a
// pair or a token, or, for a format that needs one, before its end mark) is
// a damaged design: the decoder refuses the stream with the reason (the
// streamer's bad-format state and failure text), so that every reader of
// the design tells its caller that the design did not read, and the design
// keeps what was decoded for a look at it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "designs/uepexp/design.h"
#include "designs/uepexp/stitch_coord.h"
#include "designs/uepexp/stop_layer.h"

namespace SERI {
class IInputStreamer;
}

namespace UEPExp::internal {

// Two bytes of the expanded format, as read.
struct SPair {
  std::uint8_t first = 0;
  std::uint8_t second = 0;
};

class CStreamDecoder {
 public:
  // The first layer of a decoded design, and how each further one derives
  // its colour from the one before it (modulo 255).
  static constexpr std::uint8_t kFirstRed = 255;
  static constexpr std::uint8_t kFirstGreen = 30;
  static constexpr std::uint8_t kFirstBlue = 150;
  static constexpr std::int32_t kRedStep = 60;
  static constexpr std::int32_t kGreenStep = 90;
  static constexpr std::int32_t kBlueStep = 80;
  static constexpr std::int64_t kPositionLimit = 8388607;
  static constexpr const char* kNotEnoughMemory = "Not enough Memory!";

  CStreamDecoder(SERI::IInputStreamer& stream, std::int32_t x, std::int32_t y) noexcept
      : stream_(stream), x_(x), y_(y) {}
  // The stream stands behind the last byte read.
  ~CStreamDecoder() { giveBackHeld(); }
  CStreamDecoder(const CStreamDecoder&) = delete;
  CStreamDecoder& operator=(const CStreamDecoder&) = delete;

  // Exactly that many bytes, while the stream is good; false otherwise.
  // Taken from the bytes the stream holds in memory where it shows them (a
  // record a copy, no call), the stream told how far they went before it
  // is asked or refused anything.
  bool readBytes(std::uint8_t* into, std::int32_t count) {
    if (heldEnd_ - held_ < count) return readBytesFromStream(into, count);
    std::memcpy(into, held_, static_cast<std::size_t>(count));
    held_ += count;
    return true;
  }
  // Whether the read that failed last got some of its bytes: the file then
  // ends inside a record or pair.
  bool endedInside() const noexcept { return endedInside_; }
  // Refuses the stream as a damaged design, for the reason given.
  void refuse(const std::string& why);
  // Whether the failure text of a refused stream tells that the design did
  // not fit.
  static bool isOutOfMemory(const std::string& why) noexcept;
  bool readPair(SPair& pair) {
    std::uint8_t bytes[2];
    if (!readBytes(bytes, 2)) return false;
    pair.first = bytes[0];
    pair.second = bytes[1];
    return true;
  }

  // The design's first layer (which it must not have yet) with its first
  // entry of the kind at the position.
  bool startFirstLayer(CDesign& design, std::uint8_t kind);
  // A jump entry at the position as the first entry of a new layer, linked
  // after the current one, whose colour derives from it; the current layer
  // becomes the previous one.
  bool startFollowingLayer();
  // Moves by the pair's signed bytes, or by the steps.
  bool step(const SPair& pair) {
    return step(static_cast<std::int8_t>(pair.first), static_cast<std::int8_t>(pair.second));
  }
  bool step(std::int32_t dx, std::int32_t dy) {
    x_ += dx;
    y_ += dy;
    if (x_ <= kPositionLimit && x_ >= -kPositionLimit && y_ <= kPositionLimit && y_ >= -kPositionLimit) return true;
    return stepBack(dx, dy);
  }
  // An entry of the kind at the position, after the current layer's last.
  bool append(std::uint8_t kind) {
    CStitchCoord* const entry = newEntry(kind);
    if (entry == nullptr) return false;
    if (last_ != nullptr) {
      last_->next = entry;
    } else {
      current_->setFirstEntry(entry);
    }
    last_ = entry;
    return true;
  }
  bool stepAndAppend(const SPair& pair, std::uint8_t kind) { return step(pair) && append(kind); }
  bool stepAndAppend(std::int32_t dx, std::int32_t dy, std::uint8_t kind) {
    return step(dx, dy) && append(kind);
  }

  bool currentLayerHoldsOneEntry() const noexcept;
  // When there is a previous layer: deletes the current layer (with its
  // entries), ends the previous layer's list and answers true.
  bool dropLayerAfterThreadChange() noexcept;
  CStitchCoord* getLastEntry() const noexcept { return last_; }
  void storePosition(std::int32_t& x, std::int32_t& y) const noexcept {
    x = static_cast<std::int32_t>(x_);
    y = static_cast<std::int32_t>(y_);
  }

 private:
  bool readBytesFromStream(std::uint8_t* into, std::int32_t count);
  // Moves the stream past the shown bytes read so far, and forgets them.
  void giveBackHeld() noexcept;
  // An entry of the kind at the position; a refusal refuses the stream.
  CStitchCoord* newEntry(std::uint8_t kind) {
    CStitchCoord* const entry = entries_.allocate();
    if (entry == nullptr) {
      refuseForMemory();
      return nullptr;
    }
    entry->x = static_cast<float>(x_);
    entry->y = static_cast<float>(y_);
    entry->kind = kind;
    return entry;
  }
  // An entry or layer was refused: the stream is refused, once.
  void refuseForMemory();
  // Takes back the step that left the range, with its warning; false.
  bool stepBack(std::int32_t dx, std::int32_t dy);

  SERI::IInputStreamer& stream_;
  // The bytes the stream showed: from where they started, the next to read
  // and their end.
  const std::uint8_t* heldStart_ = nullptr;
  const std::uint8_t* held_ = nullptr;
  const std::uint8_t* heldEnd_ = nullptr;
  std::int64_t x_;
  std::int64_t y_;
  CStopLayer* current_ = nullptr;
  CStopLayer* previous_ = nullptr;
  CStitchCoord* last_ = nullptr;
  bool endedInside_ = false;
  // Where the entries come from: a design's records make them by the
  // thousand.
  CStitchCoordBatch entries_{CStitchCoord::kReadRoom};
};

}  // namespace UEPExp::internal
