// Operand maps: entries held once each, copies that share their operands,
// the ids of the properties they refer to, and the stored form in the byte
// stream, attribute XML and XMLENV forms, with what a damaged or foreign
// stored map does.
#include "stitchprogram/processor/rez/operand_map.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "probe_operand.h"
#include "rez_test_support.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace operand_map_test {
namespace {

using REZ::COperandMap;
using REZ::TOperandPtr;
using reztest::constant;
using vyxtest::EStreamForm;

// The source name that the map's own assertions report. Comparing against it tells a failure
// raised by the map from one raised by an operand inside it.
constexpr const char* kSource = "rez/defaultconfig/coperandmap";
constexpr auto kForms =
    std::to_array({EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv});

const char* formName(EStreamForm form) {
  switch (form) {
    case EStreamForm::eByteStream: return "byte stream";
    case EStreamForm::eAttributeXml: return "attribute XML";
    case EStreamForm::eXmlenv: return "XMLENV";
  }
  // Reached only for a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new form is not handled.
  return "?";
}

// ---- entries ----

TEST(OperandMapEntries, HoldOneReferenceEachAndReleaseWhatTheyReplace) {
  COperandMap map;
  bool destroyed = false;
  auto* first = new reztest::CProbeOperand;
  // The probe sets this flag when it is destroyed, which shows a release that could not be read
  // from the object afterwards.
  first->destroyed = &destroyed;
  // The cast selects the overload for raw pointers. Null is refused in both overloads, and the
  // size of 1 further down confirms that no empty entry was left behind.
  EXPECT_FALSE(map.setOperand(5, static_cast<REZ::IOperand*>(nullptr)));
  EXPECT_FALSE(map.setOperand(5, TOperandPtr()));
  // The operand arrives with a count of 0 and the map takes the first reference, so from here on
  // the map alone keeps it alive.
  EXPECT_TRUE(map.setOperand(5, first));
  EXPECT_EQ(first->getRefCount(), 1u);
  const TOperandPtr second = constant(2);
  EXPECT_TRUE(map.setOperand(5, second));
  EXPECT_TRUE(destroyed) << "the replaced operand went, as nothing else held it";
  EXPECT_EQ(map.getSize(), 1u);
  EXPECT_EQ(map.findOperand(5), second.get());
  EXPECT_EQ(map.getOperand(5).get(), second.get());
  EXPECT_TRUE(map.hasOperand(5));
  EXPECT_FALSE(map.hasOperand(6));
  // findOperand hands out a plain pointer and getOperand a counted one; for an id without an entry
  // both are null.
  EXPECT_EQ(map.findOperand(6), nullptr);
  EXPECT_TRUE(map.getOperand(6).isNull());
}

TEST(OperandMapEntries, SettingTheOperandAnIdHoldsAlreadyKeepsIt) {
  COperandMap map;
  auto* operand = new REZ::CConstantOperation(3.0);
  ASSERT_TRUE(map.setOperand(7, operand));
  // The map holds the only reference. If it released the old operand before taking the new one,
  // the count would drop to 0 and the operand would be deleted while being set.
  EXPECT_TRUE(map.setOperand(7, operand));
  EXPECT_EQ(operand->getRefCount(), 1u);
  EXPECT_EQ(reztest::valueOr(*map.getOperand(7), 0), 3.0);
}

TEST(OperandMapEntries, AreRemovedAndClearedWithTheirReferences) {
  COperandMap map;
  const TOperandPtr a = constant(1);
  const TOperandPtr b = constant(2);
  map.setOperand(1, a);
  map.setOperand(2, b);
  EXPECT_FALSE(map.removeOperand(3));
  EXPECT_TRUE(map.removeOperand(1));
  // The count was 2, the test's and the map's; removal gives back only the map's.
  EXPECT_EQ(a->getRefCount(), 1u);
  map.clear();
  EXPECT_EQ(map.getSize(), 0u);
  EXPECT_EQ(b->getRefCount(), 1u);
}

// ---- copies ----

TEST(OperandMapCopies, ShareTheOperandsOfTheMapTheyCopy) {
  COperandMap original;
  original.setName("RefProperties");
  original.setObjectId(17);
  original.setFactory(REZ::COperandFactory::getInstance());
  const TOperandPtr a = constant(1);
  const TOperandPtr b = constant(2);
  original.setOperand(1, a);
  original.setOperand(2, b);

  COperandMap assigned;
  // This entry has to vanish: assigning replaces the content and does not merge, hence the size of
  // 2 below.
  assigned.setOperand(9, constant(9));
  assigned.assign(original);
  const COperandMap copied(original);
  // One address is of a non-const map and the other of a const one; the cast gives the list a
  // single element type.
  for (const COperandMap* map : {static_cast<const COperandMap*>(&assigned), &copied}) {
    EXPECT_STREQ(map->getClassName(), "RefProperties");
    EXPECT_EQ(map->getObjectId(), 17);
    EXPECT_EQ(map->getFactory(), REZ::COperandFactory::getInstance());
    EXPECT_EQ(map->getSize(), 2u);
    EXPECT_EQ(map->findOperand(1), a.get());
    EXPECT_EQ(map->findOperand(2), b.get());
  }
  EXPECT_EQ(a->getRefCount(), 4u) << "the test and three maps";

  // Removal touches the entry of this map only. The count goes from 4 to 3, so the shared operand
  // lives on.
  original.removeOperand(1);
  EXPECT_EQ(assigned.findOperand(1), a.get()) << "alive in the other maps";
  EXPECT_EQ(reztest::valueOr(*assigned.getOperand(1), 0), 1.0);
  // This test runs without the fixture that would destroy the factory, so it does so itself, after
  // the last use of the maps.
  REZ::COperandFactory::destroyInstance();
}

TEST(OperandMapCopies, AssigningAMapToItselfKeepsItsEntries) {
  COperandMap map;
  const TOperandPtr a = constant(1);
  map.setOperand(1, a);
  // Clearing the target before copying would empty the source as well, since they are the same
  // map.
  map.assign(map);
  // Assigning through a second name reaches operator= with the same object on both sides without
  // the compiler warning that a plain self-assignment can draw.
  COperandMap& same = map;
  map = same;
  EXPECT_EQ(map.findOperand(1), a.get());
  EXPECT_EQ(a->getRefCount(), 2u);
}

// ---- parameter ids ----

TEST(OperandMapParameterIds, AreThoseOfTheParametersThePropertyOperationsReferTo) {
  COperandMap map;
  PARI::CParamIdKeySet keys;
  // An id left in the set from before shows that the call replaces the content of the set instead
  // of adding to it.
  keys.insert(3);
  map.acquireParameterIds(keys);
  EXPECT_TRUE(keys.isEmpty()) << "an empty map, an empty set";

  // The probe calls itself a property operation by class name and type, and its parameter can be
  // set directly, so no stitch program is needed to resolve it.
  auto* resolved = new reztest::CProbeOperand("PropertyOperation", REZ::eProperty);
  resolved->parameter = reztest::longParameter(PARI::SEW_BALANCE_X, 0);
  // Without a parameter this operand has no id to give; it is passed over without an assertion.
  auto* unresolved = new reztest::CProbeOperand("PropertyOperation", REZ::eProperty);
  map.setOperand(PARI::SEW_SCALE_X, resolved);
  map.setOperand(PARI::SEW_SCALE_Y, unresolved);
  map.acquireParameterIds(keys);
  std::vector<std::int32_t> ids;
  keys.toIdList(ids);
  // The entry is stored under SEW_SCALE_X, but its parameter is SEW_BALANCE_X, and the parameter's
  // id is the one collected.
  EXPECT_EQ(ids, std::vector<std::int32_t>{PARI::SEW_BALANCE_X}) << "not the keys of the map";
}

TEST(OperandMapParameterIds, AnEntryOfAnotherKindIsAnAssertionFailure) {
  COperandMap map;
  map.setOperand(PARI::SEW_SCALE_X, constant(1));
  PARI::CParamIdKeySet keys;
  // A constant is no property operation, and the map itself raises the failure instead of skipping
  // the entry.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { map.acquireParameterIds(keys); }), kSource);
}

// ---- stored form ----

class OperandMapStored : public testing::Test {
 protected:
  void SetUp() override { factory_ = REZ::COperandFactory::getInstance(); }
  void TearDown() override { REZ::COperandFactory::destroyInstance(); }

