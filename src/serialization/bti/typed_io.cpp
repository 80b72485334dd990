/*
 * Supplies the default behaviour of the typed reader and writer interfaces: bools and C strings
 * are built on the virtual calls that concrete classes implement, and the optional queries give
 * neutral answers.
 */
#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"

namespace BTI {

ITypedWriter::~ITypedWriter() = default;

ITypedWriter& ITypedWriter::writeCString(const char* text) {
  return writeString(text != nullptr ? std::string(text) : std::string());
}

ITypedWriter& ITypedWriter::writeBool(bool value) {
  return writeShort(static_cast<std::int16_t>(value ? 1 : 0));
}

ITypedReader::~ITypedReader() = default;

ITypedReader& ITypedReader::readBool(bool& value) {
  // Starts from the target's value, so a failed readShort that leaves raw alone yields the same
  // bool again.
  std::int16_t raw = value ? 1 : 0;
  readShort(raw);
  value = raw != 0;
  return *this;
}

std::int32_t ITypedReader::getRemaining() const { return -1; }

bool ITypedReader::hasBadFormat() const { return false; }

std::int32_t ITypedReader::peekHeld(const std::uint8_t*& /*bytes*/) { return 0; }

void ITypedReader::skipHeld(std::int32_t /*count*/) {}

}  // namespace BTI
