// The embroidery design manager as other packages reach it: one per process.
#pragma once

namespace UEPI {

class IUepMGR {
 public:
  virtual ~IUepMGR() = default;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IUepMGR* instance);
  // The installed one, or null.
  static IUepMGR* getInstance() noexcept;
  // Deletes the installed one, if any.
  static void destroyInstance();
};

}  // namespace UEPI
