// Test support for the foot link: the regulator's thread "ASL" on virtual
// time with the link's reader, writer and UART callback on a scripted UART
// point "uartKlv", two command runners, the version record, and what the
// link reports: trace lines of the source "ASL", exceptions, and the
// reports of commands to an owner that writes them down.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "regulator/asl/asl_configurations.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/command_runner.h"
#include "regulator/asl/klv_callbacks.h"
#include "regulator/asl/klv_command.h"
#include "regulator/asl/klv_reader.h"
#include "regulator/asl/klv_versions.h"
#include "regulator/asl/klv_writer.h"
#include "regulator/asl/uart_device_cb.h"
#include "support/exm_mgr_double.h"
#include "support/fake_uart_device.h"
#include "support/phase_recorder.h"
#include "support/string_log.h"
#include "system/sym/manager_slot.h"

namespace vyxtest::asl {

// An owner of commands: writes down each report ("done", "failed",
// "timeout", "mode p", "led on", "page size 32", "resolution 2.5",
// "xy 1 -2", ...).
class CFootLog final : public ASL::IKLVFootCB {
 public:
  void applicationStarted() override { log.add("application started"); }
  void commandDone() override { log.add("done"); }
  void commandFailed() override { log.add("failed"); }
  void commandTimeout() override { log.add("timeout"); }
  void downloadIsNecessary() override { log.add("download"); }
  void fabricNotMoved() override { log.add("fabric not moved"); }
  void ledIs(bool on) override { log.add(on ? "led on" : "led off"); }
  void modeIs(std::uint8_t mode) override { log.add(std::string("mode ") + static_cast<char>(mode)); }
  void pageSizeIs(std::uint8_t size) override { log.add("page size " + std::to_string(size)); }
  void resolutionIs(float r) override {
    char text[32];
    std::snprintf(text, sizeof text, "resolution %g", static_cast<double>(r));
    log.add(text);
  }
  void xyDataIs(std::int32_t x, std::int32_t y) override {
    log.add("xy " + std::to_string(x) + " " + std::to_string(y));
  }
  CStringLog log;
};

// The link's objects as the regulator makes them: reader, writer and UART
// callback on the point "uartKlv", a command runner and the version record.
// Built and destroyed on the regulator's thread.
struct CKlvLinkParts {
  void build(oxf::OMThread* thread, IOPI::IUartDevice& point, CPhaseRecorder& phase) {
    reader = std::make_unique<ASL::CKLVReader>(thread);
    writer = std::make_unique<ASL::CKLVWriter>(thread);
    deviceCB = std::make_unique<ASL::CUartDeviceCB>(*reader, *writer);
    runner = std::make_unique<ASL::CCommandRunner>(thread);
    versions = std::make_unique<ASL::CKlvVersions>();
    reader->setConfiguration(&configuration);
    ASSERT_TRUE(reader->connect());
    ASSERT_TRUE(writer->connect());
    ASSERT_TRUE(reader->openStream() && writer->openStream());
    IOPI::CUartSettings settings;
    settings.initUartSettings();
    settings.setUartSettingsBaudrate(19200);
    (void)point.configure(settings);
    ASSERT_TRUE(point.setCallback(deviceCB.get()));
    reader->start(phase.token());
    writer->start(phase.token());
    runner->start(phase.token());
  }
  void destroy(IOPI::IUartDevice& point) {
    (void)point.setCallback(nullptr);
    commands.clear();
    deviceCB.reset();
    runner.reset();
    reader.reset();
    writer.reset();
    versions.reset();
  }

  ASL::CAslConfigurations configuration;
  std::unique_ptr<ASL::CKLVReader> reader;
  std::unique_ptr<ASL::CKLVWriter> writer;
  std::unique_ptr<ASL::CUartDeviceCB> deviceCB;
  std::unique_ptr<ASL::CCommandRunner> runner;
  std::unique_ptr<ASL::CKlvVersions> versions;
  std::vector<std::unique_ptr<ASL::CKlvCommand>> commands;
};

class KlvLink : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_ = std::make_unique<CLineCapture>();
    MSGI::startMessageDelivery();
    ASL::getTraceSource().setLevel(TCSI::eTraceInfo);
    // The emulator's tests leave their manager for the next of theirs.
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    IOPI::getIOPointMGR()->registerIOPoint("uartKlv", &uart);
    exm_ = std::make_unique<CExmMGRDouble>([this](EXMI::IException& e) {
      exceptions.add(std::to_string(e.getSeverity()) + " " + e.getText());
    });
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(exm_.get(), "test");
    asl_ = &thread("ASL", 10);
    onAsl([this] { parts_.build(aslThread(), uart, phase); });
  }
  void TearDown() override {
    onAsl([this] { parts_.destroy(uart); });
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(exm_.get());
    IOPI::deleteIOPointMGR();
    ASL::getTraceSource().resetLevel();
    lines_.reset();
    ChannelRuntime::TearDown();
  }

  oxf::OMThread* aslThread() { return asl_->getReactiveThread(); }
  CKlvLinkParts& linkParts() { return parts_; }
  // Runs the job on the regulator's thread and waits until all is at rest.
  void onAsl(std::function<void()> job) { asl_->run(std::move(job)); }
  // Keeps a command of the test until the end (it is deleted on its thread).
  template <class T>
  T& keep(std::unique_ptr<T> command) {
    T& kept = *command;
    parts_.commands.push_back(std::move(command));
    return kept;
  }
  // Queues the command on the runner, to report to the log.
  void queue(ASL::CKlvCommand& command) {
    onAsl([&] { runner->addToCmdList(&command, &foot); });
  }
  // The texts of the lines of the source "ASL", each with its level as a
  // number: "4 doResetUartDevice".
  std::vector<std::string> aslLines() {
    std::vector<std::string> out;
    for (const std::string& line : lines_->lines()) {
      if (line.rfind("ASL/", 0) != 0) continue;
      const std::size_t head = line.find("> ");
      if (head == std::string::npos || line.size() < 5) continue;
      const char level = line[4];
      const char* digit = level == 'I' ? "4" : level == 'W' ? "3" : level == 'E' ? "2" : "1";
      out.push_back(std::string(digit) + " " + line.substr(head + 2));
    }
    return out;
  }
  void clearLines() { lines_->clear(); }
  // How many lines of the source hold the text at that level.
  std::size_t countLines(const std::string& levelAndText) {
    std::size_t n = 0;
    for (const std::string& l : aslLines()) n += l == levelAndText ? 1 : 0;
    return n;
  }

  CFakeUartDevice uart;
  CStringLog exceptions;
  CPhaseRecorder phase;
  CFootLog foot;

 private:
  CKlvLinkParts parts_;

 public:
  ASL::CAslConfigurations& configuration = parts_.configuration;
  std::unique_ptr<ASL::CKLVReader>& reader = parts_.reader;
  std::unique_ptr<ASL::CKLVWriter>& writer = parts_.writer;
  std::unique_ptr<ASL::CUartDeviceCB>& deviceCB = parts_.deviceCB;
  std::unique_ptr<ASL::CCommandRunner>& runner = parts_.runner;
  std::unique_ptr<ASL::CKlvVersions>& versions = parts_.versions;

 private:
  CRunner* asl_ = nullptr;
  std::unique_ptr<CLineCapture> lines_;
  std::unique_ptr<CExmMGRDouble> exm_;
};

}  // namespace vyxtest::asl
