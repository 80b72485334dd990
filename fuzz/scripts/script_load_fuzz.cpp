// Loads arbitrary bytes as a script the way the executer loads a script
// string: parse, create every command through the command factory, then bind
// them to a session (prepare, initialize), copy session variables into their
// bound attributes, write their trace texts and abort them again. Nothing is
// run. Whatever the input, none of it may crash, assert or leak.
// script_load_fuzz.dict holds words of scripts for a fuzzing run (-dict=).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/mmu/bad_alloc.h"
#include "core/osswin32/os_service_mgr.h"
#include "embroidery/ebyi/eby_cmds.h"
#include "embroidery/emfi/emf_cmds.h"
#include "embroidery/emmcmd/emmcmd_registration.h"
#include "embroidery/emmcmdans/module_cmds_ans.h"
#include "fuzz_target.h"
#include "platform/oxf/om_thread.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmd_tracer.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/text_file.h"

namespace script_load_fuzz {

namespace {

// What the running system has and a loaded script relies on: the commands
// registered (those of the script package, the embroidery interface, the
// external medium and the embroidery module), the OS services (time values),
// and an answer to a pool that runs dry (the exception manager's, in the
// system), so that a large input is served from the heap instead of
// stopping.
oxf::OMThread& setUp() {
  CMDI::registerCommands();
  EBYI::registerCommands();
  EMFI::registerCommands();
  EMMCmd::registerCommands();
  EMMCmdANS::registerCommands();
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  MMU::CBadAlloc::setMemoryPoolEmptyCallback([](const char*, std::int32_t) {});
  // The sessions' thread: commands are bound to it, never run on it.
  static oxf::OMThread thread("FUZZ");
  return thread;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static oxf::OMThread& thread = setUp();
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The session outlives the commands bound to it.
  CMDI::CCmdSession session(&thread, nullptr);
  CMDI::CCmdComposite root;
  {
    SERI::CTextFileInput::TReaderPtr reader(
        new SERI::CStringBufferReader(text.data(), static_cast<std::int32_t>(text.size())));
    SERI::CTextFileInput input(reader, SERI::eFormatXmlenv);
    if (input.isGood()) input.doReadObject(root);
    if (!input.isGood()) return 0;
  }

  CMDI::CVariableContext& variables = *session.getVariableContext(true);
  variables.setValue("a", 1.5);
  variables.setValue("b", -3);
  variables.setValue("c", 1e12);
  variables.setValue("n", std::nan(""));
  root.prepare(&session);
  root.initialize();
  for (CMDI::ICmd* command : root.getCommands()) {
    command->resolveVariables();
    (void)CMDI::ICmd::CTracer::getText(*command, true);
  }
  (void)CMDI::ICmd::CTracer::getText(root, true);
  root.abort();
  return 0;
}

VYX_FUZZ_TARGET(script_load_fuzz, fuzzOneInput, nullptr);

}  // namespace script_load_fuzz
