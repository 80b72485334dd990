#include "sewing/controller/swc/swc_combination_starter.h"

#include "platform/oxf/om_reactive.h"

namespace SWC {

class CSwcCombinationStarter::CRoot final : public oxf::OMComponentState {
 public:
  explicit CRoot(CSwcCombinationStarter& owner) : OMComponentState(owner, "CSwcCombinationStarter") {}
};

class CSwcCombinationStarter::CWorking final : public oxf::OMOrState {
 public:
  explicit CWorking(oxf::OMOrState& parent) : OMOrState("working", parent) {}
};

class CSwcCombinationStarter::CRegularSewing final : public oxf::OMLeafState {
 public:
  explicit CRegularSewing(oxf::OMOrState& parent) : OMLeafState("regularSewing", parent) {}
};

class CSwcCombinationStarter::CLengthControlMode final : public oxf::OMOrState {
 public:
  explicit CLengthControlMode(oxf::OMOrState& parent) : OMOrState("lengthControlMode", parent) {}
};

class CSwcCombinationStarter::CSewingStCnt final : public oxf::OMLeafState {
 public:
  explicit CSewingStCnt(oxf::OMOrState& parent) : OMLeafState("sewingStCnt", parent) {}
};

class CSwcCombinationStarter::CSewingManual final : public oxf::OMLeafState {
 public:
  explicit CSewingManual(oxf::OMOrState& parent) : OMLeafState("sewingManual", parent) {}
};

class CSwcCombinationStarter::CSewingLMS final : public oxf::OMLeafState {
 public:
  explicit CSewingLMS(oxf::OMOrState& parent) : OMLeafState("sewingLMS", parent) {}
};

CSwcCombinationStarter::CSwcCombinationStarter(ISewingController* sewingController,
                                               oxf::OMThread* thread)
    : OMReactive(thread),
      itsISewingController(sewingController),
      itsRoot(std::make_unique<CRoot>(*this)),
      itsWorking(std::make_unique<CWorking>(*itsRoot)),
      itsRegularSewing(std::make_unique<CRegularSewing>(*itsWorking)),
      itsLengthControlMode(std::make_unique<CLengthControlMode>(*itsWorking)),
      itsSewingStCnt(std::make_unique<CSewingStCnt>(*itsLengthControlMode)),
      itsSewingManual(std::make_unique<CSewingManual>(*itsLengthControlMode)),
      itsSewingLMS(std::make_unique<CSewingLMS>(*itsLengthControlMode)) {}

CSwcCombinationStarter::~CSwcCombinationStarter() = default;

void CSwcCombinationStarter::setControlLinkValue(const PARI::TParameterPtr&,
                                                 const USPI::CElementScope*, bool, bool, bool,
                                                 std::int32_t) {}
bool CSwcCombinationStarter::startBehavior() { return CObservableReactive::startBehavior(); }
bool CSwcCombinationStarter::rewindAndInitialise(std::int32_t, std::int32_t, std::int32_t, bool) {
  return false;
}
std::int32_t CSwcCombinationStarter::startCombination(std::int32_t kind) { return kind; }
void CSwcCombinationStarter::rewindToFirstPattern() {}
void CSwcCombinationStarter::rewindToLMSPattern() {}
void CSwcCombinationStarter::rewindToManualPattern() {}
void CSwcCombinationStarter::rewindToMmCounterPattern() {}
void CSwcCombinationStarter::rewindToStitchCounterPattern() {}
void CSwcCombinationStarter::saveLengthControlMode() {}
void CSwcCombinationStarter::restoreLengthControlMode() {}
void CSwcCombinationStarter::analyseLengthControlPatterns() {}
void CSwcCombinationStarter::applyLengthControlMode(const PARI::TParameterConstPtr&) {}
void CSwcCombinationStarter::clearCurrentLengthControlPattern() {}
void CSwcCombinationStarter::clearLengthControlPatterns() {}
void CSwcCombinationStarter::enterLengthControlMode() {}
void CSwcCombinationStarter::leaveLengthControlMode() {}
void CSwcCombinationStarter::enterSewingLMS() {}
void CSwcCombinationStarter::enterSewingManual() {}
void CSwcCombinationStarter::enterSewingStCnt() {}

}  // namespace SWC
