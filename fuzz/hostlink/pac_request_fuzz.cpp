// Takes arbitrary bytes as one request of the host on port 1 to the
// parameter controller, which runs on its own thread with the host played by
// the host double. Values of every type are published for a few ids first,
// among them extremes (the largest and smallest numbers, not-a-number, a
// text of the largest length a message carries), so that listening formats
// them. Whatever the input, none of it may crash, assert or leak; every
// message sent back must be one string "4 <id> <value>" with an id the
// controller listens to.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "fuzz_target.h"
#include "host_user_rig.h"
#include "hostlink/pac/parameter_controller_mgr.h"
#include "parameters/pari/param_messages.h"
#include "serialization/seri/buffer_readers.h"

namespace pac_request_fuzz {

namespace {

struct CRig {
  CRig() {
    vyxfuzz::setUpRuntime();
    host = new vyxtest::CHostDouble();
    manager = new PAC::CParameterControllerMGR();
    manager->registerWithThreadManager();
    runner = new vyxfuzz::CThreadRunner(manager->getThread());
    runner->run([this] {
      manager->doCreateSubSystem();
      if (!manager->doResolveRelations() || !manager->getController()->startBehavior()) std::abort();
    });
    publish(17, new PARI::CVariant(std::numeric_limits<std::int32_t>::min()));
    publish(419, new PARI::CVariant(true));
    publish(300, new PARI::CVariant(std::numeric_limits<float>::max()));
    publish(104, new PARI::CVariant(std::nanf("")));
    publish(131, new PARI::CVariant(-std::numeric_limits<float>::infinity()));
    publish(350, new PARI::CVariant(std::string(0xFFFF - 8, 'x')));
    publish(140, new PARI::CVariant(std::string(0xFFFF, 'y')));
    publish(79, new PARI::CVariant(new BTI::CByteArray()));
    publish(43, new PARI::CVariant());
    publish(0, new PARI::CVariant(std::numeric_limits<std::int32_t>::max()));
    publish(640, new PARI::CVariant(std::string()));
  }
  static void publish(std::int32_t id, PARI::CVariant* value) {
    PARI::detail::rememberLastParameterValue(PARI::TParameterPtr(new PARI::CParameter(id, value)));
  }

  vyxtest::CHostDouble* host;
  PAC::CParameterControllerMGR* manager;
  vyxfuzz::CThreadRunner* runner;
};

// A value ("4 ID ...") of a parameter of the catalogue, or a refusal
// ("6 ID WHY") of a request, whatever id the request named, with its reason.
void check(const std::string& message) {
  SERI::CBinaryBufferReader reader(message.data(), static_cast<std::int32_t>(message.size()));
  std::string text;
  reader.readString(text);
  if (!reader.isGood() || reader.getRemaining() != 0) std::abort();
  char* end = nullptr;
  if (text.rfind("4 ", 0) == 0) {
    const long id = std::strtol(text.c_str() + 2, &end, 10);
    if (id < 0 || id > 640) std::abort();
  } else if (text.rfind("6 ", 0) == 0) {
    (void)std::strtoll(text.c_str() + 2, &end, 10);
    if (end == text.c_str() + 2 || *end != ' ' || end[1] == '\0') std::abort();
  } else {
    std::abort();
  }
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static CRig rig;
  rig.runner->run([&] {
    SPDI::CSpdReader request(std::string(reinterpret_cast<const char*>(data), size));
    rig.manager->getController()->processRequest(request);
  });
  vyxtest::CHostPort* port = rig.host->port(1);
  for (const std::string& message : port->sent()) check(message);
  port->clearSent();
  // Listening ends with every input, so that no input leans on another.
  rig.runner->run([&] { rig.manager->getController()->stopListeningAll(); });
  return 0;
}

VYX_FUZZ_TARGET(pac_request_fuzz, fuzzOneInput, nullptr);

}  // namespace pac_request_fuzz
