// The common harness of the simulated UART devices' fuzz targets: one network
// with the device and its input points, built once on the emulator's kind of
// thread, on virtual time so that the devices' delays cost nothing; each
// input is played as the machine software's link would, from a link thread.
//
// Input: a sequence of operations, each one byte op (two bits kind, six bits
// argument) and its operands:
//   0: a command of `argument` bytes (the bytes that follow) is written;
//   1: the input point `argument` (modulo their count) takes the next byte,
//      as a signed value divided by 8;
//   2: time moves on by 5 x `argument` ms;
//   3: `argument` even: a read of the next byte's count is started (it may
//      stay pending); odd: the UART is opened again (`deactivate`).
// After every operation the receive stream holds at most its buffer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/mmu/bad_alloc.h"
#include "core/msgi/msg_channel.h"
#include "core/osswin32/os_service_mgr.h"
#include "emulator/pfe/expression_namespace.h"
#include "emulator/pfe/io_points.h"
#include "emulator/pfe/uart_point.h"
#include "fuzz_target.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/text_file.h"
#include "system/thm/thread_mgr.h"
#include "system/thmi/thread_owner.h"

namespace uartfuzz {

using ::vyxfuzz::check;

class COwner final : public THMI::IThreadOwner {
 public:
  COwner(const char* name, unsigned priority) : name_(name), priority_(priority) {}
  const char* getName() const override { return name_; }
  unsigned getDefaultPriority() const override { return priority_; }

 private:
  const char* name_;
  unsigned priority_;
};

// Runs one job at a time on its thread; the caller moves virtual time until
// the job is done, so that a job that sleeps ends.
class CRunner final : public oxf::OMReactive {
 public:
  explicit CRunner(oxf::OMThread* thread) : oxf::OMReactive(thread) { startBehavior(); }
  oxf::TakeEventStatus handleEvent(oxf::OMEvent&) override {
    job_();
    done_ = true;
    return oxf::eEventConsumed;
  }
  void run(std::function<void()> job) {
    job_ = std::move(job);
    done_ = false;
    check(send(new oxf::OMEvent(1)));
    oxf::VirtualClock::drain();
    for (int step = 0; !done_ && step < 10000; ++step) oxf::VirtualClock::advance(10);
    check(done_);
  }

 private:
  std::function<void()> job_;
  std::atomic<bool> done_{false};
};

// A machine output point of the network whose value the input sets.
inline std::string inputPoint(const std::string& name) {
  return "<e><Key>" + name + "</Key><Value v=\"AnalogOutputPoint\"><Attributes>" +
         "<e><Key>PointId</Key><Value v=\"Attribute\"><Type>String</Type><Value>" + name + "</Value></Value></e>" +
         "<e><Key>Description</Key><Value v=\"Attribute\"><Type>String</Type><Value>in</Value></Value></e>" +
         "<e><Key>RangeMin</Key><Value v=\"Attribute\"><Type>UnsignedInteger</Type><Value>0</Value></Value></e>" +
         "<e><Key>RangeMax</Key><Value v=\"Attribute\"><Type>UnsignedInteger</Type><Value>1</Value></Value></e>" +
         "<e><Key>InitialValue</Key><Value v=\"Attribute\"><Type>Float</Type><Value>1</Value></Value></e>" +
         "</Attributes><Expressions></Expressions></Value></e>\n";
}

// The device node of the kind and point id, each input a reference to the
// input point of the same name.
inline std::string network(const std::string& kind, const std::string& pointId,
                           const std::vector<std::string>& inputs) {
  std::string text = "<root>\n<ExpressionNamespace>\n<Expressions>\n";
  std::string references;
  for (const std::string& name : inputs) {
    text += inputPoint(name);
    references += "<e><Key>" + name +
                  "</Key><Value v=\"ExpressionReference\"><Attributes><e><Key>ReferencedExpression</Key>"
                  "<Value v=\"Attribute\"><Type>Reference</Type><Value>" +
                  name + "</Value></Value></e></Attributes><Expressions></Expressions></Value></e>\n";
  }
  text += "<e><Key>Device</Key><Value v=\"" + kind + "\"><Attributes>" +
          "<e><Key>PointId</Key><Value v=\"Attribute\"><Type>String</Type><Value>" + pointId +
          "</Value></Value></e>" +
          "<e><Key>Description</Key><Value v=\"Attribute\"><Type>String</Type><Value>device</Value></Value></e>" +
          "<e><Key>RangeMin</Key><Value v=\"Attribute\"><Type>UnsignedInteger</Type><Value>0</Value></Value></e>" +
          "<e><Key>RangeMax</Key><Value v=\"Attribute\"><Type>UnsignedInteger</Type><Value>1</Value></Value></e>" +
          "</Attributes><Expressions>" + references + "</Expressions></Value></e>\n";
  return text + "</Expressions>\n</ExpressionNamespace>\n</root>\n";
}

// The framework on virtual time with the OS services and the thread
// manager, once per process.
inline void startRuntime() {
  oxf::VirtualClock::enable();
  check(oxf::OXF::initialize());
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  MMU::CBadAlloc::setMemoryPoolEmptyCallback([](const char*, std::int32_t) {});
  THM::CThreadMgr::create();
}

class CHarness {
 public:
  CHarness(const std::string& kind, const std::string& pointId, std::vector<std::string> inputs)
      : inputs_(std::move(inputs)) {
    startRuntime();
    THM::CThreadMgr::instance().registerThreadOwner(&pfeOwner_);
    THM::CThreadMgr::instance().registerThreadOwner(&linkOwner_);
    pfe_ = new CRunner(pfeOwner_.getThread());
    link_ = new CRunner(linkOwner_.getThread());
    MSGI::startMessageDelivery();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    const std::string text = network(kind, pointId, inputs_);
    pfe_->run([&] {
      space_ = new PFE::CExpressionNamespace();
      SERI::CTextFileInput::TReaderPtr reader(
          new SERI::CStringBufferReader(text.data(), static_cast<std::int32_t>(text.size())));
      SERI::CTextFileInput input(reader, SERI::eFormatXmlenv);
      space_->read(input, "fuzz.xml");
      space_->link();
    });
    check(space_->getFault().empty());
    device_ = dynamic_cast<PFE::CUartOutputPoint*>(IOPI::findRegisteredIOPoint(pointId));
    check(device_ != nullptr);
    for (const std::string& name : inputs_) {
      auto* point = dynamic_cast<PFE::CInputExpression*>(IOPI::findRegisteredIOPoint(name));
      check(point != nullptr);
      points_.push_back(point);
    }
  }

