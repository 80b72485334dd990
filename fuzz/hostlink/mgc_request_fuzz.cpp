// Takes arbitrary bytes as the host's texts to the message controller, which
// runs on its own thread with the host played by the host double and every
// message class the program registers. The first byte chooses:
//   0  the rest is an injection text (port 6);
//   1  the rest is a registration text (port 5);
//   2+ the next two bytes pick a registered class; the controller is
//      registered for it, and a message of it is injected whose attribute
//      values are replaced, one by one, by values the following bytes pick
//      from a list of extremes (largest and smallest numbers, not-a-number,
//      empty and very long texts, broken quoting).
// Whatever the input, none of it may crash, assert or leak; every request
// on port 6 gets one answer, and every text sent is one whole string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/application_main.h"
#include "core/msgi/msg_factory.h"
#include "fuzz_target.h"
#include "host_user_rig.h"
#include "hostlink/mgc/message_controller_mgr.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/xml_stream.h"

namespace mgc_request_fuzz {

namespace {

const std::vector<std::string>& extremes() {
  static const std::vector<std::string> values = {
      "2147483647 ", "-2147483648 ", "4294967295 ", "4294967296 ", "-1 ", "0 ", "65535 ", "65536 ",
      "1.797693e+308 ", "-1.797693e+308 ", "1e-320 ", "nan ", "inf ", "-inf ", "3.402823e+038 ",
      "\"\"", "\"" + std::string(70000, 'w') + "\"", "\"\\\"", "\"<\"", "\"\"\"", "\"AAAA\"", "\"!!\"",
  };
  return values;
}

struct CRig {
  CRig() {
    vyxfuzz::setUpRuntime();
    VYX::registerMessageClasses();
    classes = MSGI::IMsgFactory::instance().getClassNames();
    host = new vyxtest::CHostDouble();
    manager = new MGC::CMessageControllerMGR();
    manager->registerWithThreadManager();
    runner = new vyxfuzz::CThreadRunner(manager->getThread());
    runner->run([this] {
      manager->doCreateSubSystem();
      if (!manager->doResolveRelations() || !manager->getReceiver()->startBehavior() ||
          !manager->getSender()->startBehavior()) {
        std::abort();
      }
    });
  }

  std::vector<std::string> classes;
  vyxtest::CHostDouble* host;
  MGC::CMessageControllerMGR* manager;
  vyxfuzz::CThreadRunner* runner;
};

std::string portString(const std::string& text) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  writer.writeString(text.substr(0, 0xFFFF));
  writer.flush();
  return bytes;
}

// A message of the class with its own values, written as the host would.
std::string sampleText(const std::string& className) {
  MSGI::IMessage* sample = MSGI::IMsgFactory::notPooledInstance().create(className);
  sample->addRef();
  std::string text;
  {
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLStreamer streamer(&writer);
    SERI::CComplexAttribute message("Message", sample);
    streamer.doWriteComplexAttribute(message);
    writer.flush();
  }
  sample->release();
  return text;
}

// Every value between a start tag and its end tag, replaced in turn by the
// extreme the next byte picks (the value stays while bytes last).
std::string withExtremes(const std::string& text, const std::uint8_t* data, std::size_t size) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t close = text.find('>', at);
    if (close == std::string::npos) break;
    out.append(text, at, close + 1 - at);
    at = close + 1;
    const std::size_t next = text.find('<', at);
    if (next == std::string::npos) break;
    const bool isValue = next > at && text.compare(next, 2, "</") == 0;
    if (isValue && size > 0) {
      out += extremes()[data[0] % extremes().size()];
      ++data;
      --size;
    } else {
      out.append(text, at, next - at);
    }
    at = next;
  }
  out.append(text, std::min(at, text.size()), std::string::npos);
  return out;
}

void checkStrings(vyxtest::CHostPort& port, std::size_t expected) {
  const std::vector<std::string> sent = port.sent();
  if (expected != SIZE_MAX && sent.size() != expected) std::abort();
  for (const std::string& message : sent) {
    SERI::CBinaryBufferReader reader(message.data(), static_cast<std::int32_t>(message.size()));
    std::string text;
    reader.readString(text);
    if (!reader.isGood() || reader.getRemaining() != 0) std::abort();
  }
  port.clearSent();
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static CRig rig;
  if (size == 0) return 0;
  vyxtest::CHostPort& injections = *rig.host->port(6);
  vyxtest::CHostPort& registrations = *rig.host->port(5);
  std::size_t requests = 0;
  std::string className;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 0) {
    injections.receive(portString(rest));
    requests = 1;
  } else if (data[0] == 1) {
    registrations.receive(portString(rest));
  } else if (size >= 3 && !rig.classes.empty()) {
    className = rig.classes[(data[1] | (data[2] << 8)) % rig.classes.size()];
    registrations.receive(portString(" <Register> 1 </Register> <MessageName> \"" + className + "\" </MessageName> "));
    injections.receive(portString(withExtremes(sampleText(className), data + 3, size - 3)));
    requests = 1;
  }
  // The requests, then the deliveries they posted to the same thread.
  rig.runner->run([] {});
  rig.runner->run([] {});
  checkStrings(injections, requests);
  checkStrings(registrations, SIZE_MAX);
  if (!className.empty()) {
    registrations.receive(portString(" <Register> 0 </Register> <MessageName> \"" + className + "\" </MessageName> "));
    rig.runner->run([] {});
  }
  return 0;
}

VYX_FUZZ_TARGET(mgc_request_fuzz, fuzzOneInput, nullptr);

}  // namespace mgc_request_fuzz
