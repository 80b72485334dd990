// `CRezManager`: the registry of the sewing processor package's single
// instances. The processor, the element tree editor and packer, the error
// manager with its table and the factories of element defaults, machine
// defaults, operands, elements and edit commands need each other: the
// processor, the editor and the packer report through the error manager,
// elements are made and copied through the element factory, which makes
// their operands through the operand factory, which hands out the machine
// defaults; the editor makes its commands through the edit-command factory,
// and the packer rebuilds stored trees through the element and operand
// factories. The registry creates them all at once, in one fixed order,
// wires them together and hands them out.
//
// Life: created with its services on the first `instance` call, during
// start-up on the main thread, before the sewing controller's thread runs;
// afterwards only read. `destroyInstance` takes everything down again in the
// reverse order (at shut-down, and between tests).
#pragma once

namespace REZ {

class CElementTreeEditor;
class CElementTreePacker;
class CErrorManager;
class CProcessor;
class IProcessor;

class CRezManager {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cuspmanager";

  // The registry; the first call creates and wires the services.
  static CRezManager* instance();
  // Destroys the services and the registry, if there is one.
  static void destroyInstance();

  virtual ~CRezManager();
  CRezManager(const CRezManager&) = delete;
  CRezManager& operator=(const CRezManager&) = delete;

  IProcessor* getProcessor() const noexcept;
  CElementTreeEditor* getElementTreeEditor() const noexcept;
  CElementTreePacker* getElementTreePacker() const noexcept;
  CErrorManager* getErrorManager() const noexcept;

  // The processor the stitch supply works with: the registry's, or the one
  // put in its place (asserted present).
  static IProcessor& supplyProcessor();
  // The same, or null when there is none yet.
  static IProcessor* findSupplyProcessor();

 private:
  CRezManager() = default;
  // Creates and wires the services.
  void initialize();

  CProcessor* myProcessor = nullptr;
};

namespace detail {
// Puts a processor in the place of the registry's for the stitch supply
// (tests run it over a processor double); null gives the registry's back.
void setSupplyProcessor(IProcessor* processor) noexcept;
}  // namespace detail

}  // namespace REZ
