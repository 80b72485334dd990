#include "sewing/controller/swc/stitch_manager.h"

#include "platform/oxf/om_reactive.h"
#include "sewing/controller/swc/swc_events.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {
constexpr const char* kSource = "swc/defaultconfig/cstitchmanager";
}  // namespace

class CStitchManager::CRoot final : public oxf::OMComponentState {
 public:
  explicit CRoot(CStitchManager& owner) : OMComponentState(owner, "CStitchManager") {}
};

class CStitchManager::CWorking final : public oxf::OMOrState {
 public:
  explicit CWorking(oxf::OMOrState& parent) : OMOrState("working", parent) {}
};

class CStitchManager::CSewing final : public oxf::OMLeafState {
 public:
  explicit CSewing(oxf::OMOrState& parent) : OMLeafState("sewing", parent) {}
};

class CStitchManager::CEditing final : public oxf::OMOrState {
 public:
  explicit CEditing(oxf::OMOrState& parent) : OMOrState("editing", parent, true) {}
};

class CStitchManager::CSelected final : public oxf::OMLeafState {
 public:
  explicit CSelected(oxf::OMOrState& parent) : OMLeafState("selected", parent) {}
};

class CStitchManager::CDeselected final : public oxf::OMLeafState {
 public:
  explicit CDeselected(oxf::OMOrState& parent) : OMLeafState("deselected", parent) {}
};

CStitchManager::CStitchManager(oxf::OMThread* thread)
    : OMReactive(thread),
      itsRoot(std::make_unique<CRoot>(*this)),
      itsWorking(std::make_unique<CWorking>(*itsRoot)),
      itsSewing(std::make_unique<CSewing>(*itsWorking)),
      itsEditing(std::make_unique<CEditing>(*itsWorking)),
      itsSelected(std::make_unique<CSelected>(*itsEditing)),
      itsDeselected(std::make_unique<CDeselected>(*itsEditing)) {}

CStitchManager::~CStitchManager() = default;

void CStitchManager::rewind(std::int32_t, std::int32_t, std::int32_t) {}
ISewingController* CStitchManager::getItsISewingController() const { return itsISewingController; }
bool CStitchManager::startBehavior() { return CObservableReactive::startBehavior(); }
void CStitchManager::setItsISewingController(ISewingController* sewingController) {
  itsISewingController = sewingController;
}
bool CStitchManager::loadNewCombination(const SDDI::TCatalogReaderPtr&) { return false; }
void CStitchManager::loadAndInsertPattern(const SDDI::TCatalogReaderPtr&, std::int32_t,
                                          ISewingController*) {}
void CStitchManager::loadCombinationAndReplacePattern(const SDDI::TCatalogReaderPtr&, std::int32_t,
                                                      ISewingController*) {}
void CStitchManager::removePatternFromCombination(std::int32_t, ISewingController*) {}
void CStitchManager::rewindToStart() {}
bool CStitchManager::saveCombination(const SDDI::TCatalogWriterPtr&) { return false; }
void CStitchManager::resetStitchSettings(std::int32_t, bool) {}
std::int32_t CStitchManager::storeCombinationSettings() { return 0; }
void CStitchManager::saveSettings() {}
bool CStitchManager::applyConnectingStitches(const PARI::TParameterConstPtr&) { return false; }
void CStitchManager::quitEditing() {}
void CStitchManager::toSwcQuitEditing() {}
void CStitchManager::requestStartSewing(std::int32_t) {}
void CStitchManager::toSwcStartSewing(std::int32_t) {}
void CStitchManager::enterEditing() {}
void CStitchManager::validateSelection() {}
void CStitchManager::invalidateSelection() {}
void CStitchManager::requestPostProcessing() {
  if (evSwcPostProcessing::getUsedCount() != 0) return;
  post(new evSwcPostProcessing());
}

void CStitchManager::post(oxf::OMEvent* event) {
  if (send(event)) return;
  delete event;
  TCSI::assertThat(false, kSource);
}
void CStitchManager::releaseTieUpStitches() {}
bool CStitchManager::isCombinationEmpty() { return true; }
std::uint16_t CStitchManager::getCombinationObjectId() { return 0; }
bool CStitchManager::getCombinationTitle(std::string&) { return false; }
void CStitchManager::exportSewnStitches(bool) {}
void CStitchManager::notifyModeChanged() {}
void CStitchManager::reapplyCombinationMode() {}
bool CStitchManager::isImplicitRewindRequired() { return true; }
bool CStitchManager::isMachineStopped(ISewingController*) { return true; }

}  // namespace SWC
