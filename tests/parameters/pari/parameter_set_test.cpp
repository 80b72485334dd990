// Parameter sets: sharing versus cloning, members by id, walking, the set
// algebra and merging, observers (and never a call from a parameter that left
// the set), the layer operations of an owner's set, the streamed form and
// the counted set.
#include "parameters/pari/parameter_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pari_test_support.h"
#include "parameters/pari/param_ids.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace parameter_set_test {
namespace {

using PARI::CParameter;
using PARI::CReadParamSet;
using PARI::CRwParamSet;
using PARI::CVariant;
using PARI::IParameterSet;
using PARI::TParameterPtr;
using vyxtest::EStreamForm;

using paritest::longParameter;

// Keeps the order of the walk, so comparing the result checks the order of the members as well as
// their ids. nextId() also moves the iterator on, which ends the loop.
std::vector<std::int32_t> idsOf(const IParameterSet& set) {
  std::vector<std::int32_t> ids;
  IParameterSet::Iterator at = set.begin();
  while (set.hasNext(at)) ids.push_back(set.nextId(at));
  return ids;
}

// The effective long value of the member of an id, -1 when absent.
std::int32_t valueOf(const IParameterSet& set, std::int32_t id) {
  // Asks for temp with fallback, so a user or default value counts when the layers above it are
  // empty. The member must hold a long, and a real -1 would look like an absent one.
  const PARI::TParameterConstPtr member = set.getParameterById(id);
  return member.isNull() ? -1 : member->getValue(PARI::TEMP, true)->getLong();
}

// Records the id of each call in order, so a test can tell which member called, how often, and
// that nobody did.
class CCounter final : public CParameter::CParameterCB {
 public:
  void onParameterChanged(CParameter& parameter) override { heard.push_back(parameter.getId()); }
  std::vector<std::int32_t> heard;
};

// ---- sharing and cloning ----

TEST(ParameterSetKinds, AReadWriteSetHoldsClonesAndAReadSetSharesTheSource) {
  CRwParamSet source;
  source.add(longParameter(59, 4));
  source.add(longParameter(12, 1));
  const CRwParamSet copy(source);
  CReadParamSet view;
  // The read set takes the very objects of the source, while the copy above holds its own clones.
  view = source;
  // The walk is by id: 12 comes first although 59 was added before it.
  EXPECT_EQ(idsOf(copy), (std::vector<std::int32_t>{12, 59}));
  EXPECT_NE(copy.getParameter(59).get(), source.getParameter(59).get());
  EXPECT_EQ(view.getParameterById(59).get(), source.getParameter(59).get());
  // A clone still shares the values until one side replaces one.
  EXPECT_EQ(copy.getParameter(59)->getValue(PARI::DEFAULT, false),
            source.getParameter(59)->getValue(PARI::DEFAULT, false));
  // Only the source's object gets the new temp value. The view shares that object and reads 31;
  // the clone keeps reading the default of 4.
  source.getParameter(59)->setTemp(new CVariant(std::int32_t{31}));
  EXPECT_EQ(valueOf(view, 59), 31);
  EXPECT_EQ(valueOf(copy, 59), 4);
}

TEST(ParameterSetKinds, AddingClonesInAReadWriteSetAndSharesInAReadSet) {
  const TParameterPtr mine = longParameter(59, 4);
  CRwParamSet rw;
  CReadParamSet read;
  rw.add(mine);
  read.add(mine);
  EXPECT_NE(rw.getParameter(59).get(), mine.get());
  EXPECT_EQ(read.getParameterById(59).get(), mine.get());
  // Every call makes a new clone, different from the member itself, but its default is still the
  // same value object as in the original.
  EXPECT_EQ(rw.cloneParameter(59)->getValue(PARI::DEFAULT, false), mine->getValue(PARI::DEFAULT, false));
  EXPECT_NE(rw.cloneParameter(59).get(), rw.getParameter(59).get());
  // An absent id answers with a null pointer from both calls and is no error.
  EXPECT_TRUE(rw.cloneParameter(60).isNull());
  EXPECT_TRUE(rw.getParameter(60).isNull());
  // A null parameter is refused by an assertion, and each kind of set reports it under its own
  // source name.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { read.add(TParameterPtr()); }), "pari/defaultconfig/creadparamset");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { rw.add(TParameterPtr()); }), "pari/defaultconfig/crwparamset");
}

TEST(ParameterSetKinds, ACopiedReadSetTakesTheObjectIdAndAssignFromClones) {
  CReadParamSet source;
  source.add(longParameter(3, 1));
  source.setObjectId(17);
  // Copying a read set takes its object id along and shares the members.
  const CReadParamSet copy(source);
  EXPECT_EQ(copy.getObjectId(), 17);
  EXPECT_EQ(copy.getParameterById(3).get(), source.getParameterById(3).get());
  CRwParamSet target;
  target.add(longParameter(9, 9));
  // The old member 9 goes. Though the source is a read set, the target is a read-write one and so
  // gets clones.
  target.assignFrom(source);
  EXPECT_EQ(idsOf(target), (std::vector<std::int32_t>{3}));
  EXPECT_NE(target.getParameter(3).get(), source.getParameterById(3).get());
  // Assigning from itself must not empty the set before its members have been read.
  target.assignFrom(target);
  EXPECT_EQ(idsOf(target), (std::vector<std::int32_t>{3}));
}

// ---- members ----

TEST(ParameterSetMembers, OneMemberPerIdAndTheReplacedOneIsLetGo) {
  CReadParamSet read;
  CRwParamSet rw;
  // Both kinds run the same steps through the common interface, where add() picks sharing or
  // cloning.
  for (IParameterSet* set : {static_cast<IParameterSet*>(&read), static_cast<IParameterSet*>(&rw)}) {
    set->add(longParameter(59, 1));
    set->add(longParameter(59, 2));
    EXPECT_EQ(set->size(), 1);
    EXPECT_EQ(valueOf(*set, 59), 2);
  }
  // The read set holds one shared object and the read-write set one clone. The two replaced
  // members and the temporary sources of the clones must be gone, or the count would be higher.
  EXPECT_EQ(CParameter::getInstanceCount(59), 2) << "one per set; the replaced ones went";
}

TEST(ParameterSetMembers, AddingTakingRemovingAndCounting) {
  CReadParamSet set;
  const TParameterPtr a = longParameter(5, 1);
  set.addParameter(a.get());
  set.addParameterPtr(longParameter(6, 2));
  set.addSharedParameter(longParameter(7, 3).get());
  set.addSharedParameterPtr(longParameter(8, 4));
  // These two calls take a null without complaint and add nothing, while addParameter() and
  // addSharedParameterPtr() below answer a null with an assertion.
  set.addParameterRc(PARI::TParameterConstPtr());
  set.insertParameter(nullptr);
  EXPECT_EQ(idsOf(set), (std::vector<std::int32_t>{5, 6, 7, 8}));
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { set.addParameter(nullptr); }), "pari/defaultconfig/iparameterset");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { set.addSharedParameterPtr({}); }),
            "pari/defaultconfig/iparameterset");
  // A read set hands out its members as const, so the cast is needed to change one. The user value
  // of 0 still counts: what matters is that the layer has a value, not which.
  const_cast<CParameter*>(set.getParameterById(6).get())->setUser(new CVariant(std::int32_t{0}));
  EXPECT_EQ(set.countLayerValues(PARI::USER), 1);
  EXPECT_EQ(set.countLayerValues(PARI::DEFAULT), 4);
  // Taking removes the member and hands out the very object that was added; a second try finds
  // nothing and gives null.
  const TParameterPtr taken = set.takeParameter(5);
  EXPECT_EQ(taken.get(), a.get());
  EXPECT_TRUE(set.takeParameter(5).isNull());
  set.removeParameter(7);
  // Removing an id that is not in the set changes nothing.
  set.removeParameter(99);
  EXPECT_EQ(idsOf(set), (std::vector<std::int32_t>{6, 8}));
  EXPECT_FALSE(set.contains(5));
  EXPECT_TRUE(set.contains(8));
}