  // Reading needs the factory to make operands from stored names and writing asserts without one,
  // so every map of these tests starts with it.
  COperandMap newMap() const {
    COperandMap map;
    map.setFactory(factory_);
    return map;
  }

  REZ::COperandFactory* factory_ = nullptr;
};

// A scaler as a segment builds one: mirror factor times scale times offset.
TOperandPtr scalerShapedTree() {
  using namespace REZ;
  // 1 equals 1, so the mirror factor is -1. The scale is 3 / 2 = 1.5, and the negated difference
  // 0.25 - 0.5 gives 0.25. The whole tree is -1 * (1.5 + 0.25) = -1.75.
  const TOperandPtr mirror(new CConditionalOperation(
      TOperandPtr(new CEqualOperation(constant(1), constant(1))), constant(-1.0), constant(1.0)));
  const TOperandPtr scale(new CDivisionOperation(constant(3.0), constant(2.0)));
  return TOperandPtr(new CProductOperation(
      mirror, TOperandPtr(new CSumOperation(
                  scale, TOperandPtr(new CNegativeOperation(
                             TOperandPtr(new CDifferenceOperation(constant(0.25), constant(0.5)))))))));
}

TEST_F(OperandMapStored, IsReadBackWithTheSameTreesInEveryForm) {
  for (const EStreamForm form : kForms) {
    COperandMap written = newMap();
    written.setObjectId(4);
    written.setOperand(PARI::SEW_SCALE_X, scalerShapedTree());
    written.setOperand(PARI::SEW_OFFSET_X, constant(-0.125));
    written.setOperand(PARI::SEW_SCALE_Y, TOperandPtr(new REZ::CBiggerOrEqualOperation(
                                               constant(2), constant(1))));
    const std::string text = vyxtest::writeInForm(form, written);

    COperandMap read = newMap();
    // An entry that is not in the stored text; the size check below shows that reading removes it.
    read.setOperand(PARI::SEW_BALANCE_X, constant(5));
    ASSERT_EQ(vyxtest::readInForm(form, text, read), SERI::eStateOk) << formName(form);
    EXPECT_EQ(read.getObjectId(), 4) << formName(form);
    ASSERT_EQ(read.getSize(), 3u) << formName(form) << ": the read entries replace the old ones";
    for (const auto& [id, operand] : written.getEntries()) {
      const REZ::IOperand* back = read.findOperand(id);
      ASSERT_NE(back, nullptr) << formName(form) << " " << id;
      EXPECT_STREQ(back->getClassName(), operand->getClassName()) << formName(form);
      // The two fallback values differ, so two operands that both fail to give a value do not pass
      // as equal.
      EXPECT_EQ(reztest::valueOr(*back, 99), reztest::valueOr(*operand, -99)) << formName(form);
      // A higher count would mean that reading left a reference behind, and the operand would
      // outlive its map.
      EXPECT_EQ(back->getRefCount(), 1u) << formName(form) << ": held by the map";
      EXPECT_EQ(back->getFactory(), factory_) << formName(form);
    }
    EXPECT_EQ(reztest::valueOr(*read.getOperand(PARI::SEW_SCALE_X), 0), -1.75);
    // Writing the read map again must give the same text, which also covers what the checks above
    // do not look at, such as the inner nodes of the trees.
    EXPECT_EQ(vyxtest::writeInForm(form, read), text) << formName(form);
  }
}

TEST_F(OperandMapStored, AnOperationWithEmptyEntriesIsStoredWithTheChildrenItHas) {
  for (const EStreamForm form : kForms) {
    const TOperandPtr gaps(new REZ::CConditionalOperation);
    // Entries 0, 1 and 3 stay empty. The gaps are not stored, so the child from entry 2 comes back
    // at 0 and the one from entry 4 at 1.
    gaps->setOperandAt(2, constant(3));
    gaps->setOperandAt(4, constant(5));
    COperandMap written = newMap();
    written.setOperand(1, gaps);
    COperandMap read = newMap();
    ASSERT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, written), read),
              SERI::eStateOk)
        << formName(form);
    const TOperandPtr back = read.getOperand(1);
    ASSERT_EQ(back->getOperandCount(), 2u) << formName(form);
    EXPECT_EQ(reztest::valueOr(*back->getOperandAt(0), 0), 3.0) << formName(form);
    EXPECT_EQ(reztest::valueOr(*back->getOperandAt(1), 0), 5.0) << formName(form);
  }
}

