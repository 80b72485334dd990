// Takes arbitrary bytes as one message of the host on port 4 of the data
// exchange: the stream finds its frame, the command factory makes the
// command it names, which is run without the machine around it (no bus
// client, no service, no storage device manager) and answered. Whatever the
// input, none of it may crash, assert or leak, and every reply must be a
// whole message (a name and a tag block of whole tags).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/mmu/bad_alloc.h"
#include "core/osswin32/os_service_mgr.h"
#include "adx_message_check.h"
#include "fuzz_target.h"
#include "hostlink/adx/adx_input_stream.h"
#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_trace.h"
#include "hostlink/adx/command_proxy.h"
#include "support/host_double.h"

namespace adx_request_fuzz {

namespace {

class CNoCallback final : public ADX::IDataReceivedCB {
 public:
  void dataReceived() override {}
};

struct CSetUp {
  CSetUp() {
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
    MMU::CBadAlloc::setMemoryPoolEmptyCallback([](const char*, std::int32_t) {});
    ADX::getTraceSource().setLevel(TCSI::eTraceOff);
  }
  vyxtest::CHostDouble host;
  CNoCallback callback;
  ADX::CCommandProxy proxy{&callback, nullptr};
};

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  // Ends with the process, closing port 4 before the host goes.
  static CSetUp setUpOnce;
  CSetUp* setUp = &setUpOnce;
  setUp->host.port(ADX::kDataExchangePort)->receive(std::string(reinterpret_cast<const char*>(data), size));
  const ADX::TCommandPtr command = setUp->proxy.readCommand();
  ADX::CADXInputStream& stream = setUp->proxy.getStream();
  if (stream.getPosition() > static_cast<std::int32_t>(stream.getMessageSize())) std::abort();
  if (command != nullptr) {
    (void)command->execute();
    const std::string reply = command->getReply();
    if (!reply.empty()) vyxfuzz::checkMessage(reply);
    command->skipToRequestEnd();
  }
  // The moves of a skipped rest and of a reader going back.
  stream.setCurrentPos(stream.getPosition() - 3);
  stream.setCurrentPos(static_cast<std::int32_t>(stream.getMessageSize()));
  if (stream.isGood()) std::abort();
  return 0;
}

VYX_FUZZ_TARGET(adx_request_fuzz, fuzzOneInput, nullptr);

}  // namespace adx_request_fuzz