enum class EMemberStep { eAdd, eRemove, eEmpty };
struct SMemberStep {
  EMemberStep step;
  std::int32_t id;
};

// After every step each id the steps left in the set holds the value its
// last insert gave, once, in ascending order, as in a map of the same steps.
template <std::size_t N>
void expectTheSetFollowsAMap(const std::array<SMemberStep, N>& steps) {
  // The set and a plain map go through the same steps and are compared after each one, so a
  // failure names the step that broke it.
  CReadParamSet set;
  std::map<std::int32_t, std::int32_t> expected;
  // Rises with every insert, so two inserts of one id never carry the same value and a stale
  // member shows up at once.
  std::int32_t value = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const SMemberStep& step = steps[i];
    switch (step.step) {
      case EMemberStep::eAdd:
        ++value;
        set.add(longParameter(step.id, value));
        expected[step.id] = value;
        break;
      case EMemberStep::eRemove:
        set.removeParameter(step.id);
        expected.erase(step.id);
        break;
      case EMemberStep::eEmpty:
        // Emptying ignores the id of its step; the tables write 0 there.
        set.detachAll();
        expected.clear();
        break;
    }
    std::vector<std::int32_t> ids;
    for (const auto& [id, kept] : expected) {
      ids.push_back(id);
      EXPECT_EQ(valueOf(set, id), kept) << "step " << i << ", id " << id;
      // Exactly one object per id: the replaced one was released and none is held twice.
      EXPECT_EQ(CParameter::getInstanceCount(id), 1) << "step " << i << ", id " << id;
    }
    EXPECT_EQ(idsOf(set), ids) << "step " << i;
  }
}

