#include "io/iopmgr/io_point_mgr.h"

namespace IOPMgr {

IOPI::IIOPoint* CIOPointMGR::getIOPoint(const std::string& name) {
  std::lock_guard lock(mutex_);
  const auto found = points_.find(name);
  return found != points_.end() ? found->second : nullptr;
}

bool CIOPointMGR::registerIOPoint(const std::string& name, IOPI::IIOPoint* point) {
  if (point == nullptr) return false;
  std::lock_guard lock(mutex_);
  return points_.emplace(name, point).second;
}

bool CIOPointMGR::unregisterIOPoint(const std::string& name) {
  std::lock_guard lock(mutex_);
  return points_.erase(name) > 0;
}

}  // namespace IOPMgr
