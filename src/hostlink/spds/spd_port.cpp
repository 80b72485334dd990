#include "hostlink/spds/spd_port.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "hostlink/spds/spd_trace.h"
#include "system/tcsi/assertion.h"

namespace SPDS {
namespace {
constexpr const char* kSpdPortSource = "spds/defaultconfig/cprotokollport";

std::uint64_t nextSerial() noexcept {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}
}  // namespace

CProtokollPort::CProtokollPort(std::uint8_t number, SPDI::IProtokollCB* callback,
                               SPDI::CSpdSender& sender, CUntaken& untaken)
    : number_(number), serial_(nextSerial()), callback_(callback), sender_(sender), untaken_(untaken) {
  TCSI::assertThat(callback != nullptr, kSpdPortSource);
}

CProtokollPort::~CProtokollPort() {
  // The context's receiver is not told: the port goes with its link.
  for (const auto& message : complete_) {
    untaken_.bytes.fetch_sub(message->size());
    untaken_.messages.fetch_sub(1);
  }
  SPDI::spareBuffers().give(std::move(joining_));
}

SPDI::TWriterPtr CProtokollPort::openWriter() {
  return SPDI::TWriterPtr(new SPDI::CSpdWriter(number_, callback_, sender_));
}

SPDI::TReaderPtr CProtokollPort::takeMessage() {
  BTI::CMutexGuard guard(mutex_);
  if (complete_.empty()) return {};
  SPDI::CSpdReader* const message = complete_.front().release();
  complete_.pop_front();
  untaken_.bytes.fetch_sub(message->size());
  untaken_.taken();
  return SPDI::TReaderPtr(message);
}

bool CProtokollPort::lendRoom(bool last, std::size_t length, std::string& to, std::size_t& at) {
  // The message being joined is the receiver's alone: no lock of the port.
  if (skippingRest_) {
    skippingRest_ = !last;
    if (last) callback_->onMessageDropped();
    return false;
  }
  const std::size_t joined = joined_ + length;
  if (joined > kMaxMessageSize) {
    dropMessage(last, "it is larger than 4194304 bytes");
    return false;
  }
  if (untaken_.bytes.load() + joined > kMaxUntakenBytes) {
    dropMessage(last, "8388608 bytes of messages wait to be taken");
    return false;
  }
  if (joining_.empty()) {
    // A message of several frames starts with room for as much as the
    // port's last such message, so that it does not move each time the
    // room runs out; large room comes from the spare buffers when they keep
    // some, with the bytes they held, which the payloads write over.
    const std::size_t room = last ? length : std::max(lastJoined_, length);
    if (room >= SPDI::CSpareBuffers::kSmallestKept) joining_ = SPDI::spareBuffers().takeWithBytes(room);
    joining_.reserve(room);
  }
  if (joining_.size() < joined) {
    // A string fills what it grows by: grown by doubling (within its room
    // while that lasts), not by each payload, it fills about as much as the
    // message needs, and a room that held as much before nothing at all.
    joining_.resize(std::max(joined, std::min(2 * joining_.size(), joining_.capacity())));
  }
  at = joined_;
  joined_ = joined;
  to = std::move(joining_);
  joining_.clear();
  return true;
}

void CProtokollPort::takeBack(bool last, std::size_t length, std::string&& joined) {
  if (!last) {
    joining_ = std::move(joined);
    return;
  }
  // The room beyond the message goes; its bytes were never the message's.
  joined.resize(std::exchange(joined_, 0));
  if (joined.size() != length) {
    lastJoined_ = joined.size();
    // A message much smaller than the room it was given keeps no more.
    if (joined.capacity() / 2 > joined.size()) {
      std::string fitted(joined);
      SPDI::spareBuffers().give(std::move(joined));
      joined = std::move(fitted);
    }
  }
  untaken_.bytes.fetch_add(joined.size());
  untaken_.messages.fetch_add(1);
  {
    BTI::CMutexGuard guard(mutex_);
    complete_.push_back(std::make_unique<SPDI::CSpdReader>(std::move(joined)));
  }
  // Told outside the port's lock: a user that takes the message at once
  // under a lock of its own (the nested channel does) must not meet the
  // port's lock in the other order.
  callback_->onReceived();
}

void CProtokollPort::giveBack(std::size_t length, std::string&& joined) {
  joined_ -= length;
  joining_ = std::move(joined);
}

void CProtokollPort::addFragment(bool last, std::string_view bytes) {
  std::string joined;
  std::size_t at = 0;
  if (!lendRoom(last, bytes.size(), joined, at)) return;
  std::memcpy(joined.data() + at, bytes.data(), bytes.size());
  takeBack(last, bytes.size(), std::move(joined));
}

void CProtokollPort::dropMessage(bool last, const char* why) {
  SPDI::spareBuffers().give(std::move(joining_));
  joining_.clear();
  joined_ = 0;
  skippingRest_ = !last;
  traceLine(TCSI::eTraceWarning,
            "A message on port " + std::to_string(number_) + " was dropped: " + why);
  if (last) callback_->onMessageDropped();
}

void CProtokollPort::notifyDisconnected() {
  // The rest of a dropped message never comes: the next host's first
  // message is its own.
  skippingRest_ = false;
  callback_->onConnectionLost();
}

// ---------------------------------------------------------------- receiver table

void CSpdReceiver::registerPort(CProtokollPort* port) {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(port != nullptr && ports_.count(port->getNumber()) == 0, kSpdPortSource);
  ports_[port->getNumber()] = port;
}

void CSpdReceiver::unregisterPort(CProtokollPort* port) {
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(port != nullptr && ports_.count(port->getNumber()) == 1, kSpdPortSource);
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
  TCSI::assertThat(callback != nullptr && receiver_ != nullptr && sender_ != nullptr, kSpdPortSource);
  if (!serves(number)) return nullptr;
  BTI::CMutexGuard guard(receiver_->getLock());
  auto& slot = open_[number];
  if (slot) return nullptr;
  slot = std::make_unique<CProtokollPort>(number, callback, *sender_, *untaken_);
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