// Each insert remembers where its member went, for the next one: whether
// the next id is that member's, the one after it, another one, or one that
// an insert, a removal or an emptying moved since, every member lands on
// its own id, in order, and replaces exactly the member of its id.
TEST(ParameterSetMembers, EveryInsertReplacesTheMemberOfItsIdWhereverTheLastInsertWent) {
  using enum EMemberStep;
  // An example of the shifting: with 10, 20, 30, 40 in the set, adding 15 puts it at place 1 and
  // moves 20, 30 and 40 to places 2, 3 and 4. Removing 10 moves them back to 1, 2 and 3. A
  // remembered place that was not checked again would replace the wrong member here.
  expectTheSetFollowsAMap(std::to_array<SMemberStep>({
      {eAdd, 10}, {eAdd, 20}, {eAdd, 30}, {eAdd, 40},  // new last ids
      {eAdd, 20}, {eAdd, 20},                          // the same again
      {eAdd, 30}, {eAdd, 40},                          // the next ones
      {eAdd, 10}, {eAdd, 30},                          // back, then on by two
      {eAdd, 15}, {eAdd, 30}, {eAdd, 20},              // a new one shifts those after it
      {eRemove, 10}, {eAdd, 20}, {eAdd, 15},           // a removal shifts them back
      {eAdd, 5},  {eAdd, 40}, {eAdd, 5},               // the first and the last
      {eEmpty, 0}, {eAdd, 30}, {eAdd, 20}, {eAdd, 30},
  }));
}

// Each id's insert also remembers its place, in a place shared with other
// ids (3, 35 and 67 share one, 4 and 36 another): an id met again where it
// was, at a place another id of its share took since, or at one that an
// insert, a removal or an emptying moved, still replaces its own member.
TEST(ParameterSetMembers, EveryInsertReplacesTheMemberOfItsIdWhereverItsIdWentLastTime) {
  using enum EMemberStep;
  // The ids of one share lie 32 apart. 67 goes in at place 2 behind 3 and 35; then 4 and 36 arrive
  // in front of it, and it stands at place 4 when it is added again. The place remembered for it
  // is therefore wrong and must be checked against the id before anything is replaced.
  expectTheSetFollowsAMap(std::to_array<SMemberStep>({
      {eAdd, 3}, {eAdd, 35}, {eAdd, 67},  // one share, each a new last id
      {eAdd, 4}, {eAdd, 36},              // the other share, each shifting those after it
      {eAdd, 67}, {eAdd, 3},              // places taken by the share and moved since
      {eAdd, 35}, {eAdd, 36}, {eAdd, 4},  // out of order, each where it was last time
      {eAdd, 35}, {eAdd, 3},              // unchanged places, the share's latest elsewhere
      {eRemove, 3}, {eAdd, 36}, {eAdd, 67}, {eAdd, 35},  // all moved down by one
      {eAdd, 3}, {eAdd, 4}, {eAdd, 67},   // back in front, moving them up again
      {eEmpty, 0}, {eAdd, 35}, {eAdd, 3}, {eAdd, 35}, {eAdd, 67}, {eAdd, 3},
  }));
}

// A queue takes the same parameter again and again: the set holds it once,
// whether it is the last member or one before others, and lets it go once.
TEST(ParameterSetMembers, TheSameMemberAddedAgainIsHeldOnceAndLetGoOnce) {
  const TParameterPtr member = longParameter(5, 1);
  const TParameterPtr other = longParameter(9, 1);
  {
    CReadParamSet set;
    set.addSharedParameterPtr(PARI::TParameterConstPtr(member));
    // One reference is the test's own and one the set's. The temporary pointer in the call is gone
    // by the end of its statement and does not count.
    EXPECT_EQ(member->getRefCount(), 2) << "added";
    set.addSharedParameterPtr(PARI::TParameterConstPtr(member));
    EXPECT_EQ(member->getRefCount(), 2) << "again as the last member";
    set.addSharedParameterPtr(PARI::TParameterConstPtr(other));
    // With 9 now behind it, member 5 is no longer the last one, so this insert has to find it
    // further in front.
    set.addSharedParameterPtr(PARI::TParameterConstPtr(member));
    EXPECT_EQ(member->getRefCount(), 2) << "again before another member";
    // Another object with the same id: the set drops its reference to the old one, which leaves
    // only the test's.
    set.addSharedParameterPtr(PARI::TParameterConstPtr(longParameter(5, 2)));
    EXPECT_EQ(member->getRefCount(), 1) << "replaced by another of its id";
    EXPECT_EQ(valueOf(set, 5), 2);
    set.addSharedParameterPtr(PARI::TParameterConstPtr(member));
    EXPECT_EQ(member->getRefCount(), 2) << "back";
    EXPECT_EQ(other->getRefCount(), 2);
  }
  EXPECT_EQ(member->getRefCount(), 1) << "the set's one reference went with it";
  EXPECT_EQ(other->getRefCount(), 1);
}

TEST(ParameterSetMembers, MembersAreLetGoWhenTheSetIsReassignedOrGoes) {
  {
    CRwParamSet first;
    first.add(longParameter(20, 1));
    CRwParamSet second;
    second.add(longParameter(21, 1));
    CReadParamSet copy;
    copy = first;
    const CReadParamSet another(copy);
    // This copy lets go of 20 and shares 21. The other read set keeps its own reference, so 20
    // stays alive there.
    copy = second;
    EXPECT_EQ(idsOf(copy), (std::vector<std::int32_t>{21}));
    EXPECT_EQ(idsOf(another), (std::vector<std::int32_t>{20}));
    const CReadParamSet& same = copy;
    // Assigning a set to itself must keep its members, not release them first.
    copy = same;
    EXPECT_EQ(idsOf(copy), (std::vector<std::int32_t>{21}));
    // One instance in all: the clone in the first set, which the second read set shares. The
    // parameter it was cloned from is already gone.
    EXPECT_EQ(CParameter::getInstanceCount(20), 1);
  }
  // The block's end took every set with it, and with the last reference the members went too.
  EXPECT_EQ(CParameter::getInstanceCount(20), 0);
  EXPECT_EQ(CParameter::getInstanceCount(21), 0);
}

