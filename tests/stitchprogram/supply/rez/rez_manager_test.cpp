// The registry of the sewing processor package: one registry, its services
// made once and wired to each other, and all of them gone again.
#include "stitchprogram/supply/rez/rez_manager.h"

#include <gtest/gtest.h>

#include "support/trace_capture.h"

#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_default_factory.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/machine_default_factory.h"
#include "stitchprogram/processor/rez/argument_map.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "stitchprogram/processor/rez/processor.h"

namespace rez_manager_test {
namespace {

using REZ::CRezManager;

// The registry for one test, taken down after it.
class RezManagerTest : public ::testing::Test {
 protected:
  // One test takes the registry down itself, so this can be a second call and must cope with no
  // instance being there. Without it, the services and static registrations of one test would
  // carry over into the next.
  ~RezManagerTest() override { CRezManager::destroyInstance(); }
};

TEST_F(RezManagerTest, IsMadeOnceWithItsServices) {
  CRezManager* const first = CRezManager::instance();
  REZ::IProcessor* const processor = first->getProcessor();
  // The comparisons below would also hold for two null pointers, so a missing processor has to
  // stop the test here.
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(CRezManager::instance(), first);
  EXPECT_EQ(first->getProcessor(), processor) << "the services are made once";
  EXPECT_EQ(&CRezManager::supplyProcessor(), processor);
}

TEST_F(RezManagerTest, WiresTheServicesToEachOther) {
  CRezManager* const registry = CRezManager::instance();
  REZ::CErrorManager* const errors = registry->getErrorManager();
  ASSERT_NE(errors, nullptr);
  // Nothing in this test installs an error table, so getting the text for number 34 shows that the
  // registry gave one to the manager.
  EXPECT_EQ(errors->getErrorString(34), "Invalid request, because the element is not processed.");

  // The registry hands out the interface, while the getters checked here belong to the concrete
  // class. The cast gives null for a different implementation, which the next line catches.
  auto* const processor = dynamic_cast<REZ::CProcessor*>(registry->getProcessor());
  ASSERT_NE(processor, nullptr);
  EXPECT_EQ(processor->getErrorManager(), errors);
  EXPECT_EQ(processor->getMachineDefaultFactory(), REZ::CMachineDefaultFactory::getInstance());
  // The operand factory must use the same machine default factory as the processor, so both work
  // from one set of defaults.
  EXPECT_EQ(REZ::COperandFactory::getInstance()->getMachineDefaultFactory(),
            REZ::CMachineDefaultFactory::getInstance());
  // These registrations are static members of AElement, so they apply to the class as a whole and
  // can be read without making an element.
  EXPECT_EQ(REZ::AElement::getElementFactory(), REZ::CElementFactory::getInstance());
  EXPECT_EQ(REZ::AElement::getOperandFactory(), REZ::COperandFactory::getInstance());
  EXPECT_EQ(REZ::AElement::getErrorManager(), errors);
}

TEST_F(RezManagerTest, TheEditorMakesItsCommandsAndReportsThroughTheRegistrysServices) {
  REZ::CElementTreeEditor* const editor = CRezManager::instance()->getElementTreeEditor();
  // Stops on failure, because the editor is dereferenced below.
  ASSERT_EQ(editor, REZ::CElementTreeEditor::instance());
  EXPECT_TRUE(REZ::CElementDefaultFactory::getInstance() != nullptr);
  // A reset builds a default combination through the factories.
  EXPECT_TRUE(editor->applyCommand("reset", REZ::CArgumentMap(), false));
  // The combination made by the reset stays with the editor.
  EXPECT_FALSE(editor->getCombination().isNull());
  // A removal without its element is refused and reported.
  vyxtest::CTraceCapture trace;
  // The argument map is empty, so the command does not say which element to remove.
  EXPECT_FALSE(editor->applyCommand("remove element", REZ::CArgumentMap(), false));
  // No error handler is installed here, so the manager's complaint about that is the evidence that
  // the refusal reached it.
  EXPECT_EQ(trace.count("   itsErrorHandler is NULL !!!!!!"), 1U);
}

TEST_F(RezManagerTest, ThePackerRebuildsTreesThroughTheRegistrysServices) {
  CRezManager* const registry = CRezManager::instance();
  REZ::CElementTreePacker* const packer = registry->getElementTreePacker();
  ASSERT_EQ(packer, REZ::CElementTreePacker::getInstance());
  // The packer has to share the registry's error manager and the two factories, so that rebuilt
  // trees are made by the same services as all others.
  EXPECT_EQ(packer->getErrorManager(), registry->getErrorManager());
  EXPECT_EQ(packer->getElementFactory(), REZ::CElementFactory::getInstance());
  EXPECT_EQ(packer->getOperandFactory(), REZ::COperandFactory::getInstance());
}

TEST_F(RezManagerTest, TakingItDownClearsTheRegistrations) {
  (void)CRezManager::instance();
  // The static registrations must be emptied along with the services, or elements made later would
  // reach destroyed objects.
  CRezManager::destroyInstance();
  EXPECT_EQ(REZ::AElement::getElementFactory(), nullptr);
  EXPECT_EQ(REZ::AElement::getErrorManager(), nullptr);
}

}  // namespace
}  // namespace rez_manager_test
