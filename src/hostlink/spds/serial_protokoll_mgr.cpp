#include "hostlink/spds/serial_protokoll_mgr.h"

namespace SPDS {
namespace {

// A port with no host behind it.
class CUnlinkedPort final : public SPDI::IProtokollPort {
 public:
  explicit CUnlinkedPort(std::uint8_t number) : number_(number) {}
  std::uint8_t getNumber() const override { return number_; }
  SPDI::TWriterPtr openWriter() override {
    return SPDI::TWriterPtr(new SPDI::CPortMessageWriter([](std::string&&) {}));
  }
  SPDI::TReaderPtr takeMessage() override { return {}; }

 private:
  std::uint8_t number_;
};

}  // namespace

SPDI::IProtokollPort* CSerialProtokollMGR::openPort(std::uint8_t number, SPDI::IProtokollCB*) {
  std::lock_guard lk(m_);
  if (ports_[number]) return nullptr;
  ports_[number] = std::make_unique<CUnlinkedPort>(number);
  return ports_[number].get();
}

void CSerialProtokollMGR::closePort(SPDI::IProtokollPort* port) {
  if (port == nullptr) return;
  std::lock_guard lk(m_);
  ports_[port->getNumber()].reset();
}

}  // namespace SPDS