// ---- walking ----

TEST(ParameterSetWalk, MembersComeInAscendingIdOrderWhateverTheOrderOfInsertion) {
  CReadParamSet set;
  for (std::int32_t id : {400, 3, 640, 1, 77}) set.add(longParameter(id, id));
  IParameterSet::Iterator at = set.begin();
  std::vector<std::int32_t> walked;
  while (set.hasNext(at)) walked.push_back(set.getNext(at)->getId());
  EXPECT_EQ(walked, (std::vector<std::int32_t>{1, 3, 77, 400, 640}));
  // At the end of the walk the iterator stays usable: the id reads as -1 and the member as null.
  EXPECT_FALSE(set.hasNext(at));
  EXPECT_EQ(set.nextId(at), -1);
  EXPECT_TRUE(set.getNext(at).isNull());
  // A member removed behind the walk, and one added before it, change
  // nothing of what is left to walk.
  CRwParamSet rw(set);
  // The set becomes 0, 3, 77, 400, 640 while the walk stands behind 1. It goes on with 3 and does
  // not turn back for the new 0.
  IParameterSet::Iterator rwAt = rw.begin();
  EXPECT_EQ(rw.getNext(rwAt)->getId(), 1);
  rw.removeParameter(1);
  rw.add(longParameter(0, 2));
  std::vector<std::int32_t> rest;
  while (rw.hasNext(rwAt)) rest.push_back(rw.getNext(rwAt)->getId());
  EXPECT_EQ(rest, (std::vector<std::int32_t>{3, 77, 400, 640}));
}

// ---- set algebra ----

class ParameterSetAlgebra : public testing::Test {
 protected:
  // The sets overlap in 2 and 3. The values tell the origin: this set's members hold 11, 12 and
  // 13, the other's 22, 23 and 24.
  void SetUp() override {
    for (std::int32_t id : {1, 2, 3}) mine.add(longParameter(id, 10 + id));
    for (std::int32_t id : {2, 3, 4}) other.add(longParameter(id, 20 + id));
  }
  CReadParamSet mine;
  CReadParamSet other;
};

