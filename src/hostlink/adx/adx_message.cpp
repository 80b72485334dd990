#include "hostlink/adx/adx_message.h"

namespace ADX {

void appendUInt32(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

void patchBlockLength(std::string& bytes, std::size_t position) {
  const auto length = static_cast<std::uint32_t>(bytes.size() - position - 4);
  for (std::size_t i = 0; i < 4; ++i) bytes[position + i] = static_cast<char>((length >> (8 * i)) & 0xFFu);
}

void appendText(std::string& bytes, std::string_view text) {
  appendUInt32(bytes, static_cast<std::uint32_t>(text.size()));
  bytes.append(text);
}

void appendTag(std::string& bytes, std::string_view key, std::string_view value) {
  appendText(bytes, key);
  appendText(bytes, value);
}

void appendUInt32Tag(std::string& bytes, std::string_view key, std::uint32_t value) {
  appendText(bytes, key);
  appendUInt32(bytes, 4);
  appendUInt32(bytes, value);
}

std::uint32_t decodeUInt32(const char* bytes) noexcept {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
  return value;
}

bool CRequestFields::readLength(std::uint32_t& value) {
  char bytes[4];
  if (left() < 4 || reader_.readRaw(bytes, 4) != 4) {
    malformed_ = true;
    return false;
  }
  value = decodeUInt32(bytes);
  return true;
}

bool CRequestFields::next(std::string& key, std::uint32_t& valueLength) {
  if (malformed_ || remaining_ <= 0 || !reader_.isGood()) return false;
  std::uint32_t keyLength = 0;
  if (!readLength(keyLength)) return false;
  if (keyLength > left()) {
    malformed_ = true;
    return false;
  }
  key.assign(keyLength, '\0');
  (void)reader_.readRaw(key.data(), static_cast<std::int32_t>(keyLength));
  if (!readLength(valueLength)) return false;
  if (valueLength > left()) {
    malformed_ = true;
    return false;
  }
  remaining_ -= static_cast<std::int64_t>(keyLength) + valueLength + 8;
  return true;
}

std::string CRequestFields::readText(std::uint32_t valueLength) {
  std::string text(valueLength, '\0');
  const std::int32_t got = reader_.readRaw(text.data(), static_cast<std::int32_t>(valueLength));
  text.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
  return text;
}

std::uint32_t CRequestFields::readUInt32() {
  char bytes[4] = {};
  (void)reader_.readRaw(bytes, 4);
  return decodeUInt32(bytes);
}

void CRequestFields::skip(std::uint32_t valueLength) {
  reader_.setPosition(reader_.getPosition() + static_cast<std::int32_t>(valueLength));
}

}  // namespace ADX
