// `CSwcCommandSupplierCB`: how a strategy of the regular command supplier
// asks its owner to switch strategies (see swc_cmd_supplier_strategy.h). The
// regular command supplier is the one implementation; the interface's own
// bodies are reached only by mistake and stop the system.
#pragma once

namespace REZ {

class CSwcCommandSupplierCB {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cswccommandsuppliercb";

  virtual ~CSwcCommandSupplierCB() = default;

  // ---- in slot order ----
  virtual void startBackSteppingRestoring();
  virtual void startRegularSewing();
};

}  // namespace REZ
