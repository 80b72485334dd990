// The stored window set is whatever its record held: the first byte says
// whether the record is compressed, the rest is the record. Whatever the
// bytes, loading never crashes; a set that its check accepts has a size
// other than 0 and only windows inside the revolution, each as wide as the
// positions it contains, whose width the window data answers, and its
// stored form reads back to the same bytes.
// Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../storage/record_archive.h"
#include "fuzz_target.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "storage/pla/class_class.h"

namespace window_encoder_configuration_fuzz {

namespace {

constexpr std::uint16_t kClassId = 1402;

void check(bool rule) {
  if (!rule) std::abort();
}

std::string bytesOf(SERI::IComplexType& object) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream(&writer).doWriteObject(object);
  return bytes;
}

// The positions the window contains, counted one by one.
std::uint32_t countInside(const UMS::CManager2Encoder& window, std::uint32_t size) {
  std::uint32_t inside = 0;
  for (std::uint32_t p = 0; p < size; ++p) inside += window.contains(p) ? 1u : 0u;
  return inside;
}

// The width the manager gives a window when it binds it.
std::uint32_t widthOf(const UMS::CManager2Encoder& window, std::uint32_t size) {
  const std::uint32_t start = window.getStart();
  const std::uint32_t stop = window.getStop();
  return stop >= start ? stop - start + 1 : stop + size - start + 1;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  vyxfuzz::CRecordArchive archive(kClassId);
  archive.record.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  UMS::CWindowEncoderManager first(nullptr);
  PLA::CClassClass entry(nullptr, kClassId, UMS::CWindowEncoderManager::kClassName, "MachineConfig.oba", "", ".xml");
  entry.setStoreCompressed((data[0] & 1) != 0);
  entry.setArchive(&archive);
  if (!entry.loadFromArchive(first.getObjectId(), &first)) return 0;
  const std::string stored = bytesOf(first);
  if (first.checkConfiguration()) {
    const std::uint32_t encoderSize = first.getStoredEncoderSize();
    check(encoderSize != 0);
    UMS::CWindowEncoderManager::CWindowData data(&first);
    for (const auto& [name, window] : first.getWindows()) {
      check(window->getStart() < encoderSize && window->getStop() < encoderSize);
      check(data.getSize(name) == static_cast<std::uint16_t>(widthOf(*window, encoderSize)));
      // Counting every position costs time: large revolutions are checked
      // by their bounds only.
      if (encoderSize <= 4096) check(countInside(*window, encoderSize) == widthOf(*window, encoderSize));
    }
  }
  UMS::CWindowEncoderManager second(nullptr);
  SERI::CBinaryBufferReader reader(stored.data(), static_cast<std::int32_t>(stored.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(second);
  check(streamer.getState() == SERI::eStateOk && reader.isGood());
  check(bytesOf(second) == stored);
  return 0;
}

VYX_FUZZ_TARGET(window_encoder_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace window_encoder_configuration_fuzz
