#include "hostlink/spds/serial_protokoll_mgr.h"

#include <vector>

namespace SPDS {
namespace {

// A port with no host behind it.
class CUnlinkedPort final : public SPDI::IProtokollPort {
 public:
  CUnlinkedPort(std::uint8_t number, SPDI::IProtokollCB* callback)
      : number_(number), callback_(callback) {}
  std::uint8_t getNumber() const override { return number_; }
  SPDI::TWriterPtr openWriter() override {
    return SPDI::TWriterPtr(new SPDI::CPortMessageWriter([](std::string&&) {}));
  }
  SPDI::TReaderPtr takeMessage() override { return {}; }
  SPDI::IProtokollCB* getCallback() const noexcept { return callback_; }

 private:
  std::uint8_t number_;
  SPDI::IProtokollCB* callback_;
};

}  // namespace

CSerialProtokollMGR::~CSerialProtokollMGR() {
  std::vector<std::unique_ptr<SPDI::IProtokollPort>> open;
  {
    std::lock_guard lk(m_);
    for (auto& port : ports_) {
      if (port) open.push_back(std::move(port));
    }
  }
  // Outside the lock: a user may close its other port while it is told.
  for (const auto& port : open) {
    if (SPDI::IProtokollCB* user = static_cast<CUnlinkedPort&>(*port).getCallback()) {
      user->onPortClosed();
    }
  }
}

SPDI::IProtokollPort* CSerialProtokollMGR::openPort(std::uint8_t number,
                                                    SPDI::IProtokollCB* callback) {
  std::lock_guard lk(m_);
  if (ports_[number]) return nullptr;
  ports_[number] = std::make_unique<CUnlinkedPort>(number, callback);
  return ports_[number].get();
}

void CSerialProtokollMGR::closePort(SPDI::IProtokollPort* port) {
  if (port == nullptr) return;
  std::lock_guard lk(m_);
  ports_[port->getNumber()].reset();
}

}  // namespace SPDS
