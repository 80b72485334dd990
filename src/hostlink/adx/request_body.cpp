#include "hostlink/adx/request_body.h"

namespace ADX {

// ---- body ----

void CRequestBody::cut(std::int32_t end) {
  std::lock_guard lk(lock_);
  if (stream_ == nullptr) return;
  stream_->setPosition(end);
  stream_ = nullptr;
  cut_ = true;
}

void CRequestBody::close() {
  std::lock_guard lk(lock_);
  stream_ = nullptr;
}

bool CRequestBody::isOpen() const {
  std::lock_guard lk(lock_);
  return stream_ != nullptr;
}

bool CRequestBody::wasCut() const {
  std::lock_guard lk(lock_);
  return cut_;
}

// ---- reader ----

std::int32_t CRequestBodyReader::getPosition() const {
  std::int32_t position = 0;
  (void)body_->use([&](ITypedReader& stream) { position = stream.getPosition(); });
  return position;
}

bool CRequestBodyReader::isGood() const {
  bool good = false;
  (void)body_->use([&](ITypedReader& stream) { good = stream.isGood(); });
  return good && !failed_;
}

std::int32_t CRequestBodyReader::readRaw(void* data, std::int32_t length) {
  std::int32_t got = 0;
  (void)pass([&](ITypedReader& stream) { got = stream.readRaw(data, length); });
  return got;
}

void CRequestBodyReader::setPosition(std::int32_t position) {
  (void)body_->use([&](ITypedReader& stream) { stream.setPosition(position); });
}

std::int32_t CRequestBodyReader::getRemaining() const {
  std::int32_t remaining = 0;
  (void)body_->use([&](ITypedReader& stream) { remaining = stream.getRemaining(); });
  return remaining;
}

bool CRequestBodyReader::hasBadFormat() const {
  bool bad = false;
  (void)body_->use([&](ITypedReader& stream) { bad = stream.hasBadFormat(); });
  return bad;
}

}  // namespace ADX
