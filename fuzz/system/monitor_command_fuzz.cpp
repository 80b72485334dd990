// Takes arbitrary bytes as messages a host monitor sends to the trace
// control's monitor port (81): the first byte says how many messages the
// rest is cut into. The trace controller carries each out (identify, values,
// reactives, source levels, thread configuration, log export, others) and
// answers on the port. Whatever the bytes, nothing may crash, assert or
// leak, and the levels stay within the trace's own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/osswin32/os_service_mgr.h"
#include "fuzz_target.h"
#include "platform/os/system_path.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"
#include "support/host_double.h"
#include "system/tcs/trace_control_mgr.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_writers.h"
#include "system/thm/thread_mgr.h"
#include "system/thmi/win_thread.h"

namespace monitor_command_fuzz {

namespace {

class CNoWinThread final : public THMI::IWinThread {
 public:
  oxf::OMThread* getThread() override { return nullptr; }
  void shutdown() override {}
};

struct CTraceRig {
  CTraceRig() {
    oxf::VirtualClock::enable();
    if (!oxf::OXF::initialize()) std::abort();
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
    std::string root = (std::filesystem::temp_directory_path() / "vyx-fuzz-XXXXXX").string();
    if (::mkdtemp(root.data()) == nullptr) std::abort();
    osl::setDataRoot(root);
    FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
    THMI::IWinThread::setInstance(new CNoWinThread());
    THM::CThreadMgr::create();
    TCSI::CObservablesAdmin::create();
    TCSI::setStdOutLineSink([](std::string_view) {});
    host = new vyxtest::CHostDouble();
    manager = new TCS::CTraceControlMGR();
    manager->registerWithThreadManager();
    manager->create();
    oxf::VirtualClock::advance(2000);
  }
  vyxtest::CHostDouble* host = nullptr;
  TCS::CTraceControlMGR* manager = nullptr;
};

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static CTraceRig* const rig = new CTraceRig();
  if (size == 0) return 0;
  const std::size_t pieces = (data[0] % 4) + 1;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t step = rest.size() / pieces + 1;
  vyxtest::CHostPort* const monitor = rig->host->port(81);
  if (monitor == nullptr) std::abort();
  for (std::size_t at = 0; at < rest.size(); at += step) monitor->receive(rest.substr(at, step));
  oxf::VirtualClock::drain();
  monitor->clearSent();
  rig->host->port(80)->clearSent();
  return 0;
}

VYX_FUZZ_TARGET(monitor_command_fuzz, fuzzOneInput, nullptr);

}  // namespace monitor_command_fuzz
