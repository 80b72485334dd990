// The layer entries of a tree: their walk order and content, streams that
// hold more or fewer entries than the tree, the repeat count afterwards, and
// a stored list held without a tree to take one parameter out.
#include "stitchprogram/model/rez/layer_streamer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "packer_test_support.h"
#include "parameters/pari/param_ids.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "support/assertion_catcher.h"

namespace layer_streamer_test {
namespace {

using REZ::CCombinationLayerStreamer;
using REZ::CPropertyLayerStreamer;
using REZ::TElementPtr;
using reztest::newProgram;
using reztest::tempLongOf;
using reztest::tempParameter;

// The elements that have an entry, in walk order.
std::vector<TElementPtr> entryElements(const TElementPtr& combination) {
  // The combination comes first, then each pattern directly followed by its own segments. The walk
  // goes no deeper, so actions are left out. One pattern with two segments gives four elements:
  // combination, pattern, segment, segment.
  std::vector<TElementPtr> elements{combination};
  for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
    const TElementPtr pattern = combination->getChild(i);
    elements.push_back(pattern);
    for (std::int32_t j = 0; j < pattern->getChildCount(); ++j) {
      elements.push_back(pattern->getChild(j));
    }
  }
  return elements;
}

// Every element with an entry holds SEW_MAX_SPEED at TEMP first + its place.
TElementPtr numberedProgram(std::int32_t patterns, std::int32_t segments, std::int32_t first) {
  // The third argument gives each segment two actions. They receive no number, so an entry written
  // for one of them by mistake would shift the values that follow it.
  const TElementPtr program = newProgram(patterns, segments, 2, 0);
  std::int32_t value = first;
  // With 2 patterns of 3 segments there are 1 + 2 * (1 + 3) = 9 elements, and a first value of 100
  // numbers them 100 to 108. A value therefore tells which place it was written from.
  for (const TElementPtr& element : entryElements(program)) {
    element->setProperty(tempParameter(PARI::SEW_MAX_SPEED, value++));
  }
  return program;
}

// Writes a collection of either kind, one bound to a tree or a stored list. The flush has to come
// before the return, since the streamer's destructor runs only after the result has been formed.
std::string writeEntries(SERI::ICollectionAttribute& entries) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream streamer(&writer);
  streamer.writeCollection(entries);
  streamer.flush();
  return bytes;
}

std::string writeLayer(const TElementPtr& root, std::int32_t layer) {
  CPropertyLayerStreamer entries("Properties", root, layer);
  return writeEntries(entries);
}

// Reads the entries into the tree itself, so root is changed in place. The stream's condition is
// turned into a state code, which lets the tests compare with eStateOk.
int readLayer(const TElementPtr& root, std::int32_t layer, const std::string& bytes) {
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  CPropertyLayerStreamer entries("Properties", root, layer);
  streamer.readCollection(entries);
  return streamer.isGood() ? SERI::eStateOk : SERI::eStateReadWriteError;
}

class LayerEntries : public testing::Test {
 protected:
  // Made anew for each test, as gtest builds a fixture object per test. The test that works
  // through the packer uses the one held here.
  reztest::CPackerRegistrations registrations;
};

TEST_F(LayerEntries, FollowTheWalkOverCombinationPatternsAndSegmentsOnly) {
  // One pattern with two segments makes 1 + 1 + 2 = 4 entries, with no actions as well as with
  // five per segment.
  for (const std::int32_t actions : {0, 5}) {
    EXPECT_EQ(CPropertyLayerStreamer::countEntries(newProgram(1, 2, actions, 0).get()), 4);
  }
  const TElementPtr program = numberedProgram(2, 3, 100);
  CPropertyLayerStreamer entries("Properties", program, PARI::TEMP);
  EXPECT_EQ(entries.getSize(), 9);
  EXPECT_EQ(entries.getRoot().get(), program.get());

  const std::string bytes = writeLayer(program, PARI::TEMP);
  // The target starts with the values 0 to 8, none of which is among the stored 100 to 108. An
  // element that was passed over therefore shows its old number.
  const TElementPtr read = numberedProgram(2, 3, 0);
  ASSERT_EQ(readLayer(read, PARI::TEMP, bytes), SERI::eStateOk);
  std::int32_t expected = 100;
  for (const TElementPtr& element : entryElements(read)) {
    EXPECT_EQ(tempLongOf(*element, PARI::SEW_MAX_SPEED), expected++) << element->getTitle();
  }
}

