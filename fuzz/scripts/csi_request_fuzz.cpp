// Takes arbitrary bytes as the host's streams to the command script
// interpreter: the first byte says which port. On port 2 the stream is taken
// apart as a command and, when it holds one, its script is loaded the way
// the interpreter loads it and answered with its variables; on port 22 the
// stream's string is taken as a variable request and answered. Nothing is
// run. Whatever the input, none of it may crash, assert or leak, and every
// answer must be framed with its own length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "core/mmu/bad_alloc.h"
#include "core/osswin32/os_service_mgr.h"
#include "fuzz_target.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/csi/command_script_interpreter.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/text_file.h"

namespace csi_request_fuzz {

namespace {

using TInterpreter = CSI::CCommandScriptInterpreter;

void setUp() {
  CMDI::registerCommands();
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  MMU::CBadAlloc::setMemoryPoolEmptyCallback([](const char*, std::int32_t) {});
}

// A response must carry the length of what it frames.
void checkFramed(const std::string& response) {
  const std::string start = TInterpreter::kResponseStart;
  const std::string end = TInterpreter::kResponseEnd;
  const std::size_t inner = response.size() - start.size() - TInterpreter::kLengthWidth - end.size();
  if (std::stoul(response.substr(start.size(), TInterpreter::kLengthWidth)) != inner) std::abort();
}

void command(const std::string& stream) {
  std::string script;
  std::string problem;
  if (!TInterpreter::parseCommand(stream, script, problem)) {
    if (problem.empty()) std::abort();
    checkFramed(TInterpreter::buildResponse(false, nullptr));
    return;
  }
  CMDI::CCmdComposite root;
  SERI::CTextFileInput::TReaderPtr reader(
      new SERI::CStringBufferReader(script.data(), static_cast<std::int32_t>(script.size())));
  SERI::CTextFileInput input(reader, SERI::eFormatXmlenv);
  if (input.isGood()) input.doReadObject(root);
  std::map<std::string, double> variables{{script.substr(0, 40), static_cast<double>(script.size())}};
  checkFramed(TInterpreter::buildResponse(input.isGood(), &variables));
}

void variableRequest(const std::string& stream) {
  SERI::CBinaryBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
  std::string text;
  reader.readString(text);
  if (!reader.isGood()) return;
  const TInterpreter::CScriptVariableHandler::CRequest request =
      TInterpreter::CScriptVariableHandler::parseRequest(text);
  (void)TInterpreter::CScriptVariableHandler::formatVariable(request.name, request.value);
  std::map<std::string, double> variables{{request.name, request.value}};
  checkFramed(TInterpreter::buildResponse(true, &variables));
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  if (size == 0) return 0;
  const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    variableRequest(stream);
  } else {
    command(stream);
  }
  return 0;
}

VYX_FUZZ_TARGET(csi_request_fuzz, fuzzOneInput, nullptr);

}  // namespace csi_request_fuzz
