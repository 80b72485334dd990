/*
 * Fetches the stored presser feet names as one text through the persistence manager, with
 * describe() binding the stored "Names" to the member that load() fills or clears.
 */
#include "ui/embroidery/uiceby/eby_presser_feet.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/trace_source.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {

void CUICEbyPresserFeet::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> names("Names", &names_);
  context.addSimple(names);
}

bool CUICEbyPresserFeet::load() {
  PLAI::IPersistenceMGR* const store = PLAI::IPersistenceMGR::getInstance();
  if (store == nullptr || !store->loadObject(*this)) {
    // Drops names left by an earlier successful load.
    names_.clear();
    traceLine(TCSI::eTraceWarning, "CUICEbyPresserFeet: no presser feet (EBY_UIPresserFeet 1); none is offered.");
    return false;
  }
  return true;
}

}  // namespace UICEby
