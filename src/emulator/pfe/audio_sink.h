// The emulated machine's audio output: it takes the user interface's
// requests to play a sound (`CMsgAODStartPlayingWaveFile`) and, having no
// loudspeaker, writes each as one line "sound N repeat R" (with " file F"
// when a wave file is named) on its own trace source "PFEAudio", which shows
// every request by default. It counts the requests it took.
//
// Threads: made on the emulator's thread, where its requests arrive; the
// count may be read from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "machine/aodi/aod_messages.h"
#include "system/tcsi/trace_source.h"

namespace PFE {

class CAudioSink final : public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver {
 public:
  // Built on first use; level Info.
  static TCSI::CTraceSource& traceSource();
  // The line a request is written as.
  static std::string describe(const AODI::CMsgAODStartPlayingWaveFile& request);

  void onMessage(AODI::CMsgAODStartPlayingWaveFile& request) override;
  std::uint32_t getRequestCount() const noexcept { return requests_.load(); }

 private:
  std::atomic<std::uint32_t> requests_{0};
};

}  // namespace PFE
