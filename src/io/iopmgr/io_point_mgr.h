// The I/O point manager. So far it only keeps the points registered with it
// by name; the configured points, their loader and the unknown-name reports
// come with the I/O layer.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "io/iopi/io_point_mgr.h"

namespace IOPMgr {

class CIOPointMGR final : public IOPI::IIOPointMGR {
 public:
  IOPI::IIOPoint* getIOPoint(const std::string& name) override;
  bool registerIOPoint(const std::string& name, IOPI::IIOPoint* point) override;
  bool unregisterIOPoint(const std::string& name) override;

 private:
  std::mutex mutex_;
  std::map<std::string, IOPI::IIOPoint*> points_;
};

}  // namespace IOPMgr
