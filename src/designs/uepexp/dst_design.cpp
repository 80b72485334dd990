#include "designs/uepexp/dst_design.h"

#include <array>

#include "designs/uepexp/stream_decoding.h"
#include "serialization/seri/streamer.h"

namespace UEPExp {
namespace {

// The header is skipped in blocks of 8 bytes, as long as the stream lasts.
constexpr std::int32_t kHeaderBlocks = 64;
constexpr std::int32_t kHeaderBlock = 8;

// One movement bit of a record: the byte, the bit and the step it adds.
struct SMoveBit {
  std::uint8_t byte;
  std::uint8_t bit;
  std::int8_t dx;
  std::int8_t dy;
};
constexpr std::array<SMoveBit, 20> kMoveBits{{
    {0, 0x80, 0, 1},   {0, 0x40, 0, -1},  {0, 0x20, 0, 9},   {0, 0x10, 0, -9},  {0, 0x08, -9, 0},
    {0, 0x04, 9, 0},   {0, 0x02, -1, 0},  {0, 0x01, 1, 0},   {1, 0x80, 0, 3},   {1, 0x40, 0, -3},
    {1, 0x20, 0, 27},  {1, 0x10, 0, -27}, {1, 0x08, -27, 0}, {1, 0x04, 27, 0},  {1, 0x02, -3, 0},
    {1, 0x01, 3, 0},   {2, 0x20, 0, 81},  {2, 0x10, 0, -81}, {2, 0x08, -81, 0}, {2, 0x04, 81, 0},
}};

// The step each value of each record byte adds, made from the bits above.
struct SStep {
  std::int16_t dx;
  std::int16_t dy;
};
constexpr std::array<std::array<SStep, 256>, 3> kByteSteps = [] {
  std::array<std::array<SStep, 256>, 3> steps{};
  for (const SMoveBit& move : kMoveBits) {
    for (std::size_t value = 0; value < 256; ++value) {
      if ((value & move.bit) == 0) continue;
      steps[move.byte][value].dx = static_cast<std::int16_t>(steps[move.byte][value].dx + move.dx);
      steps[move.byte][value].dy = static_cast<std::int16_t>(steps[move.byte][value].dy + move.dy);
    }
  }
  return steps;
}();

constexpr std::uint8_t kJump = 0x80;
constexpr std::uint8_t kChange = 0x40;
constexpr std::uint8_t kEndBits = 0x30;

enum class ERecord { eStitch, eJump, eEnd, eThreadChange };

ERecord kindOf(const std::array<std::uint8_t, 3>& record) noexcept {
  const std::uint8_t control = record[2];
  if ((control & kJump) == 0) return ERecord::eStitch;
  if ((control & kChange) == 0) return ERecord::eJump;
  if (record[0] == 0 && record[1] == 0 && (control & kEndBits) == kEndBits) return ERecord::eEnd;
  return ERecord::eThreadChange;
}

}  // namespace

CDesign* CDSTDesign::decode(SERI::IInputStreamer& stream, std::int32_t& x, std::int32_t& y) {
  clear();
  internal::CStreamDecoder decoder(stream, x, y);
  std::array<std::uint8_t, kHeaderBlock> header{};
  std::int32_t blocks = 0;
  while (blocks < kHeaderBlocks && decoder.readBytes(header.data(), kHeaderBlock)) ++blocks;
  if (!decoder.startFirstLayer(*this, UEPI::eStitchKindJump)) {
    resetExtents();
    return nullptr;
  }
  // Whether the records ended as a whole file's do, with the end record;
  // a position out of range or a refused entry ends them on its own line.
  bool ended = false;
  bool stopped = false;
  std::array<std::uint8_t, 3> record{};
  while (!ended && !stopped && decoder.readBytes(record.data(), static_cast<std::int32_t>(record.size()))) {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    for (std::size_t byte = 0; byte < record.size(); ++byte) {
      const SStep& step = kByteSteps[byte][record[byte]];
      dx += step.dx;
      dy += step.dy;
    }
    if (!decoder.step(dx, dy)) {
      stopped = true;
      continue;
    }
    const ERecord kind = kindOf(record);
    if (kind == ERecord::eEnd) {
      ended = true;
      continue;
    }
    const bool made = kind == ERecord::eStitch ? decoder.append(UEPI::eStitchKindStitch)
                      : kind == ERecord::eJump ? decoder.append(UEPI::eStitchKindJump)
                                               : decoder.startFollowingLayer();
    stopped = !made;
  }
  if (blocks < kHeaderBlocks) {
    decoder.refuse("the file ends inside the 512-byte DST header");
  } else if (!ended && !stopped) {
    decoder.refuse(decoder.endedInside() ? "the file ends inside a DST record"
                                         : "the DST records end without the end record");
  }
  resetExtents();
  return nullptr;
}

}  // namespace UEPExp
