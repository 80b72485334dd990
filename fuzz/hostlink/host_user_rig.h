// What the fuzz targets of the host link's port users share: the runtime
// with the thread manager (real time, as the benchmarks have it), message
// delivery started, and the host double in place of the host link.
#pragma once

#include "../../bench/core/bench_threads.h"
#include "core/mmu/bad_alloc.h"
#include "core/msgi/msg_channel.h"
#include "core/osswin32/os_service_mgr.h"
#include "platform/oxf/oxf.h"
#include "support/host_double.h"
#include "system/thm/thread_mgr.h"

namespace vyxfuzz {

// Runs a job on a working thread after everything queued there before it,
// and waits for it.
using CThreadRunner = benchsupport::CRunner;

// Built once per process: nothing of it is ever torn down.
inline void setUpRuntime() {
  oxf::OXF::initialize();
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  // A pool that runs dry is served from the heap, as the exception manager
  // lets the system do.
  MMU::CBadAlloc::setMemoryPoolEmptyCallback([](const char*, std::int32_t) {});
  THMI::IWinThread::setInstance(new benchsupport::CWinThread());
  THM::CThreadMgr::create();
  MSGI::startMessageDelivery();
}

}  // namespace vyxfuzz
