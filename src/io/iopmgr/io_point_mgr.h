// The I/O point manager. So far it is only installed; registering and finding
// points comes with the I/O layer.
#pragma once

#include "io/iopi/io_point_mgr.h"

namespace IOPMgr {

class CIOPointMGR final : public IOPI::IIOPointMGR {};

}  // namespace IOPMgr