// The shape of the stored tree. The tree it is read into has 2 patterns of 3 segments in each
// case.
struct SMismatchCase {
  std::int32_t storedPatterns;
  std::int32_t storedSegments;
  std::int32_t filled;  // how many elements of the 9 take a stored value
};

// Entries are matched by their place in the walk alone. From the 2 by 4 tree the sixth entry
// belongs to the first pattern's last segment, but in the 2 by 3 tree it goes to the second
// pattern, which then holds 105.
TEST_F(LayerEntries, SurplusEntriesAreDroppedAndMissingOnesLeaveTheRestAsItWas) {
  constexpr auto cases = std::to_array<SMismatchCase>({
      {2, 4, 9},  // 11 entries
      {1, 3, 5},  // 5 entries
  });
  for (const SMismatchCase& c : cases) {
    const std::string bytes = writeLayer(numberedProgram(c.storedPatterns, c.storedSegments, 100),
                                         PARI::TEMP);
    const TElementPtr read = numberedProgram(2, 3, 0);
    ASSERT_EQ(readLayer(read, PARI::TEMP, bytes), SERI::eStateOk);
    const std::vector<TElementPtr> elements = entryElements(read);
    for (std::int32_t i = 0; i < 9; ++i) {
      // Filled places hold 100 plus their index, the rest their own index. With 5 stored entries,
      // elements 0 to 4 read 100 to 104 and elements 5 to 8 still read 5 to 8.
      EXPECT_EQ(tempLongOf(*elements[static_cast<std::size_t>(i)], PARI::SEW_MAX_SPEED),
                i < c.filled ? 100 + i : i)
          << c.filled << " filled, element " << i;
    }
  }
}

TEST_F(LayerEntries, AfterAReadEveryRepeatCountCountsFromZero) {
  const TElementPtr stored = newProgram(1, 1, 1, 0);
  stored->setProperty(tempParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 4));
  const TElementPtr read = newProgram(1, 1, 1, 0);
  read->setProperty(tempParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 2));
  // The pattern gets the combination's repeat count too, and the stored tree has none at that
  // place. The 0 expected below thus shows that the reset reaches elements whose entry does not
  // mention the parameter.
  read->getChild(0)->setProperty(tempParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 7));
  ASSERT_EQ(readLayer(read, PARI::TEMP, writeLayer(stored, PARI::TEMP)), SERI::eStateOk);
  // Neither the 4 from the stream nor the old 2 remains: the reset comes after the stored values
  // have been taken over.
  EXPECT_EQ(tempLongOf(*read, PARI::SEW_COMBINATION_REPEAT_COUNT), 0);
  EXPECT_EQ(tempLongOf(*read->getChild(0), PARI::SEW_COMBINATION_REPEAT_COUNT), 0);
}

