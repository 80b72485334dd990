// The typed source of every stream form and host-link message: the
// counterpart of `ITypedWriter`. Every read fills its target; a read that
// fails leaves the target as it was and the reader no longer good.
#pragma once

#include <cstdint>
#include <string>

#include "serialization/bti/byte_array.h"

namespace BTI {

class ITypedReader {
 public:
  virtual ~ITypedReader();

  // Bytes consumed since the start.
  virtual std::int32_t getPosition() const = 0;
  // Whether the reader can still deliver.
  virtual bool isGood() const = 0;
  virtual ITypedReader& readChar(char& value) = 0;
  virtual ITypedReader& readByteArray(CByteArray& value) = 0;
  virtual ITypedReader& readUShort(std::uint16_t& value) = 0;
  virtual ITypedReader& readULong(std::uint32_t& value) = 0;
  virtual ITypedReader& readString(std::string& value) = 0;
  virtual ITypedReader& readShort(std::int16_t& value) = 0;
  virtual ITypedReader& readLong(std::int32_t& value) = 0;
  virtual ITypedReader& readFloat(float& value) = 0;
  virtual ITypedReader& readDouble(double& value) = 0;
  virtual ITypedReader& readUChar(std::uint8_t& value) = 0;
  // Default: `readShort` into a 16-bit value; true when it is not 0. A failed
  // read leaves the target as it was.
  virtual ITypedReader& readBool(bool& value);
  // Raw bytes into the buffer; answers the bytes read.
  virtual std::int32_t readRaw(void* data, std::int32_t length) = 0;
  virtual std::int32_t readBytes(void* data, std::int32_t length) = 0;
  virtual void setPosition(std::int32_t position) = 0;

  // Bytes (characters for a text reader) not yet consumed, or -1 when the
  // reader cannot tell. Streamers bound the element counts they read by it,
  // so that a damaged count cannot make them allocate more than the input can
  // fill. Default: -1.
  virtual std::int32_t getRemaining() const;
  // Whether the reader met input that does not have the form it reads (a
  // number that does not scan, broken Base64, a quoted text cut after its
  // backslash). Such a reader is no longer good; streamers turn this into
  // their bad-format state. Running out of input is not a bad format.
  // Default: false.
  virtual bool hasBadFormat() const;
  // The bytes that raw reads would take next and that the reader holds in
  // memory already, so that a caller taking many small pieces (the records
  // of a design file) copies them without a call a piece: points `bytes` at
  // them and answers how many, or 0 (also when not good). Default: 0.
  virtual std::int32_t peekHeld(const std::uint8_t*& bytes);
  // Moves past `count` of the bytes `peekHeld` showed last, with no other
  // read in between, as raw reads of them would; the reader stays good.
  // Default: nothing (none were shown).
  virtual void skipHeld(std::int32_t count);
};

}  // namespace BTI
