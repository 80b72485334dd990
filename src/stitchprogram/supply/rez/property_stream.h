// `CPropertyStream`: one parameter layer of a stitch program held as an
// opaque block of bytes, so that the combination suppliers can keep a
// pattern's personal settings in memory or store them with the persistence
// manager (class "PropertyStream", one object per pattern id), give them back
// to a loaded pattern, and take one setting out of every stored block.
//
// The block is the layer as the element tree packer writes it (its
// "Properties" buffer); the stream never looks into it except to take a
// setting out. Stored form: the byte count (unsigned 32 bits), then that many
// raw bytes, read back in chunks of at most 512 bytes and never beyond the
// count, so a stream inside a longer input leaves what follows it alone.
//
// Stored input is not trusted: a count of 0 (what an empty stream writes) or
// of all ones is no valid stream, and a count that the input cannot fill is a
// damaged one. Reading either leaves the buffer empty and fails the read with
// a bad-format report; the system goes on.
//
// One thread at a time; the stream owns its bytes and nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "serialization/seri/complex_type.h"

namespace REZ {

class IElementTreePacker;

class CPropertyStream final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "PropertyStream";
  // Each read of the stored bytes asks for at most this many.
  static constexpr std::int32_t kChunkSize = 512;

  CPropertyStream() = default;
  explicit CPropertyStream(std::uint16_t objectId) : objectId(objectId) {}

  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return kClassName; }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  // The stream writes itself: no attributes.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId; }
  void setObjectId(std::uint16_t id) override { objectId = id; }

  // The buffer becomes the packer's combination's layer (empty when the
  // packer holds no combination or the layer is none).
  void fillFromPacker(IElementTreePacker& packer, std::int32_t layer);
  // The packer's combination takes the layer from the buffer; the packer's
  // answer.
  bool applyToPacker(IElementTreePacker& packer, std::int32_t layer) const;
  // Takes the parameter out of every set the buffer holds. False when the
  // buffer cannot be read (it stays as it was) or the rewrite failed.
  bool removeSetting(std::int32_t parameterId);

  const std::string& getBuffer() const noexcept { return buffer; }
  void setBuffer(std::string bytes) { buffer = std::move(bytes); }
  // The byte count last written or read.
  std::uint32_t getLength() const noexcept { return length; }

 private:
  // Empties the buffer and fails the read.
  SERI::IInputStreamer& refuse(SERI::IInputStreamer& streamer, const std::string& why);

  std::uint16_t objectId = 0;
  std::uint32_t length = 0;
  std::string buffer;
};

}  // namespace REZ
