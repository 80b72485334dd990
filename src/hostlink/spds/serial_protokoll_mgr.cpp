#include "hostlink/spds/serial_protokoll_mgr.h"

#include "hostlink/ucswin32/ucs_win32_mgr.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "system/tcsi/assertion.h"

namespace SPDS {
namespace {
constexpr const char* kSerialProtokollMgrSource = "spds/defaultconfig/cserialprotokollmgr";
}

CSerialProtokollMGR::~CSerialProtokollMGR() {
  std::vector<std::unique_ptr<CProtokollPort>> open;
  for (const auto& context : contexts_) {
    for (auto& port : context->closeAll()) open.push_back(std::move(port));
  }
  // No lock held: a user may close its other port while it is told.
  for (const auto& port : open) port->getCallback()->onPortClosed();
  open.clear();
  for (auto& context : contexts_) context.reset();
}

void CSerialProtokollMGR::doCreateSubSystem() { ensureCreated(); }

void CSerialProtokollMGR::ensureCreated() {
  std::lock_guard lk(createMutex_);
  if (created_.load()) return;
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  TCSI::assertThat(points != nullptr, kSerialProtokollMgrSource);
  IOPI::ICommunicationChannel* const host =
      IOPI::castToCommunicationChannel(points->getIOPoint(UCSWin32::kHostChannelName));
  TCSI::assertThat(host != nullptr, kSerialProtokollMgrSource);
  createContexts(host, getThread());
  // One host at a time: one that sends nothing keeps no other out for long.
  contexts_.front()->setIdleTimeout(UCSWin32::getHostIdleTimeoutMs());
}

void CSerialProtokollMGR::createContexts(IOPI::ICommunicationChannel* host, oxf::OMThread* thread) {
  TCSI::assertThat(contexts_.empty(), kSerialProtokollMgrSource);
  auto main = std::make_unique<CSpdCommunicationChannelContext>("Main", host, thread);
  main->addRange(0, 79);
  main->addRange(89, 255);
  SPDI::IProtokollPort* const carrier = main->openPort(kCarrierPort, &nested_);
  TCSI::assertThat(carrier != nullptr, kSerialProtokollMgrSource);
  nested_.setCarrierPort(carrier);
  contexts_.push_back(std::move(main));
  auto monitor = std::make_unique<CSpdCommunicationChannelContext>("Monitor", &nested_, thread);
  monitor->addRange(80, 88);
  contexts_.push_back(std::move(monitor));
  created_.store(true);
  control_ = openPort(kControlPort, this);
  TCSI::assertThat(control_ != nullptr, kSerialProtokollMgrSource);
}

CSpdCommunicationChannelContext* CSerialProtokollMGR::getContext(std::size_t index) {
  return created_.load() && index < contexts_.size() ? contexts_[index].get() : nullptr;
}

SPDI::IProtokollPort* CSerialProtokollMGR::openPort(std::uint8_t number, SPDI::IProtokollCB* callback) {
  if (!created_.load()) ensureCreated();
  for (const auto& context : contexts_) {
    if (!context->serves(number)) continue;
    SPDI::IProtokollPort* const port = context->openPort(number, callback);
    if (port != nullptr && monitoring_.load()) report(kControlOpened, number);
    return port;
  }
  return nullptr;
}

void CSerialProtokollMGR::closePort(SPDI::IProtokollPort* port) {
  if (port == nullptr || !created_.load()) return;
  const std::uint8_t number = port->getNumber();
  for (const auto& context : contexts_) {
    if (context->closePort(port) != nullptr) {
      if (monitoring_.load()) report(kControlClosed, number);
      return;
    }
  }
}

void CSerialProtokollMGR::report(std::uint32_t what, std::uint8_t number) {
  if (control_ == nullptr) return;
  control_->openWriter()->writeULong(what).writeULong(number);
}

void CSerialProtokollMGR::onReceived() {
  // A message that came before the port was handed over waits for the next.
  if (control_ == nullptr) return;
  for (SPDI::TReaderPtr message = control_->takeMessage(); !message.isNull();
       message = control_->takeMessage()) {
    if (message->getRemaining() < 4) continue;
    std::uint32_t command = 0;
    message->readULong(command);
    if (command == kControlMonitor) {
      monitoring_.store(true);
      for (const auto& context : contexts_) {
        for (const std::uint8_t number : context->getOpenNumbers()) report(kControlOpened, number);
      }
    } else if (command == kControlPing) {
      control_->openWriter()->writeULong(kControlPing);
    }
  }
}

}  // namespace SPDS
