// The embroidery module's command manager as other packages reach it: one per
// process.
#pragma once

namespace EMMCmd {

class IModuleCmdMgr {
 public:
  virtual ~IModuleCmdMgr() = default;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IModuleCmdMgr* instance);
  // The installed one, or null.
  static IModuleCmdMgr* getInstance() noexcept;
  // Deletes the installed one, if any.
  static void destroyInstance();
};

}  // namespace EMMCmd
