/*
 * Counts message references, deletes a message with its last one, and formats messages for traces.
 */
#include "core/msbi/msg.h"

#include "core/ossi/os_service_mgr.h"
#include "system/tcsi/assertion.h"

namespace MSBI {

namespace {
constexpr const char* kSource = "msbi/defaultconfig/cmsg";
}

CMsg::~CMsg() { TCSI::assertThat(refCount_ == 0, kSource); }

void CMsg::addRef() { OSSI::ossInterlockedIncrement(refCount_); }

// A new message has count 0: a release without an earlier addRef would count to -1 and delete
// nothing.
void CMsg::release() {
  if (OSSI::ossInterlockedDecrement(refCount_) == 0) deleteThis();
}

void CMsg::deleteThis() { delete this; }

BTI::ITypedWriter& dumpMsg(BTI::ITypedWriter& writer, const IMsg& msg) {
  msg.dumpName(writer);
  writer.writeCString("  ");
  return msg.dumpFields(writer);
}

}  // namespace MSBI
