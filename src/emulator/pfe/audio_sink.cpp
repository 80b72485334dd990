#include "emulator/pfe/audio_sink.h"

namespace PFE {

TCSI::CTraceSource& CAudioSink::traceSource() {
  static TCSI::CTraceSource source("PFEAudio", TCSI::eTraceInfo);
  return source;
}

std::string CAudioSink::describe(const AODI::CMsgAODStartPlayingWaveFile& request) {
  std::string line = "sound " + std::to_string(request.getSoundEnum()) + " repeat " +
                     std::to_string(request.getRepeat());
  if (!request.getFileName().empty()) line += " file " + request.getFileName();
  return line;
}

void CAudioSink::onMessage(AODI::CMsgAODStartPlayingWaveFile& request) {
  requests_.fetch_add(1);
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) return;
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindIn)->writeString(describe(request));
}

}  // namespace PFE
