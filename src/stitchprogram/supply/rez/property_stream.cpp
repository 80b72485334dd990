/*
 * Carries one parameter layer as raw bytes between the packer, the stored form and memory. Filling
 * from the packer and writing to a streamer go one way, reading and applying to the packer go the
 * other. The buffer is the real content; the length member is brought in line with it just when
 * the stream is read or written. Taking out a setting is the one operation that decodes the bytes,
 * and it encodes them again afterwards.
 */
#include "stitchprogram/supply/rez/property_stream.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/layer_streamer.h"

namespace REZ {

SERI::IInputStreamer& CPropertyStream::refuse(SERI::IInputStreamer& streamer,
                                              const std::string& why) {
  buffer.clear();
  length = 0;
  streamer.refuseInput("CPropertyStream::read()  " + why);
  return streamer;
}

SERI::IInputStreamer& CPropertyStream::read(SERI::IInputStreamer& streamer) {
  buffer.clear();
  length = 0;
  std::uint32_t stored = 0;
  streamer.readULong(stored);
  // When even the count cannot be read, the streamer's own error stands and no report is added.
  if (!SERI::canContinue(streamer)) return streamer;
  if (stored == 0 || stored == std::numeric_limits<std::uint32_t>::max()) {
    return refuse(streamer, "invalid stored length " + std::to_string(stored));
  }
  std::array<char, kChunkSize> chunk{};
  while (buffer.size() < stored && SERI::canContinue(streamer)) {
    // A stored length of 1300 is fetched as 512, 512 and 276 bytes, so nothing after the block is
    // consumed.
    const std::size_t wanted = std::min<std::size_t>(chunk.size(), stored - buffer.size());
    const std::int32_t got = streamer.readBytes(chunk.data(), static_cast<std::int32_t>(wanted));
    // A short read is fine, as the next round asks for the rest; a read without any bytes must end
    // the loop or it would never finish.
    if (got <= 0) break;
    buffer.append(chunk.data(), static_cast<std::size_t>(got));
  }
  if (buffer.size() != stored) {
    return refuse(streamer, "the input ends after " + std::to_string(buffer.size()) + " of " +
                                std::to_string(stored) + " bytes");
  }
  length = stored;
  return streamer;
}

SERI::IOutputStreamer& CPropertyStream::write(SERI::IOutputStreamer& streamer) {
  // Taken from the buffer on each write, because setBuffer, fillFromPacker and removeSetting
  // change the bytes without touching the length.
  length = static_cast<std::uint32_t>(buffer.size());
  if (!streamer.isGood()) return streamer;
  streamer.writeULong(length);
  if (!streamer.isGood()) return streamer;
  streamer.writeBytes(buffer.data(), static_cast<std::int32_t>(buffer.size()));
  return streamer;
}

void CPropertyStream::describe(SERI::ISerContext&) {}

void CPropertyStream::fillFromPacker(IElementTreePacker& packer, std::int32_t layer) {
  buffer.clear();
  packer.writePropertyLayer(layer, buffer);
}

bool CPropertyStream::applyToPacker(IElementTreePacker& packer, std::int32_t layer) const {
  return packer.readPropertyLayer(layer, buffer);
}

bool CPropertyStream::removeSetting(std::int32_t parameterId) {
  // The streamer is made with the parameter id, so the setting is dropped in the pass through this
  // object: decode the buffer into it, then encode it back.
  CCombinationLayerStreamer sets(parameterId);
  {
    SERI::CBinaryBufferReader reader(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    SERI::CByteStream2Obj in(&reader);
    in.readCollection(sets);
    if (!SERI::canContinue(in)) return false;
  }
  // The reader works directly on the buffer's bytes, so its block has to end before they are
  // cleared. From here on the old content is gone, even if the rewrite fails.
  buffer.clear();
  SERI::CBinaryBufferWriter writer(buffer);
  SERI::CObj2ByteStream out(&writer);
  out.writeCollection(sets);
  // Flushed before the state is asked, so that an error in the last bytes still shows in the
  // result.
  out.flush();
  return out.getState() == SERI::eStateOk;
}

}  // namespace REZ
