// Test support for the regulator's composite activities (foot
// initialisation, firmware download, service information, sensor
// self-test): on top of the foot link, a foot double that answers the byte
// protocol as the script of the case says, every byte command the
// activities use, the composite runner (the owner's), the four activities
// wired as the main statechart wires them, the message bus with a service
// application that writes down the boxes and the service-test responses,
// and a fresh data root for firmware files.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/msg_handler.h"
#include "klv_fixture.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "regulator/asl/download.h"
#include "regulator/asl/get_service_info.h"
#include "regulator/asl/init_klv_foot.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/test_klv_sensor.h"
#include "regulator/asl/update_table.h"
#include "support/data_root.h"
#include "support/msg_bus_runtime.h"

namespace vyxtest::asl {

using Texts = std::vector<std::string>;

// The foot at the other end of the link. Each request is written down as
// "<ms> <request>" (a letter; '@' with its word address in hex; 'M' with its
// word count; 'l' with its value) and answered from the foot's state; a
// scripted answer for the n-th request of a letter (0: every one) comes
// first, "" being silence.
class CFootDouble {
 public:
  std::string respond(const std::string& request) {
    std::lock_guard lock(m_);
    const char letter = request.empty() ? '?' : request[0];
    const int n = ++counts_[letter];
    wire_.push_back(std::to_string(oxf::VirtualClock::nowMs()) + " " + describe(request));
    for (const int which : {n, 0}) {
      const auto found = scripted_.find({letter, which});
      if (found != scripted_.end()) return found->second;
    }
    return answer(request);
  }
  void script(char letter, int nth, std::string answer) {
    std::lock_guard lock(m_);
    scripted_[{letter, nth}] = std::move(answer);
  }
  // The requests without their times.
  Texts requests() {
    std::lock_guard lock(m_);
    Texts out;
    for (const std::string& w : wire_) out.push_back(w.substr(w.find(' ') + 1));
    return out;
  }
  Texts timedRequests() {
    std::lock_guard lock(m_);
    return wire_;
  }
  void clearRequests() {
    std::lock_guard lock(m_);
    wire_.clear();
  }
  // The flash word at the word address (0xFFFF when erased).
  std::uint16_t word(std::uint16_t address) {
    std::lock_guard lock(m_);
    const auto found = flash_.find(address);
    return found == flash_.end() ? 0xFFFF : found->second;
  }
  std::size_t erasures() {
    std::lock_guard lock(m_);
    return erasures_;
  }

  bool application = true;
  std::string versionE = "0104";
  std::string versionB = "0100";
  std::string versionH = "0200";
  float resolutionX = 0.02F;
  float resolutionY = 0.03F;
  std::uint8_t pageSize = 8;
  bool led = false;
  // The LED does not follow the switch commands.
  bool ledStuck = false;
  // The counts of the next position reads; (0, 0) when none are left.
  std::vector<std::pair<std::int16_t, std::int16_t>> moves;

 private:
  static std::string hex4(std::uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
  }
  static std::string describe(const std::string& r) {
    if (r.size() == 3 && r[0] == '@') return "@" + hex4(static_cast<std::uint8_t>(r[1]) << 8 | static_cast<std::uint8_t>(r[2]));
    if (r.size() >= 2 && r[0] == 'M') return "M" + std::to_string(static_cast<std::uint8_t>(r[1]));
    if (r.size() == 2 && r[0] == 'l') return "l" + std::to_string(r[1]);
    return r;
  }
  static std::string floatBytes(char letter, float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {letter, static_cast<char>(bits >> 24), static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
            static_cast<char>(bits)};
  }
  std::string answer(const std::string& r) {
    const std::string ack(1, '\x06');
    if (r == "E") return "E" + versionE;
    if (r == "B") return "B" + versionB;
    if (r == "H") return "H" + versionH;
    if (r == "J") return application ? "a" : "p";
    if (application) {
      if (r == "K") return floatBytes('K', resolutionX);
      if (r == "Y") return floatBytes('Y', resolutionY);
      if (r == "C") return "C06333355";
      if (r == "N") return "N3333335566";
      if (r == "D") return "D06122006";
      if (r == "P") return application = false, ack;
      if (r == "L") return std::string{'L', static_cast<char>(led ? 1 : 0)};
      if (r.size() == 2 && r[0] == 'l') return ledStuck ? ack : (led = r[1] != 0, ack);
      if (r == "Z") {
        std::pair<std::int16_t, std::int16_t> move{0, 0};
        if (!moves.empty()) move = moves.front(), moves.erase(moves.begin());
        return {'Z', static_cast<char>(move.first >> 8), static_cast<char>(move.first),
                static_cast<char>(move.second >> 8), static_cast<char>(move.second)};
      }
      return "\x15";
    }
    if (r == "Z") return application = true, ack;
    if (r == "S") return std::string{'S', static_cast<char>(pageSize)};
    if (r == "e") return flash_.clear(), ++erasures_, ack;
    if (r.size() == 3 && r[0] == '@') return address_ = static_cast<std::uint16_t>(static_cast<std::uint8_t>(r[1]) << 8 | static_cast<std::uint8_t>(r[2])), ack;
    if (r.size() >= 2 && r[0] == 'M') {
      const std::uint8_t words = static_cast<std::uint8_t>(r[1]);
      buffer_.assign(r.begin() + 2, r.end());
      const auto end = static_cast<std::uint16_t>(address_ + words);
      return {static_cast<char>(words), static_cast<char>(address_ >> 8), static_cast<char>(address_),
              static_cast<char>(end >> 8), static_cast<char>(end)};
    }
    if (r == "m") {
      for (std::size_t i = 0; i + 1 < buffer_.size(); i += 2) {
        flash_[static_cast<std::uint16_t>(address_ + i / 2)] = static_cast<std::uint16_t>(
            static_cast<std::uint8_t>(buffer_[i]) | static_cast<std::uint8_t>(buffer_[i + 1]) << 8);
      }
      return ack;
    }
    if (r == "R") {
      const auto found = flash_.find(address_++);
      const std::uint16_t w = found == flash_.end() ? 0xFFFF : found->second;
      return {static_cast<char>(w >> 8), static_cast<char>(w)};
    }
    return "\x15";
  }

