#include "hostlink/spdi/port_use.h"

namespace SPDI {

bool CPortUse::open(std::uint8_t number, IProtokollCB* callback) {
  std::lock_guard lk(m_);
  if (port_ != nullptr) return true;
  ISerialProtokollMGR* link = ISerialProtokollMGR::getInstance();
  if (link == nullptr) return false;
  port_ = link->openPort(number, callback);
  link_ = port_ != nullptr ? link : nullptr;
  return port_ != nullptr;
}

void CPortUse::close() {
  std::lock_guard lk(m_);
  if (port_ != nullptr && link_ != nullptr) link_->closePort(port_);
  port_ = nullptr;
  link_ = nullptr;
}

void CPortUse::forget() {
  std::lock_guard lk(m_);
  port_ = nullptr;
  link_ = nullptr;
}

bool CPortUse::isOpen() {
  std::lock_guard lk(m_);
  return port_ != nullptr;
}

TReaderPtr CPortUse::take() {
  std::lock_guard lk(m_);
  return port_ != nullptr ? port_->takeMessage() : TReaderPtr();
}

TWriterPtr CPortUse::openWriter() {
  std::lock_guard lk(m_);
  return port_ != nullptr ? port_->openWriter() : TWriterPtr();
}

}  // namespace SPDI