TEST_F(ParameterSetAlgebra, DifferenceIntersectionAndUnionByIdWithThisSetsObjects) {
  CReadParamSet result;
  // A leftover that no operation below may keep: each one empties its result before filling it.
  result.add(longParameter(9, 9));
  // Members of just one of the two sets remain, so 4 can only come from the other set, with its
  // 24.
  mine.symmetricDifference(other, result);
  EXPECT_EQ(idsOf(result), (std::vector<std::int32_t>{1, 4}));
  EXPECT_EQ(valueOf(result, 4), 24);
  mine.intersection(other, result);
  EXPECT_EQ(idsOf(result), (std::vector<std::int32_t>{2, 3}));
  // Where both sets have an id, the result shares this set's object, not the other's.
  EXPECT_EQ(result.getParameterById(2).get(), mine.getParameterById(2).get());
  // The answer is the result set itself. For 3, which both have, this set's 13 wins over 23; 4
  // comes from the other set.
  IParameterSet& united = mine.unite(other, result);
  EXPECT_EQ(&united, &result);
  EXPECT_EQ(idsOf(result), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(valueOf(result, 3), 13);
  EXPECT_EQ(valueOf(result, 4), 24);
}

TEST_F(ParameterSetAlgebra, AReadWriteResultReceivesClones) {
  CRwParamSet result;
  mine.intersection(other, result);
  // How members are taken depends on the result, not on the operands: a read-write result clones
  // even what two read sets give it.
  EXPECT_EQ(idsOf(result), (std::vector<std::int32_t>{2, 3}));
  EXPECT_NE(result.getParameter(2).get(), mine.getParameterById(2).get());
}

TEST_F(ParameterSetAlgebra, AResultThatIsAnOperandIsAnAssertionFailure) {
  const std::string source = "pari/defaultconfig/iparameterset";
  // The result is emptied first, so using an operand as the result would lose its members before
  // they are read. The assertion has to come before the emptying, which the last check confirms.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { mine.unite(other, mine); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { mine.intersection(other, other); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { mine.symmetricDifference(mine, mine); }), source);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { mine.collectUserValues(mine); }), source);
  EXPECT_EQ(idsOf(mine), (std::vector<std::int32_t>{1, 2, 3})) << "nothing was emptied";
}

TEST_F(ParameterSetAlgebra, CollectUserValuesTakesTheMembersWithAUserValue) {
  // A user value of 0 is still a user value, so 3 is collected; 1 and 2 have only a default.
  const_cast<CParameter*>(mine.getParameterById(3).get())->setUser(new CVariant(std::int32_t{0}));
  CReadParamSet result;
  mine.collectUserValues(result);
  EXPECT_EQ(idsOf(result), (std::vector<std::int32_t>{3}));
}

TEST_F(ParameterSetAlgebra, MergingTakesTheOthersMembersAndReportsTheReplaced) {
  // {1a, 2a, 3a} merged with {2b, 3b, 4b}: this becomes {1a, 2b, 3b, 4b},
  // the replaced set is {2a, 3a}.
  const CParameter* a1 = mine.getParameterById(1).get();
  const CParameter* a2 = mine.getParameterById(2).get();
  CReadParamSet replaced;
  // The answer is the set of the replaced members, not this set.
  IParameterSet& answered = mine.merge(other, replaced);
  EXPECT_EQ(&answered, &replaced);
  EXPECT_EQ(idsOf(mine), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(mine.getParameterById(1).get(), a1);
  // A read set shares the object it took from the other set, and the replaced set now holds the
  // old one.
  EXPECT_EQ(mine.getParameterById(2).get(), other.getParameterById(2).get());
  EXPECT_EQ(idsOf(replaced), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(replaced.getParameterById(2).get(), a2);
  // A read-write set clones what it takes.
  CRwParamSet owner;
  owner.add(longParameter(1, 1));
  owner.add(longParameter(2, 2));
  CReadParamSet ownerReplaced;
  // For id 2 the owner gets a clone of the other's 22, and its own former value of 2 ends up in
  // the replaced set.
  owner.merge(other, ownerReplaced);
  EXPECT_EQ(idsOf(owner), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(valueOf(owner, 2), 22);
  EXPECT_NE(owner.getParameter(2).get(), other.getParameterById(2).get());
  EXPECT_EQ(valueOf(ownerReplaced, 2), 2);
}

// ---- observers ----

TEST(ParameterSetObservers, EveryChangeOfAMemberReachesTheObserversAlsoOfLaterMembers) {
  CRwParamSet set;
  set.add(longParameter(5, 1));
  CCounter first;
  CCounter second;
  set.addCallback(&first);
  set.addCallback(&second);
  // Registering the same observer twice has no effect: it hears each change once, and a single
  // removal is enough.
  set.addCallback(&first);
  // Added after the observers were registered, and still its changes reach them.
  set.add(longParameter(6, 1));
  set.getParameter(5)->setTemp(new CVariant(std::int32_t{2}));
  set.getParameter(6)->setTemp(new CVariant(std::int32_t{2}));
  EXPECT_EQ(first.heard, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(second.heard, (std::vector<std::int32_t>{5, 6}));
  // From here on only the second observer hears member 5: the first stays at two calls, the second
  // gets its third.
  set.removeCallback(&first);
  set.getParameter(5)->setTemp(new CVariant(std::int32_t{3}));
  EXPECT_EQ(first.heard.size(), 2u);
  EXPECT_EQ(second.heard.size(), 3u);
}

TEST(ParameterSetObservers, AParameterThatLeftTheSetNeverCallsItAgain) {
  // Every way out of a set: replaced by another of its id, removed, taken,
  // emptied, read anew, and the set itself going.
  const std::array<void (*)(CReadParamSet&), 6> kWaysOut{{
      [](CReadParamSet& set) { set.add(longParameter(5, 0)); },
      [](CReadParamSet& set) { set.removeParameter(5); },
      [](CReadParamSet& set) { (void)set.takeParameter(5); },
      [](CReadParamSet& set) { set.detachAll(); },
      [](CReadParamSet& set) {
        CReadParamSet empty;
        // Reading an empty set's bytes replaces all members by none, so member 5 leaves the set
        // this way too.
        vyxtest::readInForm(EStreamForm::eByteStream, vyxtest::writeInForm(EStreamForm::eByteStream, empty), set);
      },
      [](CReadParamSet& set) { set = CReadParamSet(); },
  }};
  for (std::size_t i = 0; i < kWaysOut.size(); ++i) {
    SCOPED_TRACE(i);
    // The test's own reference keeps the parameter alive after the set has let go of it. Only so
    // can it change later and call a set that no longer holds it.
    const TParameterPtr member = longParameter(5, 1);
    CCounter observer;
    {
      // On the heap and in its own block, so that the set is destroyed before the second change
      // below.
      auto set = std::make_unique<CReadParamSet>();
      set->add(member);
      set->addCallback(&observer);
      kWaysOut[i](*set);
      // Changed while the set and its observer still exist: the call has to be gone because the
      // member left, not because the set did.
      member->setTemp(new CVariant(std::int32_t{2}));
      EXPECT_TRUE(observer.heard.empty());
    }
    // Nor once the set is gone.
    member->setTemp(new CVariant(std::int32_t{3}));
    EXPECT_TRUE(observer.heard.empty());
  }
  // The last way out is the set's own end with the member still inside; in the loop the member had
  // left before that.
  const TParameterPtr member = longParameter(5, 1);
  CCounter observer;
  {
    CReadParamSet set;
    set.add(member);
    set.addCallback(&observer);
  }
  member->setTemp(new CVariant(std::int32_t{2}));
  EXPECT_TRUE(observer.heard.empty());
}

// ---- layer operations ----

class ParameterSetLayers : public testing::Test {
 protected:
  void SetUp() override {
    // The speed starts at 5 with limits 0 and 10, which the clamping tests rely on. The pattern
    // type starts at 4, and the third member is a text, for the requests whose type does not fit.
    owner.add(TParameterPtr(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(std::int32_t{5}),
                                           new CVariant(std::int32_t{0}), new CVariant(std::int32_t{10}))));
    owner.add(longParameter(PARI::SEW_PATTERN_TYPE, 4));
    owner.add(TParameterPtr(new CParameter(PARI::TW_FLEECE_HELP, new CVariant("text"))));
  }
  CRwParamSet owner;
};

TEST_F(ParameterSetLayers, AChangeRequestSetsACopyAsTempWithinTheMembersLimits) {
  const PARI::TParameterConstPtr request = longParameter(PARI::SEW_MAX_SPEED, 12);
  // The 12 is limited to the member's maximum of 10 and stored in its temp layer. The answer is
  // the owner's member itself, not the request.
  const PARI::TParameterConstPtr member = owner.applyParameter(request);
  ASSERT_EQ(member.get(), owner.getParameter(PARI::SEW_MAX_SPEED).get());
  EXPECT_EQ(member->getValue(PARI::TEMP, false)->getLong(), 10);
  EXPECT_EQ(request->getValue(PARI::DEFAULT, false)->getLong(), 12) << "the request is untouched";
  // An id the owner does not have gives null and is not added, so the size stays 3.
  EXPECT_TRUE(owner.applyParameter(longParameter(99, 1)).isNull());
  EXPECT_EQ(owner.size(), 3);
  CReadParamSet requests;
  requests.add(longParameter(PARI::SEW_PATTERN_TYPE, 7));
  requests.add(longParameter(99, 1));
  CReadParamSet applied;
  // The request for the unknown 99 is skipped without stopping the rest, and only the changed
  // member is reported.
  owner.applySet(requests, applied);
  EXPECT_EQ(idsOf(applied), (std::vector<std::int32_t>{PARI::SEW_PATTERN_TYPE}));
  EXPECT_EQ(valueOf(owner, PARI::SEW_PATTERN_TYPE), 7);
}

TEST_F(ParameterSetLayers, ARequestWithoutAValueLeavesTheMemberAndIsTraced) {
  TParameterPtr request(new CParameter(PARI::SEW_MAX_SPEED));
  // A parameter made from an id alone still has a default, which is a null value. Removing it
  // leaves no value at all, and that is a different case from the null value in the next test.
  request->setDefault(nullptr);
  vyxtest::CTraceCapture lines;
  EXPECT_TRUE(owner.applyParameter(request).isNull()) << "nothing applied";
  const PARI::TParameterConstPtr member = owner.getParameterById(PARI::SEW_MAX_SPEED);
  EXPECT_FALSE(member->hasLayerValue(PARI::TEMP));
  EXPECT_EQ(lines.count("CRwParamSet: a change request without a value for id 1"), 1u);
  // An increment without a value answers with the unchanged member, while a change request without
  // one answers null.
  EXPECT_EQ(owner.incrementParameter(request).get(), member.get());
  EXPECT_EQ(lines.count("CRwParamSet: an increment without a value for id 1"), 1u);
}

// A request whose value is null empties the member, whatever its type; a
// value of a type it cannot take leaves it.
TEST_F(ParameterSetLayers, ANullValueEmptiesTheMemberAndAnotherTypeIsRefused) {
  // Gives the member a text in its temp layer first, so that the request has something to replace.
  owner.getParameter(PARI::TW_FLEECE_HELP)->setTemp(new CVariant("typed"));
  vyxtest::CTraceCapture lines;
  const PARI::TParameterConstPtr emptied =
      owner.applyParameter(TParameterPtr(new CParameter(PARI::TW_FLEECE_HELP)));
  ASSERT_EQ(emptied.get(), owner.getParameter(PARI::TW_FLEECE_HELP).get());
  // The temp layer exists but holds a null value. It hides the default "text", so the member reads
  // as empty instead of falling back.
  EXPECT_TRUE(emptied->hasLayerValue(PARI::TEMP));
  EXPECT_FALSE(PARI::hasParameterValue(emptied, PARI::TEMP, true)) << "it reads as having no value";
  EXPECT_EQ(lines.count("CRwParamSet"), 0u);
  // A long for a text member is refused: the answer is null, a line is traced and the member stays
  // empty.
  EXPECT_TRUE(owner.applyParameter(longParameter(PARI::TW_FLEECE_HELP, 3)).isNull());
  EXPECT_EQ(lines.count("CRwParamSet: a change request of another value type for id"), 1u);
  EXPECT_FALSE(PARI::hasParameterValue(owner.getParameterById(PARI::TW_FLEECE_HELP), PARI::TEMP, true));
}

TEST_F(ParameterSetLayers, IncrementsAddInTheMembersTypeWithinItsLimits) {
  // The request's default is the amount: 5 + 3 = 8.
  owner.incrementParameter(longParameter(PARI::SEW_MAX_SPEED, 3));
  EXPECT_EQ(valueOf(owner, PARI::SEW_MAX_SPEED), 8);
  // The amount is turned into the member's type first, so 3.5 becomes 3, and 8 + 3 = 11 is limited
  // to 10.
  owner.incrementParameter(TParameterPtr(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(3.5F))));
  EXPECT_EQ(valueOf(owner, PARI::SEW_MAX_SPEED), 10) << "8 + 3 (the long sum) clamped at the maximum";
  // A text cannot be incremented. The answer is the member, not null, and its value stays as it
  // was.
  const PARI::TParameterConstPtr text = owner.incrementParameter(
      TParameterPtr(new CParameter(PARI::TW_FLEECE_HELP, new CVariant("more"))));
  ASSERT_FALSE(text.isNull());
  EXPECT_EQ(text->getValue(PARI::TEMP, true)->getString(), "text");
  EXPECT_TRUE(owner.incrementParameter(longParameter(99, 1)).isNull());
}

TEST_F(ParameterSetLayers, ClearingReportsExactlyTheMembersThatLostAValue) {
  owner.getParameter(PARI::SEW_MAX_SPEED)->setTemp(new CVariant(std::int32_t{6}));
  owner.getParameter(PARI::TW_FLEECE_HELP)->setTemp(new CVariant("t"));
  CReadParamSet cleared;
  // The pattern type had no temp value, so it is not reported although the whole set was cleared.
  owner.clearLayer(PARI::TEMP, cleared);
  EXPECT_EQ(idsOf(cleared), (std::vector<std::int32_t>{PARI::SEW_MAX_SPEED, PARI::TW_FLEECE_HELP}));
  owner.getParameter(PARI::SEW_MAX_SPEED)->setTemp(new CVariant(std::int32_t{6}));
  owner.getParameter(PARI::TW_FLEECE_HELP)->setTemp(new CVariant("t"));
  CReadParamSet one;
  // The third argument limits the clearing to one id. The speed keeps its temp value, which the
  // scope check further down needs.
  owner.clearLayer(PARI::TEMP, one, PARI::TW_FLEECE_HELP);
  EXPECT_EQ(idsOf(one), (std::vector<std::int32_t>{PARI::TW_FLEECE_HELP}));
  // `USER` goes only where the catalogue allows it (0x0B yes, 0x00 no).
  for (std::int32_t id : {PARI::SEW_MAX_SPEED, PARI::SEW_PATTERN_TYPE}) {
    owner.getParameter(id)->setUser(new CVariant(std::int32_t{1}));
  }
  CReadParamSet users;
  // 0xFF shares bits with 0x0B but none with 0x00, so only the speed loses its user value.
  owner.clearLayerWhereFlags(PARI::USER, users, 0xFF);
  EXPECT_EQ(idsOf(users), (std::vector<std::int32_t>{PARI::SEW_MAX_SPEED}));
  // A scope sharing no bit reaches nobody; the default layer is refused.
  CReadParamSet none;
  // 0x0B is 0000 1011 in binary and has no bit in common with 0x10, so the speed's temp value
  // stays and nothing is reported.
  owner.clearLayerWhereFlags(PARI::TEMP, none, 0x10);
  vyxtest::CTraceCapture lines;
  owner.clearLayer(PARI::DEFAULT, none);
  EXPECT_EQ(none.size(), 0);
  EXPECT_EQ(lines.count("CRwParamSet: the layer 0 cannot be cleared"), 1u);
  EXPECT_TRUE(owner.getParameter(PARI::SEW_MAX_SPEED)->hasLayerValue(PARI::DEFAULT));
}

TEST_F(ParameterSetLayers, CommittingCopiesTheEffectiveTempIntoUserAndKeepsTemp) {
  const TParameterPtr speed = owner.getParameter(PARI::SEW_MAX_SPEED);
  speed->setTemp(new CVariant(std::int32_t{9}));
  // The override lowers the maximum from 10 to 7, below the temp value of 9. So the effective
  // value is 7 while the temp layer itself still holds 9.
  speed->setMaxOverride(new CVariant(std::int32_t{7}));
  CReadParamSet committed;
  owner.commitTempToUser(committed);
  // Members without a temp value are left out; a default alone is not committed.
  EXPECT_EQ(idsOf(committed), (std::vector<std::int32_t>{PARI::SEW_MAX_SPEED}));
  EXPECT_EQ(speed->getValue(PARI::USER, false)->getLong(), 7);
  EXPECT_EQ(speed->getValue(PARI::TEMP, false)->getLong(), 9);
}

// ---- streamed form ----

TEST(ParameterSetStreaming, ASetComesBackWithItsMembersInEveryForm) {
  CRwParamSet written;
  written.add(TParameterPtr(new CParameter(PARI::SEW_MAX_SPEED, new CVariant(std::int32_t{5}),
                                           new CVariant(std::int32_t{0}), new CVariant(std::int32_t{10}))));
  written.add(longParameter(PARI::SEW_PATTERN_TYPE, 4));
  written.getParameter(PARI::SEW_PATTERN_TYPE)->setUser(new CVariant(std::int32_t{6}));
  const std::string text = vyxtest::writeInForm(EStreamForm::eXmlenv, written);
  EXPECT_NE(text.find("<ParameterSet ID=\"0\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<Content>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Element v=\"Parameter\">"), std::string::npos) << text;
  CRwParamSet read;
  // Must not survive: reading replaces the members and does not merge with them.
  read.add(longParameter(300, 3));
  EXPECT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, text, read), SERI::eStateOk);
  EXPECT_EQ(idsOf(read), (std::vector<std::int32_t>{PARI::SEW_MAX_SPEED, PARI::SEW_PATTERN_TYPE}));
  EXPECT_EQ(read.getParameter(PARI::SEW_MAX_SPEED)->getMax()->getLong(), 10);
  // The XML form carries the user layer, so the 6 comes back. The byte stream checked next does
  // not, and the same member reads as its default of 4.
  EXPECT_EQ(valueOf(read, PARI::SEW_PATTERN_TYPE), 6);

  CReadParamSet fromBytes;
  EXPECT_EQ(vyxtest::readInForm(EStreamForm::eByteStream, vyxtest::writeInForm(EStreamForm::eByteStream, written),
                                fromBytes),
            SERI::eStateOk);
  EXPECT_EQ(idsOf(fromBytes), (std::vector<std::int32_t>{PARI::SEW_MAX_SPEED, PARI::SEW_PATTERN_TYPE}));
  EXPECT_EQ(valueOf(fromBytes, PARI::SEW_PATTERN_TYPE), 4) << "no user value in the generic shape";

  std::string xml;
  PARI::toXmlString(written, xml);
  // Searching backwards from position 0 can only match at the start, so this says that the text
  // begins with the tag.
  EXPECT_EQ(xml.rfind("<ParameterSet", 0), 0u) << xml;
  EXPECT_NE(xml.find("<Content SIZE=\"2 \">"), std::string::npos) << xml;
}

TEST(ParameterSetStreaming, AnIdReadTwiceKeepsTheFirstAndObserversFollowTheNewMembers) {
  CRwParamSet written;
  written.add(longParameter(7, 1));
  written.add(longParameter(8, 2));
  std::string text = vyxtest::writeInForm(EStreamForm::eXmlenv, written);
  // The searched text is 11 characters long. Both members now carry the id 7, with the values 1
  // and 2. If the form of the id ever changed, find() would fail and replace() would throw.
  text.replace(text.find("<ID>8 </ID>"), 11, "<ID>7 </ID>");
  CReadParamSet read;
  CCounter observer;
  // Registered before the reading, while the set is still empty; the members that are read in must
  // be connected to it as well.
  read.addCallback(&observer);
  vyxtest::CTraceCapture lines;
  vyxtest::readInForm(EStreamForm::eXmlenv, text, read);
  EXPECT_EQ(idsOf(read), (std::vector<std::int32_t>{7}));
  // The first one stays when reading, while add() would let the second replace it.
  EXPECT_EQ(valueOf(read, 7), 1);
  EXPECT_EQ(lines.count("ParameterSet: the id 7 is read twice; the first stays"), 1u);
  const_cast<CParameter*>(read.getParameterById(7).get())->setTemp(new CVariant(std::int32_t{5}));
  // Exactly one call: the change of the temp value reached the observer, and the reading itself
  // caused none.
  EXPECT_EQ(observer.heard, (std::vector<std::int32_t>{7}));
}

// ---- counted set ----

TEST(SharedReadParamSet, TheLastReferenceDeletesTheSet) {
  const TParameterPtr member = longParameter(5, 1);
  CReadParamSet source;
  source.add(member);
  source.setObjectId(3);
  // The copy starts without a reference. Two are added and one is released below, which leaves
  // one.
  PARI::CSharedReadParamSet* shared = PARI::CSharedReadParamSet::initSharedParamSetCopy(source);
  EXPECT_EQ(shared->getObjectId(), 3);
  EXPECT_EQ(shared->getParameterById(5).get(), member.get());
  PARI::addParamSetReference(shared);
  PARI::addParamSetReference(shared);
  PARI::releaseParamSetReference(shared);
  // The counted set shares the member and does not clone it, so there is one object of this id,
  // held by the test and by both sets.
  EXPECT_EQ(CParameter::getInstanceCount(5), 1);
  EXPECT_TRUE(shared->contains(5)) << "still there after the first release";
  // The holder's pointer form does the same.
  {
    const MMU::CRcPtr<PARI::CSharedReadParamSet> another(shared);
    // The pointer raised the count to two and this release lowers it to one. The end of the block
    // drops the last reference and deletes the set, so the plain pointer must not be used after
    // it.
    PARI::releaseParamSetReference(shared);
    EXPECT_TRUE(another->contains(5));
  }
  source.detachAll();
  // Both sets have let go of the member by now; the test's own reference keeps it alive.
  EXPECT_EQ(member->getId(), 5);
  // A counted set can also be made from any parameter set through the common interface; the source
  // was just emptied, so it has no members.
  const PARI::CSharedReadParamSet sharing(static_cast<const IParameterSet&>(source));
  EXPECT_EQ(sharing.size(), 0);
}

}  // namespace
}  // namespace parameter_set_test