  std::mutex m_;
  std::map<std::pair<char, int>, std::string> scripted_;
  std::map<char, int> counts_;
  Texts wire_;
  std::uint16_t address_ = 0;
  std::string buffer_;
  std::map<std::uint16_t, std::uint16_t> flash_;
  std::size_t erasures_ = 0;
};

// The service application on the bus: writes down the boxes and the
// service-test responses ("box <text>", "response 1").
class CServiceApplication final : public MSBI::CMsgHandler {
 public:
  CServiceApplication() {
    enableMsgType(MSBI::eMsgSrcResponse, true);
    enableMsgType(MSBI::eMsgUIMessageBox, true);
  }
  ~CServiceApplication() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "service application"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSrcResponse(MSBI::CMsgSrcResponse& msg) override {
    seen.add("response " + std::to_string(msg.getResponse()));
  }
  void onMsgUIMessageBox(MSBI::CMsgUIMessageBox& msg) override { seen.add("box " + msg.getText()); }
  CStringLog seen;
};

// Every parameter published, "<id>=<value>" (strings as they are, numbers
// as %g).
class CParameterLog final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // The foot's eight values and the self-test's three results.
  CParameterLog() {
    for (std::int32_t id = 441; id <= 448; ++id) setParamFilter(id, true);
    for (std::int32_t id = 245; id <= 247; ++id) setParamFilter(id, true);
  }
  // The entries so far of the ids, leaving the log empty.
  std::vector<std::string> take(std::initializer_list<std::int32_t> ids) {
    std::vector<std::string> out;
    for (const std::string& entry : log.take()) {
      for (std::int32_t id : ids) {
        if (entry.rfind(std::to_string(id) + "=", 0) == 0) out.push_back(entry);
      }
    }
    return out;
  }
  void onMessage(PARI::CMsgPARParameterChanged& m) override {
    const PARI::TParameterConstPtr p = m.getParameter();
    const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
    std::string text = "-";
    if (v != nullptr && v->getType() == PARI::eVariantString) {
      text = v->getString();
    } else if (v != nullptr && v->getType() == PARI::eVariantLong) {
      text = std::to_string(v->getLong());
    } else if (v != nullptr) {
      char number[32];
      std::snprintf(number, sizeof number, "%g", static_cast<double>(v->getFloat()));
      text = number;
    }
    log.add(std::to_string(p->getId()) + "=" + text);
  }
  CStringLog log;
};

// The four activities, their byte commands and the composite runner, wired
// as the main statechart wires them on the link's parts. Built and
// destroyed on the regulator's thread.
struct CKlvActivityParts {
  template <class T>
  T* command(CKlvLinkParts& link) {
    auto made = std::make_unique<T>(link.reader.get(), link.writer.get());
    T* kept = made.get();
    link.commands.push_back(std::move(made));
    if constexpr (std::is_base_of_v<ASL::CKlvVersionsUser, T>) kept->setVersions(link.versions.get());
    return kept;
  }

