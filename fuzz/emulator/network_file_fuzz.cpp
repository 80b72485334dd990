// Reads arbitrary bytes as the emulator's network file and builds the
// network from them, on a framework thread as the emulator does, then
// triggers every top-level node once. Whatever the input: no crash, no
// assertion, no leak, and either a built network whose nodes all have their
// names, or an empty one with the fault that emptied it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/mmu/bad_alloc.h"
#include "core/osswin32/os_service_mgr.h"
#include "emulator/pfe/expression_namespace.h"
#include "fuzz_target.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/oxf.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffered_file.h"
#include "serialization/seri/text_file.h"
#include "system/thm/thread_mgr.h"
#include "system/thmi/thread_owner.h"

namespace network_file_fuzz {

namespace {

void check(bool rule) {
  if (!rule) std::abort();
}

class COwner final : public THMI::IThreadOwner {
 public:
  const char* getName() const override { return "PFE"; }
  unsigned getDefaultPriority() const override { return 15; }
};

// Runs one job at a time on the emulator's kind of thread, and waits for it.
class CRunner final : public oxf::OMReactive {
 public:
  explicit CRunner(oxf::OMThread* thread) : oxf::OMReactive(thread) { startBehavior(); }
  oxf::TakeEventStatus handleEvent(oxf::OMEvent&) override {
    job_();
    done_.signal();
    return oxf::eEventConsumed;
  }
  void run(std::function<void()> job) {
    job_ = std::move(job);
    check(send(new oxf::OMEvent(1)));
    done_.wait();
  }

 private:
  std::function<void()> job_;
  oxf::OMOSEventFlag done_;
};

// The runtime, the OS services (time stamps), the thread manager with the
// thread "PFE", and an answer to a pool that runs dry.
CRunner& setUp() {
  check(oxf::OXF::initialize());
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  MMU::CBadAlloc::setMemoryPoolEmptyCallback([](const char*, std::int32_t) {});
  THM::CThreadMgr::create();
  static COwner owner;
  THM::CThreadMgr::instance().registerThreadOwner(&owner);
  static CRunner runner(owner.getThread());
  return runner;
}

void checkNamed(const PFE::CExpression& node) {
  check(!node.getName().empty());
  for (const auto& [key, sub] : node.getSubExpressions()) {
    check(sub->getName() == node.getName() + "." + key);
    checkNamed(*sub);
  }
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static CRunner& runner = setUp();
  const std::string text(reinterpret_cast<const char*>(data), size);
  runner.run([&] {
    PFE::CExpressionNamespace network;
    SERI::CTextFileInput::TReaderPtr reader(
        new SERI::CStringBufferReader(text.data(), static_cast<std::int32_t>(text.size())));
    SERI::CTextFileInput input(reader, SERI::eFormatXmlenv);
    network.read(input, "fuzz.xml");
    network.link();
    if (!network.getFault().empty()) {
      check(network.getExpressions().empty());
      return;
    }
    for (const auto& [name, node] : network.getExpressions()) {
      check(node->getName() == name);
      checkNamed(*node);
    }
    for (const auto& [name, node] : network.getExpressions()) node->trigger();
  });
  return 0;
}

VYX_FUZZ_TARGET(network_file_fuzz, fuzzOneInput, nullptr);

}  // namespace network_file_fuzz