TEST_F(OperandMapStored, AStoredSurplusChildIsDropped) {
  COperandMap written = newMap();
  // Three children are written for an operation that is then renamed to one that takes two.
  written.setOperand(1, TOperandPtr(new REZ::CConditionalOperation(constant(4), constant(2),
                                                                   constant(3))));
  std::string text = vyxtest::writeInForm(EStreamForm::eXmlenv, written);
  const std::string from = "ConditionalOperation";
  // Only the first occurrence is renamed. If the name were not in the text, replace() would throw,
  // so a changed stored form cannot go unnoticed here.
  text.replace(text.find(from), from.size(), "SumOperation");

  COperandMap read = newMap();
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, text, read), SERI::eStateOk) << text;
  const TOperandPtr sum = read.getOperand(1);
  ASSERT_STREQ(sum->getClassName(), "SumOperation");
  EXPECT_EQ(sum->getOperandCount(), 2u);
  // 4 + 2 = 6; had the third child been kept and added, the sum would be 9.
  EXPECT_EQ(reztest::valueOr(*sum, 0), 6.0) << "the first two children";
}

// What a stored map that cannot be read does: the read fails with a line that
// says why, and the map keeps what it read before the fault.
struct SRefusedCase {
  const char* className;
  // The complete trace line that gives the reason; it has to appear exactly once per read.
  const char* line;
};