  void build(oxf::OMThread* thread, CKlvLinkParts& link, CPhaseRecorder& phase) {
    ASL::CKLVReader* reader = link.reader.get();
    ASL::CKLVWriter* writer = link.writer.get();
    ownerRunner = std::make_unique<ASL::CCommandRunner>(thread);
    ownerRunner->start(phase.token());
    auto* version = command<ASL::CGetVersion>(link);
    auto* mode = command<ASL::CGetMode>(link);
    auto* startApplication = command<ASL::CStartApplication>(link);
    auto* x = command<ASL::CGetResolutionX>(link);
    auto* y = command<ASL::CGetResolutionY>(link);
    x->setRequiredEqualReadings(2);
    y->setRequiredEqualReadings(2);

    download = std::make_unique<ASL::CDownload>(reader, writer, link.versions.get(), thread);
    download->setCommandRunner(link.runner.get());
    download->setConfigurations(&link.configuration);
    download->setGetVersion(version);
    download->setGetMode(mode);
    download->setStartBootloaderMode(command<ASL::CStartBootloaderMode>(link));
    download->setGetPageSize(command<ASL::CGetPageSize>(link));
    download->setCommand(command<ASL::CCommand>(link));
    download->setSetAddress(command<ASL::CSetAddress>(link));
    download->setFillBuffer(command<ASL::CFillBuffer>(link));
    download->setPageWrite(command<ASL::CPageWrite>(link));
    download->setReadProgrammMemory(command<ASL::CReadProgrammMemory>(link));
    download->setStartApplication(startApplication);
    download->start(phase.token());

    init = std::make_unique<ASL::CInitKlvFoot>(reader, writer, thread);
    init->setCommandRunner(link.runner.get());
    init->setVersions(link.versions.get());
    init->setDownload(download.get());
    init->setGetVersion(version);
    init->setGetMode(mode);
    init->setStartApplication(startApplication);
    init->setGetResolutionX(x);
    init->setGetResolutionY(y);
    init->start(phase.token());

    serviceInfo = std::make_unique<ASL::CGetServiceInfo>(reader, writer, thread);
    serviceInfo->setCommandRunner(link.runner.get());
    serviceInfo->setGetVersion(version);
    serviceInfo->setGetChassisNumber(command<ASL::CGetChassisNumber>(link));
    serviceInfo->setGetSerialNumber(command<ASL::CGetSerialNumber>(link));
    serviceInfo->setGetProductionDate(command<ASL::CGetProductionDate>(link));
    serviceInfo->start(phase.token());

    test = std::make_unique<ASL::CTestKlvSensor>(reader, writer, thread);
    test->setCommandRunner(link.runner.get());
    test->setVersions(link.versions.get());
    test->setGetLed(command<ASL::CGetLed>(link));
    test->setGetXYData(command<ASL::CGetXYData>(link));
    test->setSetLed(command<ASL::CSetLed>(link));
    test->start(phase.token());
  }
  void destroy() {
    test.reset();
    serviceInfo.reset();
    download.reset();
    init.reset();
    ownerRunner.reset();
  }

  std::unique_ptr<ASL::CCommandRunner> ownerRunner;
  std::unique_ptr<ASL::CInitKlvFoot> init;
  std::unique_ptr<ASL::CDownload> download;
  std::unique_ptr<ASL::CGetServiceInfo> serviceInfo;
  std::unique_ptr<ASL::CTestKlvSensor> test;
};

class KlvActivities : public KlvLink {
 protected:
  void SetUp() override {
    KlvLink::SetUp();
    root_ = std::make_unique<CDataRoot>();
    bus_.start();
    application_ = std::make_unique<CServiceApplication>();
    application_->subscribe(5);
    observer_ = &thread("OBS", 12);
    published = makeOn<CParameterLog>(*observer_);
    uart.respondWith([this](const std::string& request) { return footDouble.respond(request); });
    onAsl([this] { activities_.build(aslThread(), linkParts(), phase); });
  }
  void TearDown() override {
    onAsl([this] { activities_.destroy(); });
    observer_->run([this] { published.reset(); });
    application_.reset();
    bus_.stop();
    root_.reset();
    KlvLink::TearDown();
  }

  // Queues the activity on the composite runner, to report to the log.
  void run(ASL::CKlvCommand& activity) {
    onAsl([&] { ownerRunner->addToCmdList(&activity, &foot); });
  }
  Texts reports() { return foot.log.take(); }
  Texts seen() {
    oxf::VirtualClock::drain();
    return application_->seen.take();
  }
  CDataRoot& root() { return *root_; }

 public:
  CFootDouble footDouble;
  std::unique_ptr<CParameterLog> published;

 private:
  CKlvActivityParts activities_;

 public:
  std::unique_ptr<ASL::CCommandRunner>& ownerRunner = activities_.ownerRunner;
  std::unique_ptr<ASL::CInitKlvFoot>& init = activities_.init;
  std::unique_ptr<ASL::CDownload>& download = activities_.download;
  std::unique_ptr<ASL::CGetServiceInfo>& serviceInfo = activities_.serviceInfo;
  std::unique_ptr<ASL::CTestKlvSensor>& test = activities_.test;

 private:
  CRunner* observer_ = nullptr;
  std::unique_ptr<CDataRoot> root_;
  CMsgBusRuntime bus_;
  std::unique_ptr<CServiceApplication> application_;
};

}  // namespace vyxtest::asl
