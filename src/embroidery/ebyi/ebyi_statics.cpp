#include "embroidery/ebyi/ebyi_statics.h"

#include "embroidery/ebyi/eby_messages.h"

namespace EBYI {

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("EBYI", TCSI::eTraceWarning);
  return source;
}

void buildStatics() {
  (void)getTraceSource();
  TEbyMessageClasses::buildPoolsAndChannels();
  (void)CMsgEBYRunningIsAllowed::getLastMessage();
  (void)CMsgEBYModuleSensorsActiveState::getLastMessage();
  (void)CMsgEBYErrorCode::getLastMessage();
  (void)CMsgEBYStitchingStatus::getLastMessage();
  (void)CMsgEBYStitchingStopped::getLastMessage();
  (void)CMsgEBYHoopStatus::getLastMessage();
}

void registerMessages() { TEbyMessageClasses::registerCreators(); }

}  // namespace EBYI