TEST_F(OperandMapStored, AStoredControlLinkOrAnUnknownClassFailsTheRead) {
  // There are two ways to fail. The first two names are known to the factory, and the operand made
  // refuses to be read. For the last two the factory makes nothing, and the map reports it.
  const auto cases = std::to_array<SRefusedCase>({
      {"ControlOperation",
       "REZ/Error/Default> ControlOperation: control links are never stored; the stored stitch "
       "program is refused"},
      {"MachineControlOperation",
       "REZ/Error/Default> MachineControlOperation: control links are never stored; the stored "
       "stitch program is refused"},
      {"NoSuchOperation",
       "REZ/Error/Default> COperandMap::read()  no operand of the stored class "
       "\"NoSuchOperation\" can be made"},
      {"LinkingOperation",
       "REZ/Error/Default> COperandMap::read()  no operand of the stored class "
       "\"LinkingOperation\" can be made"},
  });
  for (const SRefusedCase& c : cases) {
    for (const EStreamForm form : kForms) {
      // Written in the shape a real operand of the class would have.
      COperandMap written = newMap();
      // The faulty entry stands between two good ones, so the checks can tell what was read before
      // the fault from what would have come after it.
      written.setOperand(1, constant(1));
      // The probe writes itself under any class name it is given, which is how a name no real
      // operand would store gets into the text.
      written.setOperand(2, TOperandPtr(new reztest::CProbeOperand(c.className)));
      written.setOperand(3, constant(3));
      const std::string text = vyxtest::writeInForm(form, written);

      // The capture starts after the writing, so the lines counted are those of the read.
      vyxtest::CTraceCapture trace;
      COperandMap read = newMap();
      EXPECT_NE(vyxtest::readInForm(form, text, read), SERI::eStateOk)
          << c.className << " " << formName(form);
      EXPECT_EQ(trace.count(c.line), 1u) << c.className << " " << formName(form);
      // Besides the reason, the map adds a line of its own that the whole map is refused,
      // whichever of the two ways the entry failed.
      EXPECT_EQ(trace.count("REZ/Error/Default> COperandMap::read()  the stored operand map "
                            "\"OperandMap\" is refused"),
                1u)
          << c.className << " " << formName(form);
      EXPECT_NE(read.findOperand(1), nullptr) << c.className << " " << formName(form);
      EXPECT_EQ(read.findOperand(3), nullptr) << c.className << " " << formName(form);
    }
  }
}

