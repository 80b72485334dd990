// Common base of the sewing controller's working parts: the controller keeps
// them in one list and deletes them through it.
#pragma once

namespace SWC {

class ASwcObject {
 public:
  ASwcObject() = default;
  ASwcObject(const ASwcObject&) = delete;
  ASwcObject& operator=(const ASwcObject&) = delete;
  virtual ~ASwcObject() = default;
};

}  // namespace SWC
