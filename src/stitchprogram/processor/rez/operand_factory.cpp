/*
 * Turns the class names found in a stored stitch program into new, empty objects, which the reader
 * then fills. One shared factory looks the name up in a fixed table and gives each operand a
 * pointer back to itself, so that the operand's children are made the same way. The reading
 * factory wraps such a factory for one reader, can narrow it to a single class and traces what
 * could not be made.
 */
#include "stitchprogram/processor/rez/operand_factory.h"

#include <array>
#include <string_view>

#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/reference_operations.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

COperandFactory* gInstance = nullptr;

// Gives every class a creator of the same signature, so that its address fits the table. The class
// needs a default constructor, and the caller takes over the new object.
template <class T>
SERI::IComplexType* make() {
  return new T;
}

struct SCreator {
  std::string_view className;
  SERI::IComplexType* (*create)();
};

// In the order in which names are compared.
constexpr auto kCreators = std::to_array<SCreator>({
    {"ElementPointer", &make<CElementPointer>},
    {"ConstantOperation", &make<CConstantOperation>},
    {"ControlOperation", &make<CControlLink>},
    {"MachineControlOperation", &make<CMachineControlLink>},
    {"ReferencingOperation", &make<CReferencingOperation>},
    {"PropertyOperation", &make<CPropertyOperation>},
    {"HeightOfOperation", &make<CHeightOfOperation>},
    {"WidthOfOperation", &make<CWidthOfOperation>},
    {"SumOperation", &make<CSumOperation>},
    {"DifferenceOperation", &make<CDifferenceOperation>},
    {"ProductOperation", &make<CProductOperation>},
    {"DivisionOperation", &make<CDivisionOperation>},
    {"NegativeOperation", &make<CNegativeOperation>},
    {"ConditionalOperation", &make<CConditionalOperation>},
    {"BiggerOrEqualOperation", &make<CBiggerOrEqualOperation>},
    {"BiggerOperation", &make<CBiggerOperation>},
    {"EqualOperation", &make<CEqualOperation>},
    {"SmallerOperation", &make<CSmallerOperation>},
    {"SmallerOrEqualOperation", &make<CSmallerOrEqualOperation>},
});

}  // namespace

COperandFactory* COperandFactory::createInstance() {
  if (gInstance == nullptr) gInstance = new COperandFactory;
  return gInstance;
}

void COperandFactory::destroyInstance() {
  // Operands keep a plain pointer to the factory that made them, so this must wait until none of
  // them will use it again. An instance created later does not take over the machine default
  // factory set here.
  delete gInstance;
  gInstance = nullptr;
}

SERI::IComplexType* COperandFactory::create(const std::string& className) {
  for (const SCreator& creator : kCreators) {
    // The match is exact, case included: "SumOperation" is made at the ninth entry, after eight
    // comparisons. Changing a name in the table makes programs stored under the old one
    // unreadable.
    if (creator.className != className) continue;
    SERI::IComplexType* const object = creator.create();
    TCSI::assertThat(object != nullptr, kAssertSource);
    // The element pointer is no operand: it reads no children.
    auto* const operand = dynamic_cast<IOperand*>(object);
    if (operand != nullptr) operand->setFactory(this);
    if (auto* link = dynamic_cast<CMachineControlLink*>(object)) {
      // Handed over at creation, so the machine default factory has to be set before reading
      // starts; setting it later does not reach links already made.
      link->setMachineDefaultFactory(getMachineDefaultFactory());
    }
    return object;
  }
  return nullptr;
}

SERI::IComplexType* CReadingFactory::create(const std::string& className) {
  // No class name means that any class is taken; the null test must come first, as a string cannot
  // be compared with a null pointer.
  const bool taken = onlyClass_ == nullptr || className == onlyClass_;
  SERI::IComplexType* object =
      taken && factory_ != nullptr ? factory_->create(className) : nullptr;
  // A refused class, an absent factory and an unknown name all end here with the same trace line,
  // and the caller gets null. A refused class is never created, so there is nothing to delete.
  if (object == nullptr) {
    traceLine(TCSI::eTraceError, std::string(reader_) + "  no " + kind_ +
                                     " of the stored class \"" + className + "\" can be made");
  }
  return object;
}

}  // namespace REZ
