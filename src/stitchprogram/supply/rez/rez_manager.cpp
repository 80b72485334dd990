/*
 * Builds the package's services on first use, connects them by setters and takes them down again.
 * Two file-level pointers carry the state: the registry itself and an optional substitute
 * processor. Creation runs before wiring, so that each setter receives a finished object. Code
 * that needs a processor for the stitch supply goes through the lookup functions at the end, which
 * prefer the substitute over the registry's own.
 */
#include "stitchprogram/supply/rez/rez_manager.h"

#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_default_factory.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/machine_default_factory.h"
#include "stitchprogram/processor/rez/edit_command_factory.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "stitchprogram/processor/rez/processor.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

CRezManager* gInstance = nullptr;
// Borrowed, not owned: nothing here deletes it, and destroying the registry leaves it set.
IProcessor* gSupplyProcessor = nullptr;

}  // namespace

CRezManager* CRezManager::instance() {
  if (gInstance == nullptr) {
    gInstance = new CRezManager();
    TCSI::assertThat(gInstance != nullptr, kAssertSource);
    // The pointer is already set when the wiring starts, so a nested `instance` call would get
    // this registry instead of starting a second one.
    gInstance->initialize();
  }
  return gInstance;
}

void CRezManager::initialize() {
  // The error manager comes first because the processor, element factory, editor and packer are
  // all handed its pointer below.
  CErrorManager* const errorManager = CErrorManager::createInstance();
  errorManager->setErrorTable(CDefaultErrorTable::createInstance());

  CElementDefaultFactory::createInstance();
  CMachineDefaultFactory* const machineDefaults = CMachineDefaultFactory::createInstance();
  COperandFactory* const operandFactory = COperandFactory::createInstance();
  CElementFactory::createInstance();
  CElementFactory* const elementFactory = CElementFactory::getInstance();
  CEditCommandFactory* const editCommandFactory = CEditCommandFactory::instance();

  operandFactory->setMachineDefaultFactory(machineDefaults);
  elementFactory->setOperandFactory(operandFactory);

  myProcessor = new CProcessor();
  TCSI::assertThat(myProcessor != nullptr, kAssertSource);
  myProcessor->setErrorManager(errorManager);
  myProcessor->setMachineDefaultFactory(machineDefaults);
  elementFactory->setErrorManager(errorManager);

  CElementTreeEditor* const editor = CElementTreeEditor::instance();
  editor->setErrorManager(errorManager);
  editor->setElementFactory(elementFactory);
  editor->setOperandFactory(operandFactory);
  editor->setEditCommandFactory(editCommandFactory);

  CElementTreePacker* const packer = CElementTreePacker::getInstance();
  packer->setErrorManager(errorManager);
  packer->setElementFactory(elementFactory);
  packer->setOperandFactory(operandFactory);
}

void CRezManager::destroyInstance() {
  // Deleting null does nothing, so a call without a registry is harmless. Clearing the pointer
  // lets the next `instance` call build a fresh set.
  delete gInstance;
  gInstance = nullptr;
}

CRezManager::~CRezManager() {
  // Users go before what they were given: editor and packer first, then the processor, then the
  // factories. The error table goes last because the error manager was pointed at it.
  CElementTreePacker::destroyInstance();
  CElementTreeEditor::destroyInstance();
  delete myProcessor;
  CEditCommandFactory::destroyInstance();
  CElementFactory::destroyInstance();
  COperandFactory::destroyInstance();
  CMachineDefaultFactory::destroyInstance();
  CElementDefaultFactory::destroyInstance();
  CErrorManager::destroyInstance();
  CDefaultErrorTable::destroyInstance();
}

IProcessor* CRezManager::getProcessor() const noexcept { return myProcessor; }

CElementTreeEditor* CRezManager::getElementTreeEditor() const noexcept {
  return CElementTreeEditor::instance();
}

CElementTreePacker* CRezManager::getElementTreePacker() const noexcept {
  return CElementTreePacker::getInstance();
}

CErrorManager* CRezManager::getErrorManager() const noexcept { return CErrorManager::getInstance(); }

// A substitute is returned without touching the registry; otherwise this call creates the registry
// if it does not exist yet.
IProcessor* CRezManager::findSupplyProcessor() {
  return gSupplyProcessor != nullptr ? gSupplyProcessor : instance()->getProcessor();
}

IProcessor& CRezManager::supplyProcessor() {
  IProcessor* const processor = findSupplyProcessor();
  TCSI::assertThat(processor != nullptr, kAssertSource);
  return *processor;
}

namespace detail {
void setSupplyProcessor(IProcessor* processor) noexcept { gSupplyProcessor = processor; }
}  // namespace detail

}  // namespace REZ
