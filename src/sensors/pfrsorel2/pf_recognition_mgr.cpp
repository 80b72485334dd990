#include "sensors/pfrsorel2/pf_recognition_mgr.h"

namespace PFRSorel2 {

using TSlot = SYM::TManagerSlot<CPFRecognitionMGR>;

void CPFRecognitionMGR::setInstance(CPFRecognitionMGR* manager) {
  TSlot::install(manager, "pfrsorel2/defaultconfig/cpfrecognitionmgr");
}
CPFRecognitionMGR* CPFRecognitionMGR::instance() { return TSlot::get(); }

}  // namespace PFRSorel2
