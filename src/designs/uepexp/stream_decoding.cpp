/*
 * Supplies design decoders with bytes and builds the layers and entries they decode. Reads are
 * served from a window of bytes the stream shows in memory; the stream itself learns of the
 * progress only when the window is given back. That must happen before the stream is read, peeked
 * or refused, or its position would lag behind the decoder's. New entries go to the current layer,
 * and the previous one is kept so that a thread change can be undone.
 */
#include "designs/uepexp/stream_decoding.h"

#include <new>
#include <string>

#include "designs/uepexp/uepexp_trace.h"
#include "serialization/seri/streamer.h"
#include "system/tcsi/trace_source.h"

namespace UEPExp::internal {

bool CStreamDecoder::readBytesFromStream(std::uint8_t* into, std::int32_t count) {
  // Unread bytes of the old window are not lost: the stream is moved past the used ones only, and
  // the peek starts at the rest.
  giveBackHeld();
  if (!stream_.isGood()) return false;
  const std::uint8_t* shown = nullptr;
  const std::int32_t held = stream_.peekHeld(shown);
  if (held >= count) {
    heldStart_ = shown;
    // The whole window is kept, not just this record, so that following reads are plain copies in
    // readBytes.
    heldEnd_ = shown + held;
    std::memcpy(into, shown, static_cast<std::size_t>(count));
    held_ = shown + count;
    return true;
  }
  // Fewer shown than asked for (the stream's end, or the end of what it
  // holds now): the stream's own read says which, as it would without them.
  const std::int32_t read = stream_.readBytes(into, count);
  if (read == count) return true;
  // Reading nothing at all means the data ended between records, which is not an end inside one.
  endedInside_ = read > 0;
  return false;
}

void CStreamDecoder::giveBackHeld() noexcept {
  if (held_ != heldStart_) stream_.skipHeld(static_cast<std::int32_t>(held_ - heldStart_));
  // With all three pointers equal, a second call does nothing, so the destructor may follow any
  // earlier call.
  heldStart_ = held_ = heldEnd_ = nullptr;
}

void CStreamDecoder::refuse(const std::string& why) {
  giveBackHeld();
  stream_.refuseInput(why);
}

bool CStreamDecoder::isOutOfMemory(const std::string& why) noexcept { return why.rfind(kNotEnoughMemory, 0) == 0; }

void CStreamDecoder::refuseForMemory() {
  giveBackHeld();
  // A stream already refused keeps its first reason.
  if (!stream_.isGood()) return;
  refuse(std::string(kNotEnoughMemory) +
         (entries_.wasOutOfRoom() ? " The designs may hold " + std::to_string(CStitchCoord::kReadRoom) +
                                        " stitches in all, and this one does not fit beside them."
                                  : " The machine's memory is low."));
}

bool CStreamDecoder::startFirstLayer(CDesign& design, std::uint8_t kind) {
  auto* const layer = new (std::nothrow) CStopLayer();
  if (layer == nullptr) {
    refuseForMemory();
    return false;
  }
  layer->setRed(kFirstRed);
  layer->setGreen(kFirstGreen);
  layer->setBlue(kFirstBlue);
  design.appendLayer(layer);
  current_ = layer;
  last_ = newEntry(kind);
  if (last_ == nullptr) return false;
  layer->setFirstEntry(last_);
  return true;
}

bool CStreamDecoder::startFollowingLayer() {
  // The entry comes first, so a refusal leaves the layer list untouched. Until a layer holds it,
  // it must be deleted here.
  CStitchCoord* const entry = newEntry(UEPI::eStitchKindJump);
  if (entry == nullptr) return false;
  auto* const layer = new (std::nothrow) CStopLayer();
  if (layer == nullptr) {
    delete entry;
    refuseForMemory();
    return false;
  }
  // The first colour 255, 30, 150 is followed by 60, 120, 230: red is 315 modulo 255. The sum is
  // formed as int, so it does not overflow the byte.
  layer->setRed(static_cast<std::uint8_t>((current_->getRed() + kRedStep) % 255));
  layer->setGreen(static_cast<std::uint8_t>((current_->getGreen() + kGreenStep) % 255));
  layer->setBlue(static_cast<std::uint8_t>((current_->getBlue() + kBlueStep) % 255));
  layer->setFirstEntry(entry);
  layer->setNext(current_->getNext());
  current_->setNext(layer);
  previous_ = current_;
  current_ = layer;
  last_ = entry;
  return true;
}

bool CStreamDecoder::stepBack(std::int32_t dx, std::int32_t dy) {
  traceLine(TCSI::eTraceWarning, "CDesign::decode: position (" + std::to_string(x_) + ", " +
                                     std::to_string(y_) + ") out of range, decoding ends");
  // The position handed on stays the last one in range.
  x_ -= dx;
  y_ -= dy;
  return false;
}

bool CStreamDecoder::currentLayerHoldsOneEntry() const noexcept {
  return current_ != nullptr && current_->getFirstEntry() != nullptr &&
         current_->getFirstEntry()->next == nullptr;
}

bool CStreamDecoder::dropLayerAfterThreadChange() noexcept {
  if (previous_ == nullptr) return false;
  previous_->setNext(nullptr);
  delete current_;
  current_ = previous_;
  // Only one layer back is remembered, so a second call without a new layer in between answers
  // false.
  previous_ = nullptr;
  last_ = nullptr;
  return true;
}

}  // namespace UEPExp::internal