TEST_F(LayerEntries, HoldOnlyStoredParametersWithAValueInTheLayer) {
  const TElementPtr program = newProgram(1, 1, 1, 0);
  program->setProperty(tempParameter(PARI::SEW_MAX_SPEED, 9));
  // Not stored (catalogue flags 0): never in an entry.
  program->setProperty(reztest::boolParameter(PARI::SEW_MODE_IS_COMBINATION, true));
  // Gives the parameter a TEMP value, so that a missing value cannot be the reason why it is
  // absent from the TEMP entry.
  program->getProperty(PARI::SEW_MODE_IS_COMBINATION)->setTempBool(false);
  // Stored, but without a USER value.
  program->setProperty(tempParameter(PARI::SEW_BALANCE_X, 0.5F));
  program->getChild(0)->getChild(0)->setProperty(tempParameter(PARI::SEW_SEGMENT_SCALE_X, 1.0F));
  // The only USER value in the tree. It differs from the TEMP value 1.0 so that the check below
  // can tell which layer was written.
  program->getChild(0)->getChild(0)->getProperty(PARI::SEW_SEGMENT_SCALE_X)->setUserFloat(2.0F);

  // No parameter has the id -1, so this list leaves nothing out. It is read twice in the loop, and
  // the count of three sets in the second round shows that a read replaces the earlier sets.
  CCombinationLayerStreamer list(-1);
  for (const std::int32_t layer : {PARI::TEMP, PARI::USER}) {
    const std::string bytes = writeLayer(program, layer);
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader);
    streamer.readCollection(list);
    ASSERT_EQ(list.getSets().size(), 3u);
    const PARI::CRwParamSet& combination = *list.getSets()[0];
    const PARI::CRwParamSet& segment = *list.getSets()[2];
    // An element without properties still writes an empty entry. Without it, the segment's set
    // would move up to the pattern's place.
    EXPECT_EQ(list.getSets()[1]->size(), 0) << "a pattern without properties";
    if (layer == PARI::TEMP) {
      EXPECT_EQ(combination.size(), 2);
      EXPECT_TRUE(combination.contains(PARI::SEW_MAX_SPEED));
      EXPECT_TRUE(combination.contains(PARI::SEW_BALANCE_X));
      EXPECT_EQ(segment.size(), 1);
    } else {
      EXPECT_EQ(combination.size(), 0);
      ASSERT_EQ(segment.size(), 1);
      // A set read from a stream holds its values in the DEFAULT layer, whichever layer they were
      // written from; here the USER value 2.0 is found there.
      EXPECT_EQ(segment.getParameterById(PARI::SEW_SEGMENT_SCALE_X)
                    ->getValue(PARI::DEFAULT, false)
                    ->getFloat(),
                2.0F);
    }
  }
}

TEST_F(LayerEntries, AnElementWithoutPropertiesGetsNoneFromItsEntry) {
  const TElementPtr read = newProgram(1, 1, 1, 0);
  ASSERT_EQ(readLayer(read, PARI::TEMP, writeLayer(numberedProgram(1, 1, 50), PARI::TEMP)),
            SERI::eStateOk);
  for (const TElementPtr& element : entryElements(read)) {
    // The stream holds a value for each of the three elements, yet reading must not create a
    // property set where the element had none.
    EXPECT_EQ(element->getProperties(), nullptr) << element->getTitle();
  }
}

TEST_F(LayerEntries, ANullRootIsAProgrammingError) {
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [] { CPropertyLayerStreamer entries("Properties", TElementPtr(), PARI::TEMP); }),
            CPropertyLayerStreamer::kAssertSource);
  CPropertyLayerStreamer entries("Properties", newProgram(1, 1, 1, 0), PARI::TEMP);
  // The rule holds for a later change of the root as well as for the constructor. The streamer
  // remains usable after the refusal, as the next lines show.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { entries.setRoot(TElementPtr()); }),
            CPropertyLayerStreamer::kAssertSource);
  entries.setRoot(newProgram(2, 2, 0, 0));
  // The size follows the new root: 1 + 2 * (1 + 2) = 7.
  EXPECT_EQ(entries.getSize(), 7);
}

// ---- a stored list without its tree ----

