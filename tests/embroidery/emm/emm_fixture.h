// Test support for the module link: the link's thread "EMM" on virtual time,
// a UART point "uartEmbroidery" whose far end the test plays (a peer that
// writes down every call the link makes on the point, in order), and a host
// thread that sends requests and collects the published replies.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emm/module_cmd_executor.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "io/uart_peer.h"
#include "support/phase_recorder.h"

namespace vyxtest::emm {

using Texts = std::vector<std::string>;

// The point "uartEmbroidery" as the link sees it: a scripted peer behind a
// front that writes down each call ("initialize", "activate", "deactivate",
// "lock", "unlock", "configure 57600", "callback set", "callback cleared",
// "read 4", "write 41 42"), and can make `activate` fail.
class CLoggedUart final : public IOPI::IUartDevice {
 public:
  bool deactivate() override { return note("deactivate", peer.deactivate()); }
  bool activate() override {
    const bool ok = peer.activate();
    return note("activate", ok && !activateFails);
  }
  bool initialize() override { return note("initialize", peer.initialize()); }
  std::int32_t getRangeMax() override { return peer.getRangeMax(); }
  std::int32_t getRangeMin() override { return peer.getRangeMin(); }
  IOPI::IStreamReader* getStreamReader() override { return &reader_; }
  IOPI::IStreamWriter* getStreamWriter() override { return &writer_; }
  bool lock() override { return note("lock", peer.lock()); }
  bool unlock() override { return note("unlock", peer.unlock()); }
  bool setCallback(IOPI::IUartDeviceCB* cb) override {
    return note(cb != nullptr ? "callback set" : "callback cleared", peer.setCallback(cb));
  }
  bool configure(IOPI::CUartSettings& settings) override {
    return note("configure " + std::to_string(settings.getUartSettingsBaudrate()), peer.configure(settings));
  }

  // The calls so far, forgotten.
  Texts takeCalls() {
    std::lock_guard lk(m_);
    return std::exchange(calls_, {});
  }

  CUartPeer peer;
  std::atomic<bool> activateFails{false};

 private:
  class CReader final : public IOPI::IStreamReader {
   public:
    explicit CReader(CLoggedUart& uart) : uart_(uart) {}
    bool isReady() override { return uart_.peer.getStreamReader()->isReady(); }
    std::int32_t read(char* buffer, std::uint32_t length) override {
      (void)uart_.note("read " + std::to_string(length), true);
      return uart_.peer.getStreamReader()->read(buffer, length);
    }

   private:
    CLoggedUart& uart_;
  };
  class CWriter final : public IOPI::IStreamWriter {
   public:
    explicit CWriter(CLoggedUart& uart) : uart_(uart) {}
    bool isReady() override { return uart_.peer.getStreamWriter()->isReady(); }
    std::int32_t write(const char* data, std::int32_t length) override {
      std::string text = "write";
      for (std::int32_t i = 0; i < length; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned>(static_cast<unsigned char>(data[i])));
        text += hex;
      }
      (void)uart_.note(text, true);
      return uart_.peer.getStreamWriter()->write(data, length);
    }

   private:
    CLoggedUart& uart_;
  };

  bool note(const std::string& call, bool answer) {
    std::lock_guard lk(m_);
    calls_.push_back(call);
    return answer;
  }

  std::mutex m_;
  Texts calls_;
  CReader reader_{*this};
  CWriter writer_{*this};
};

// The replies published on the channel, in order.
class CReplies final : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver {
 public:
  void onMessage(EBYI::CMsgEBYReceiveData& message) override {
    std::lock_guard lk(m_);
    replies_.push_back(message.getDataReceived());
  }
  Texts take() {
    std::lock_guard lk(m_);
    return std::exchange(replies_, {});
  }

 private:
  std::mutex m_;
  Texts replies_;
};

// The host's side: requests, baud-rate changes and the replies.
struct CHost {
  EBYI::CMsgEBYSendData::CMsgEBYSendDataSender requests;
  EBYI::CMsgEBYSetUartDeviceBaudrate::CMsgEBYSetUartDeviceBaudrateSender baudrates;
  CReplies replies;
};

// The link's side of a test on `Base` (the channel runtime, or the emulator's
// network runtime, which brings its own point manager): the threads "EMM"
// and "Host", the executor on "EMM" and the host's senders and replies.
template <class Base>
class TLinkRuntime : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    linkLines_ = std::make_unique<CLineCapture>();
    MSGI::startMessageDelivery();
    if constexpr (std::is_same_v<Base, ChannelRuntime>) {
      if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
      IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    }
    emm_ = &this->thread("EMM", 20);
    host_ = &this->thread("Host", 12);
    host_->run([this] { hostSide_ = std::make_unique<CHost>(); });
  }
  void TearDown() override {
    emm_->run([this] { executor_.reset(); });
    host_->run([this] { hostSide_.reset(); });
    if constexpr (std::is_same_v<Base, ChannelRuntime>) IOPI::deleteIOPointMGR();
    linkLines_.reset();
    Base::TearDown();
  }

  // Makes the executor on "EMM".
  void create() {
    emm_->run([this] { executor_ = std::make_unique<EMM::CModuleCmdExecutor>(emm_->getReactiveThread()); });
  }
  // Initialises it; answers "done" or "fatal".
  std::string initialize() {
    CPhaseRecorder phase;
    emm_->run([&] { executor_->initialize(phase.token()); });
    return phase.fatal == 1 && phase.done == 0 ? "fatal" : phase.done == 1 && phase.fatal == 0 ? "done" : "?";
  }
  // Makes and initialises the executor on the point, which is registered
  // under "uartEmbroidery"; the calls of the start are forgotten.
  void connectTo(CLoggedUart& uart) {
    IOPI::getIOPointMGR()->registerIOPoint("uartEmbroidery", &uart);
    create();
    ASSERT_EQ(initialize(), "done");
    (void)uart.takeCalls();
  }
  // The host sends the request; the test waits until all is at rest.
  void request(const std::string& data, std::int32_t responseSize) {
    host_->run([&] { (void)hostSide_->requests.send(data, responseSize); });
  }
  void setBaudrate(const std::string& name, std::int32_t baudrate) {
    host_->run([&] { (void)hostSide_->baudrates.send(name, baudrate); });
  }
  Texts replies() { return hostSide_->replies.take(); }
  // The lines of the source "EMM" written so far, as "Error> text"; they
  // are forgotten.
  Texts emmLines() {
    Texts out;
    for (const std::string& line : linkLines_->lines()) {
      if (line.rfind("EMM/", 0) != 0) continue;
      const std::size_t kind = line.find('/', 4);
      const std::size_t head = line.find("> ");
      if (kind == std::string::npos || head == std::string::npos) continue;
      out.push_back(line.substr(4, kind - 4) + "> " + line.substr(head + 2));
    }
    linkLines_->clear();
    return out;
  }

  CRunner* emm_ = nullptr;
  CRunner* host_ = nullptr;
  std::unique_ptr<EMM::CModuleCmdExecutor> executor_;

 private:
  std::unique_ptr<CHost> hostSide_;
  std::unique_ptr<CLineCapture> linkLines_;
};

using LinkRuntime = TLinkRuntime<ChannelRuntime>;

}  // namespace vyxtest::emm
