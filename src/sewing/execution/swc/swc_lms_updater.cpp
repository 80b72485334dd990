#include "sewing/execution/swc/swc_lms_updater.h"

#include <string_view>

#include "sewing/execution/swc/swc_execution_journal.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kSource = "swc/defaultconfig/cswclmsupdater";
constexpr std::string_view kOwner = "CSwcLMSUpdater";

CSwcLMSUpdater*& theInstance() {
  static CSwcLMSUpdater* instance = nullptr;
  return instance;
}

}  // namespace

void CSwcLMSUpdater::createInstance(oxf::OMThread* thread) {
  if (theInstance() == nullptr) theInstance() = new CSwcLMSUpdater(thread);
}

void CSwcLMSUpdater::deleteInstance() {
  delete theInstance();
  theInstance() = nullptr;
}

CSwcLMSUpdater* CSwcLMSUpdater::getInstance() {
  TCSI::assertThat(theInstance() != nullptr, kSource);
  return theInstance();
}

bool CSwcLMSUpdater::hasInstance() { return theInstance() != nullptr; }

void CSwcLMSUpdater::activate() { journalNote(kOwner, "activate"); }
void CSwcLMSUpdater::deactivate() { journalNote(kOwner, "deactivate"); }
void CSwcLMSUpdater::enterRecordableSegment() { journalNote(kOwner, "enterRecordableSegment"); }
void CSwcLMSUpdater::exitRecordableSegment() { journalNote(kOwner, "exitRecordableSegment"); }
void CSwcLMSUpdater::requestUpdateLMSValue(const PARI::TParameterConstPtr& delta) {
  journalNote(kOwner, "requestUpdateLMSValue", delta);
}

}  // namespace SWC
