// The bytes of a request that follow its fields, for a command that reads
// them after `execute`: on the storage layer's thread (an uploaded file) or
// on the embroidery side's (a design to stitch out).
//
// The service reads its next request from the same stream. Every read, and
// the end of the request, take the body's one lock; once the body is closed
// (the service's time-out moved the stream to the request's end, or the
// command ended) no read reaches the stream any more. A time-out that meets
// a read waits for that read's piece and cuts the rest.
//
// A body reads as its stream does while it is open, and gives nothing once
// it is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "serialization/bti/typed_reader.h"

namespace ADX {

class CRequestBody final {
 public:
  // The stream must outlive the body's open time.
  explicit CRequestBody(BTI::ITypedReader& stream) : stream_(&stream) {}
  CRequestBody(const CRequestBody&) = delete;
  CRequestBody& operator=(const CRequestBody&) = delete;

  // Moves the stream to `end` (the request's end) and closes the body,
  // which counts as cut; nothing when it is closed already.
  void cut(std::int32_t end);
  // Closes the body where the stream stands.
  void close();
  bool isOpen() const;
  // Whether a cut closed the body.
  bool wasCut() const;

  // Runs `read` with the stream under the lock; false, without running it,
  // when the body is closed.
  template <class FRead>
  bool use(FRead&& read) const {
    std::lock_guard lk(lock_);
    if (stream_ == nullptr) return false;
    read(*stream_);
    return true;
  }

 private:
  mutable std::mutex lock_;
  BTI::ITypedReader* stream_;
  bool cut_ = false;
};

// A typed reader over a request body, for one streamer to own: the
// stream's reads, positions and states while the body is open; reads of a
// closed body fail and leave the reader not good.
class CRequestBodyReader final : public BTI::ITypedReader {
 public:
  explicit CRequestBodyReader(std::shared_ptr<CRequestBody> body) : body_(std::move(body)) {}

  std::int32_t getPosition() const override;
  bool isGood() const override;
  ITypedReader& readChar(char& value) override { return pass([&](ITypedReader& r) { r.readChar(value); }); }
  ITypedReader& readByteArray(BTI::CByteArray& value) override {
    return pass([&](ITypedReader& r) { r.readByteArray(value); });
  }
  ITypedReader& readUShort(std::uint16_t& value) override {
    return pass([&](ITypedReader& r) { r.readUShort(value); });
  }
  ITypedReader& readULong(std::uint32_t& value) override { return pass([&](ITypedReader& r) { r.readULong(value); }); }
  ITypedReader& readString(std::string& value) override { return pass([&](ITypedReader& r) { r.readString(value); }); }
  ITypedReader& readShort(std::int16_t& value) override { return pass([&](ITypedReader& r) { r.readShort(value); }); }
  ITypedReader& readLong(std::int32_t& value) override { return pass([&](ITypedReader& r) { r.readLong(value); }); }
  ITypedReader& readFloat(float& value) override { return pass([&](ITypedReader& r) { r.readFloat(value); }); }
  ITypedReader& readDouble(double& value) override { return pass([&](ITypedReader& r) { r.readDouble(value); }); }
  ITypedReader& readUChar(std::uint8_t& value) override { return pass([&](ITypedReader& r) { r.readUChar(value); }); }
  ITypedReader& readBool(bool& value) override { return pass([&](ITypedReader& r) { r.readBool(value); }); }
  std::int32_t readRaw(void* data, std::int32_t length) override;
  std::int32_t readBytes(void* data, std::int32_t length) override { return readRaw(data, length); }
  // Moves within the request while the body is open.
  void setPosition(std::int32_t position) override;
  std::int32_t getRemaining() const override;
  bool hasBadFormat() const override;

 private:
  // A typed read of the stream while the body is open; one of a closed
  // body fails.
  template <class FRead>
  ITypedReader& pass(FRead&& read) {
    if (!body_->use(read)) failed_ = true;
    return *this;
  }

  std::shared_ptr<CRequestBody> body_;
  bool failed_ = false;
};

}  // namespace ADX
