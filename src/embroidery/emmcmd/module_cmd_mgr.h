// The embroidery module's command manager as other packages reach it: one per
// process. It makes the module variant's design feed and hoop object and
// owns the variant's module command creator and module EEPROM parameter
// list; the embroidery manager calls it in its life-cycle phases.
//
// `CModuleCmdMgr` is the base of every variant's manager: it ends and reads
// the registered module objects; the variant makes them.
#pragma once

namespace oxf {
class OMThread;
}

namespace EBYI {
class IEbyDesign;
class IEbyHoop;
}  // namespace EBYI

namespace EMMCmd {

class IModuleCmdMgr {
 public:
  virtual ~IModuleCmdMgr() = default;

  // Asserts when the argument is null or one is installed already.
  static void setInstance(IModuleCmdMgr* instance);
  // The installed one, or null.
  static IModuleCmdMgr* getInstance() noexcept;
  // Deletes the installed one, if any, and the module code's parameter
  // reader (emm_parameter_reader.h).
  static void destroyInstance();

  // A new design feed of the module variant on the thread (the embroidery
  // manager's); the caller installs it.
  virtual EBYI::IEbyDesign* createEbyDesign(oxf::OMThread* thread) = 0;
  // A new hoop object of the module variant; the caller installs it.
  virtual EBYI::IEbyHoop* createEbyHoop() = 0;
  // Makes and installs the variant's module command creator and module
  // EEPROM parameter list.
  virtual void createModuleObjects() = 0;
  // Deletes the installed parameter list and command creator.
  virtual void deleteModuleObjects() = 0;
  // Reads the parameter list's configuration; false when that fails.
  virtual bool doReadConfiguration() = 0;
  // True when the parameter list finds the persistence manager.
  virtual bool doResolveRelations() = 0;
};

class CModuleCmdMgr : public IModuleCmdMgr {
 public:
  // Also deletes the module code's parameter reader.
  ~CModuleCmdMgr() override;

  // Nothing in the base: the variant makes and registers its creator and
  // parameter list.
  void createModuleObjects() override {}
  // Deletes the registered parameter list, then the registered creator.
  void deleteModuleObjects() override;
  // What loading the registered parameter list answers; a missing list is
  // an assertion.
  bool doReadConfiguration() override;
  // True when a persistence manager is registered.
  bool doResolveRelations() override;
};

}  // namespace EMMCmd