TEST_F(LayerEntries, OneParameterIsTakenOutOfAStoredListByReadingAndWritingItBack) {
  const TElementPtr program = newProgram(1, 2, 1, 0);
  program->setProperty(tempParameter(PARI::SEW_MAX_SPEED, 600));
  const TElementPtr segment = program->getChild(0)->getChild(1);
  segment->setProperty(tempParameter(PARI::SEW_SEGMENT_SCALE_X, 1.25F));
  segment->setProperty(tempParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 3));
  registrations.packer->setCombination(program);
  std::string stored;
  ASSERT_TRUE(registrations.packer->writePropertyLayer(PARI::TEMP, stored));

  // The id given here is left out when the list is written, not when it is read. A freshly read
  // list still holds the parameter.
  CCombinationLayerStreamer list(PARI::SEW_SEGMENT_SCALE_X);
  EXPECT_STREQ(list.getName(), "Properties");
  SERI::CBinaryBufferReader reader(stored.data(), static_cast<std::int32_t>(stored.size()));
  SERI::CByteStream2Obj input(&reader);
  input.readCollection(list);
  ASSERT_EQ(input.getState(), SERI::eStateOk);
  ASSERT_EQ(list.getSets().size(), 4u);
  std::string rewritten;
  {
    // The inner block destroys the streamer and then the writer before the rewritten bytes are
    // used below.
    SERI::CBinaryBufferWriter writer(rewritten);
    SERI::CObj2ByteStream output(&writer);
    output.writeCollection(list);
  }

  const TElementPtr fresh = newProgram(1, 2, 1, 0);
  // The new tree holds the same parameters with other values, so each check below can tell a value
  // that was read from one that was left alone.
  fresh->setProperty(tempParameter(PARI::SEW_MAX_SPEED, 1));
  const TElementPtr freshSegment = fresh->getChild(0)->getChild(1);
  freshSegment->setProperty(tempParameter(PARI::SEW_SEGMENT_SCALE_X, 0.5F));
  freshSegment->setProperty(tempParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 1));
  registrations.packer->setCombination(fresh);
  ASSERT_TRUE(registrations.packer->readPropertyLayer(PARI::TEMP, rewritten));
  EXPECT_EQ(tempLongOf(*fresh, PARI::SEW_MAX_SPEED), 600);
  EXPECT_EQ(tempLongOf(*freshSegment, PARI::SEW_PATTERN_REPEAT_COUNT), 3);
  EXPECT_EQ(freshSegment->getConstProperty(PARI::SEW_SEGMENT_SCALE_X)
                ->getValue(PARI::TEMP, false)
                ->getFloat(),
            0.5F)
      << "taken out of the stored list";
}

// A parameter the catalogue lacks (a setting of a newer catalogue) with a
// TEMP long value; no catalogue type, so the value is given as a variant.
PARI::TParameterPtr unknownParameter(std::int32_t id, std::int32_t value) {
  // The catalogue cannot supply a type for such an id, so the default variant sets it. The
  // explicit std::int32_t makes this a 32-bit integer, the same type as the TEMP value.
  PARI::TParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(std::int32_t{0})));
  parameter->setTemp(new PARI::CVariant(value));
  return parameter;
}

// The DEFAULT long value of the set's member of that id; -1 without one.
std::int32_t defaultLongOf(const PARI::CRwParamSet& set, std::int32_t id) {
  // The -1 is distinct from the values stored in these tests, which are positive, so a missing
  // member cannot pass for a present one.
  const PARI::TParameterConstPtr member = set.getParameterById(id);
  return member.isNull() ? -1 : member->getValue(PARI::DEFAULT, false)->getLong();
}

std::vector<std::vector<std::int32_t>> idsOf(const CCombinationLayerStreamer& list) {
  std::vector<std::vector<std::int32_t>> ids;
  for (const PARI::CRwParamSet* set : list.getSets()) {
    // Each set gets its list before its members are read, so an empty set keeps its place as {}
    // and the index still equals the entry's position.
    ids.emplace_back();
    PARI::IParameterSet::Iterator at = set->begin();
    while (set->hasNext(at)) {
      // The cast selects the base interface's const getNext, which advances the iterator, so each
      // pass yields the next member until hasNext ends the loop.
      ids.back().push_back(static_cast<const PARI::IParameterSet&>(*set).getNext(at)->getId());
    }
  }
  return ids;
}

