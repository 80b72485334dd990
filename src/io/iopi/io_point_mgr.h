// The I/O point manager as other packages reach it: the registry of the
// machine's hardware points by name, one per process.
#pragma once

#include <string>

#include "io/iopi/io_point.h"

namespace IOPI {

class IIOPointMGR {
 public:
  virtual ~IIOPointMGR() = default;

  // The point registered under the name, or null.
  virtual IIOPoint* getIOPoint(const std::string& name) = 0;
  // Registers the point (not owned) under the name; false when the name is
  // taken or no point is given.
  virtual bool registerIOPoint(const std::string& name, IIOPoint* point) = 0;
  // False when nothing is registered under the name.
  virtual bool unregisterIOPoint(const std::string& name) = 0;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IIOPointMGR* instance);
  // The installed one, or null.
  static IIOPointMGR* getInstance() noexcept;
};

}  // namespace IOPI