TEST_F(OperandMapStored, AChildOfAnUnknownClassFailsTheReadOfItsOperation) {
  for (const EStreamForm form : kForms) {
    COperandMap written = newMap();
    // The map's entry is of a known class; the unknown one sits a level deeper, as the second
    // child of the sum.
    written.setOperand(1, TOperandPtr(new REZ::CSumOperation(
                              constant(1), TOperandPtr(new reztest::CProbeOperand("Nothing")))));
    const std::string text = vyxtest::writeInForm(form, written);
    vyxtest::CTraceCapture trace;
    COperandMap read = newMap();
    EXPECT_NE(vyxtest::readInForm(form, text, read), SERI::eStateOk) << formName(form);
    // The operation that was reading its children reports the fault, not the map, and the failure
    // still reaches the caller's state.
    EXPECT_EQ(trace.count("REZ/Error/Default> CArithmeticOperation::read()  no operand of the "
                          "stored class \"Nothing\" can be made"),
              1u)
        << formName(form);
  }
}

TEST_F(OperandMapStored, ADamagedChildFailsTheReadWithoutHarm) {
  COperandMap written = newMap();
  written.setOperand(1, scalerShapedTree());
  const std::string text = vyxtest::writeInForm(EStreamForm::eByteStream, written);
  // Every proper prefix is tried, from no bytes up to one byte short, so the cut falls once at
  // each position of the nested tree. The complete text is left out because it would be read
  // without a fault.
  for (std::size_t length = 0; length < text.size(); ++length) {
    COperandMap read = newMap();
    // Starts as true, so the read itself has to report the damage.
    bool good = true;
    (void)vyxtest::readInForm(EStreamForm::eByteStream, text.substr(0, length), read, &good);
    EXPECT_FALSE(good) << length;
    // A cut may leave entries whose trees are incomplete. Using them must not crash; what they
    // answer is not checked.
    for (const auto& [id, operand] : read.getEntries()) {
      double value = 0.0;
      (void)operand->getValue(&value);
      (void)operand->isValid();
    }
  }
}

TEST_F(OperandMapStored, WritingAControlLinkIsAnAssertionFailure) {
  for (const EStreamForm form : kForms) {
    COperandMap map = newMap();
    // A real control link this time, not a probe under its name, because the refusal to be written
    // is the link's own behaviour.
    map.setOperand(1, reztest::link(reztest::longParameter(PARI::SEW_MAX_SPEED, 1)));
    vyxtest::CTraceCapture trace;
    // The failure carries the link's source name and not the map's: the map starts writing, and
    // the entry stops it.
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)vyxtest::writeInForm(form, map); }),
              "rez/defaultconfig/ccontrollink")
        << formName(form);
    EXPECT_EQ(trace.count("REZ/Error/Default> CControlLink::describe()  base class does nothing"),
              1u)
        << formName(form);
  }
}

// A plain test without the fixture, so the map has no factory. The map is empty as well, which
// shows that the factory is demanded even when there is no operand to write.
TEST(OperandMapStoredWithoutFactory, IsAnAssertionFailure) {
  COperandMap map;
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { (void)vyxtest::writeInForm(EStreamForm::eByteStream, map); }),
            kSource);
}

}  // namespace
}  // namespace operand_map_test