bool readList(const std::string& bytes, CCombinationLayerStreamer& list) {
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj input(&reader);
  input.readCollection(list);
  return input.getState() == SERI::eStateOk;
}

// Ids the catalogue lacks have the highest numbers, so they follow every
// known parameter of a set, also those that are not stored.
TEST_F(LayerEntries, AnEntryOfAnIdTheCatalogueLacksIsWrittenBackAsItWasRead) {
  constexpr std::int32_t kNewer = 2000;
  const TElementPtr program = newProgram(1, 1, 1, 0);
  program->setProperty(tempParameter(PARI::SEW_MAX_SPEED, 600));
  // Not stored (catalogue flags 0), with a value in the layer.
  program->setProperty(tempParameter(PARI::EBY_CRYSTAL_STONE_DIAMETER, 3));
  program->setProperty(unknownParameter(kNewer, 5));
  const TElementPtr segment = program->getChild(0)->getChild(0);
  segment->setProperty(tempParameter(PARI::SEW_SEGMENT_SCALE_X, 1.25F));
  segment->setProperty(unknownParameter(kNewer + 1, 7));
  const std::vector<std::vector<std::int32_t>> stored = {
      {PARI::SEW_MAX_SPEED, kNewer}, {}, {PARI::SEW_SEGMENT_SCALE_X, kNewer + 1}};

  // The tree's layer as the stitch supply keeps it.
  CCombinationLayerStreamer list(PARI::SEW_SEGMENT_SCALE_X);
  ASSERT_TRUE(readList(writeLayer(program, PARI::TEMP), list));
  // The list was told to leave out SEW_SEGMENT_SCALE_X but still shows it after reading. The
  // crystal parameter is missing because the tree did not write it.
  EXPECT_EQ(idsOf(list), stored);
  EXPECT_EQ(defaultLongOf(*list.getSets()[0], kNewer), 5);

  // One setting taken out: the others, known or not, stay.
  const std::string rewritten = writeEntries(list);
  CCombinationLayerStreamer again(-1);
  ASSERT_TRUE(readList(rewritten, again));
  // Only the written copy lacks the scale. The segment's set keeps its unknown id, and the
  // pattern's empty set is still in between.
  EXPECT_EQ(idsOf(again), (std::vector<std::vector<std::int32_t>>{
                              {PARI::SEW_MAX_SPEED, kNewer}, {}, {kNewer + 1}}));
  EXPECT_EQ(defaultLongOf(*again.getSets()[0], kNewer), 5);
  EXPECT_EQ(defaultLongOf(*again.getSets()[2], kNewer + 1), 7);

  // Through a tree's DEFAULT layer, whose sets hold parameters that are not
  // stored: the entry is taken into the element and written out again.
  const TElementPtr fresh = newProgram(1, 1, 1, 0);
  fresh->setProperty(tempParameter(PARI::EBY_CRYSTAL_STONE_DIAMETER, 1));
  ASSERT_EQ(readLayer(fresh, PARI::DEFAULT, rewritten), SERI::eStateOk);
  CCombinationLayerStreamer fromTree(-1);
  ASSERT_TRUE(readList(writeLayer(fresh, PARI::DEFAULT), fromTree));
  ASSERT_EQ(fromTree.getSets().size(), 3u);
  EXPECT_EQ(defaultLongOf(*fromTree.getSets()[0], kNewer), 5);
}

TEST_F(LayerEntries, AListWhoseSizeDisagreesWithItsSetsIsAProgrammingError) {
  CCombinationLayerStreamer list(PARI::SEW_MAX_SPEED);
  // Announces two entries while the list holds no sets. Writing must stop with the list's own
  // assertion instead of reaching for sets that do not exist.
  list.setSize(2);
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream output(&writer);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { output.writeCollection(list); }),
            CCombinationLayerStreamer::kAssertSource);
}

}  // namespace
}  // namespace layer_streamer_test
