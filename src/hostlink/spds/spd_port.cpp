#include "hostlink/spds/spd_port.h"

#include <algorithm>
#include <string>

#include "hostlink/spds/spd_trace.h"
#include "system/tcsi/assertion.h"

namespace SPDS {
namespace {
constexpr const char* kSource = "spds/defaultconfig/cprotokollport";
}

CProtokollPort::CProtokollPort(std::uint8_t number, SPDI::IProtokollCB* callback,
                               SPDI::CSpdSender& sender, std::atomic<std::size_t>& untaken)
    : number_(number), callback_(callback), sender_(sender), untaken_(untaken) {
  TCSI::assertThat(callback != nullptr, kSource);
}

CProtokollPort::~CProtokollPort() {
  for (const auto& message : complete_) untaken_.fetch_sub(message->size());
}

SPDI::TWriterPtr CProtokollPort::openWriter() {
  return SPDI::TWriterPtr(new SPDI::CSpdWriter(number_, callback_, sender_));
}

SPDI::TReaderPtr CProtokollPort::takeMessage() {
  BTI::CMutexGuard guard(mutex_);
  if (complete_.empty()) return {};
  SPDI::CSpdReader* const message = complete_.front().release();
  complete_.pop_front();
  untaken_.fetch_sub(message->size());
  return SPDI::TReaderPtr(message);
}

void CProtokollPort::addFragment(bool last, std::string_view bytes) {
  {
    BTI::CMutexGuard guard(mutex_);
    if (skippingRest_) {
      skippingRest_ = !last;
      return;
    }
    const std::size_t joined = (joining_ ? joining_->size() : 0) + bytes.size();
    if (joined > kMaxMessageSize) {
      dropMessage(last, "it is larger than 4194304 bytes");
      return;
    }
    if (untaken_.load() + joined > kMaxUntakenBytes) {
      dropMessage(last, "8388608 bytes of messages wait to be taken");
      return;
    }
    if (joining_) {
      joining_->append(bytes);
    } else {
      // A message of several frames starts with room for as much as the
      // port's last such message, so that its frames are not copied again
      // each time the room runs out; large room comes from the spare
      // buffers when they keep some.
      const std::size_t room = last ? bytes.size() : std::max(lastJoined_, bytes.size());
      std::string first =
          room >= SPDI::CSpareBuffers::kSmallestKept ? SPDI::spareBuffers().take(room) : std::string();
      first.reserve(room);
      first.append(bytes);
      joining_ = std::make_unique<SPDI::CSpdReader>(std::move(first));
    }
    if (!last) return;
    if (joining_->size() != bytes.size()) {
      lastJoined_ = joining_->size();
      // A message much smaller than the room it was given keeps no more.
      if (joining_->capacity() / 2 > joining_->size()) joining_->shrinkToFit();
    }
    untaken_.fetch_add(joining_->size());
    complete_.push_back(std::move(joining_));
  }
  // Told outside the port's lock: a user that takes the message at once
  // under a lock of its own (the nested channel does) must not meet the
  // port's lock in the other order.
  callback_->onReceived();
}

void CProtokollPort::dropMessage(bool last, const char* why) {
  joining_.reset();
  skippingRest_ = !last;
  traceLine(TCSI::eTraceWarning,
            "A message on port " + std::to_string(number_) + " was dropped: " + why);
}

void CProtokollPort::notifyDisconnected() { callback_->onConnectionLost(); }

// ---------------------------------------------------------------- receiver table

void CSpdReceiver::registerPort(CProtokollPort* port) {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(port != nullptr && ports_.count(port->getNumber()) == 0, kSource);
  ports_[port->getNumber()] = port;
}

void CSpdReceiver::unregisterPort(CProtokollPort* port) {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(port != nullptr && ports_.count(port->getNumber()) == 1, kSource);
  ports_.erase(port->getNumber());
}

// ---------------------------------------------------------------- registry

CSpdContext::~CSpdContext() = default;

bool CSpdContext::serves(std::uint8_t number) const noexcept {
  for (const auto& [lowest, highest] : ranges_) {
    if (number >= lowest && number <= highest) return true;
  }
  return false;
}

SPDI::IProtokollPort* CSpdContext::openPort(std::uint8_t number, SPDI::IProtokollCB* callback) {
  TCSI::assertThat(callback != nullptr && receiver_ != nullptr && sender_ != nullptr, kSource);
  if (!serves(number)) return nullptr;
  BTI::CMutexGuard guard(receiver_->getLock());
  auto& slot = open_[number];
  if (slot) return nullptr;
  slot = std::make_unique<CProtokollPort>(number, callback, *sender_, untaken_);
  receiver_->registerPort(slot.get());
  return slot.get();
}

std::unique_ptr<CProtokollPort> CSpdContext::closePort(SPDI::IProtokollPort* port) {
  if (port == nullptr || receiver_ == nullptr) return {};
  BTI::CMutexGuard guard(receiver_->getLock());
  const auto it = open_.find(port->getNumber());
  if (it == open_.end() || it->second.get() != port) return {};
  std::unique_ptr<CProtokollPort> closed = std::move(it->second);
  open_.erase(it);
  receiver_->unregisterPort(closed.get());
  return closed;
}

std::vector<std::unique_ptr<CProtokollPort>> CSpdContext::closeAll() {
  if (receiver_ == nullptr) return {};
  BTI::CMutexGuard guard(receiver_->getLock());
  std::vector<std::unique_ptr<CProtokollPort>> closed;
  for (auto& [number, port] : open_) {
    receiver_->unregisterPort(port.get());
    closed.push_back(std::move(port));
  }
  open_.clear();
  return closed;
}

std::vector<std::uint8_t> CSpdContext::getOpenNumbers() {
  std::vector<std::uint8_t> numbers;
  if (receiver_ == nullptr) return numbers;
  BTI::CMutexGuard guard(receiver_->getLock());
  for (const auto& [number, port] : open_) numbers.push_back(number);
  return numbers;
}

}  // namespace SPDS