  // The input point `index` (modulo their count) takes the value, set from
  // the link thread.
  void setInput(std::size_t index, double value) {
    PFE::CInputExpression* point = points_[index % points_.size()];
    link_->run([&] { point->setInputValue(value); });
  }

  // Plays the operations of the input; `reset` is called at the end.
  void play(const std::uint8_t* data, std::size_t size, const std::function<void()>& reset) {
    std::size_t at = 0;
    const auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
      const std::uint8_t op = next();
      const std::uint8_t argument = op & 0x3F;
      switch (op >> 6) {
        case 0: {
          const std::size_t length = std::min<std::size_t>(argument, size - at);
          const std::string command(reinterpret_cast<const char*>(data + at), length);
          at += length;
          link_->run([&] {
            check(device_->getStreamWriter()->write(command.data(), static_cast<std::int32_t>(length)) ==
                  static_cast<std::int32_t>(length));
          });
          break;
        }
        case 1:
          setInput(argument, static_cast<std::int8_t>(next()) / 8.0);
          break;
        case 2:
          oxf::VirtualClock::advance(5U * argument);
          break;
        default:
          if ((argument & 1) == 0) {
            const std::uint8_t length = next();
            link_->run([&] { (void)device_->getStreamReader()->read(destination_, length); });
          } else {
            link_->run([&] { check(device_->deactivate()); });
          }
          break;
      }
      check(dynamic_cast<PFE::CUartOutputPoint::CStreamReader&>(*device_->getStreamReader()).available() <=
            PFE::CUartOutputPoint::kBufferSize);
    }
    link_->run([&] {
      (void)device_->deactivate();
      for (PFE::CInputExpression* point : points_) point->setInputValue(1.0);
      reset();
    });
    oxf::VirtualClock::advance(200);
  }

 private:
  std::vector<std::string> inputs_;
  COwner pfeOwner_{"PFE", 15};
  COwner linkOwner_{"Link", 10};
  CRunner* pfe_ = nullptr;
  CRunner* link_ = nullptr;
  PFE::CExpressionNamespace* space_ = nullptr;
  PFE::CUartOutputPoint* device_ = nullptr;
  std::vector<PFE::CInputExpression*> points_;
  char destination_[256] = {};
};

}  // namespace uartfuzz
