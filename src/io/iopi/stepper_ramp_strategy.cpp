/*
 * Turns serialized configuration into trees of ramp strategies, runs the children of composites,
 * and tabulates how long moves take. A reading goes from load() through the root's read() to
 * describe(), where each composite adopts its children, and then to resolveReferences(). After
 * that the root walks the whole tree once for empty references and circles, and a refused tree is
 * taken apart by discard(). Runs share two counters, steps and time left, which pass by reference
 * from child to child. The calculator uses the same run without a callback and reads its result
 * from the time counter.
 */
#include "io/iopi/stepper_ramp_strategy.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/ossi/os_service_mgr.h"
#include "io/iopi/iopi_trace.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/streamer.h"
#include "serialization/seri/streaming_error.h"
#include "serialization/seri/text_file.h"
#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {

constexpr const char* kCallbackSource = "iopi/defaultconfig/istepperrampcb";
constexpr const char* kStrategySource = "iopi/defaultconfig/istepperrampstrategy";
constexpr const char* kCalculatorSource = "iopi/defaultconfig/cstepperramptraversingtimecalculator";

// "CStepperRampStrategyProxy 'Fast'": how the trace names a strategy.
std::string nameOf(const IStepperRampStrategy& strategy) {
  return std::string(strategy.getClassName()) + " '" + strategy.getStrategyName() + "'";
}

// Fails the reading, once: the first refusal is the one that explains.
void refuse(SERI::IInputStreamer& streamer, const std::string& text) {
  // The state may also be bad because the streamer itself failed; that failure then stays the
  // reported one.
  if (streamer.getState() != SERI::eStateOk) return;
  traceLine(TCSI::eTraceError, text);
  streamer.setState(SERI::eStateBadFormat);
  SERI::CStreamingError::reportBadFormat(streamer.getPosition(), "IStepperRampStrategy");
}

enum class EVisit { eOpen, eDone };

// Depth first through what each strategy runs: the first reference that
// found nothing, or that leads back to a strategy still open on the way
// down (a run would never end).
std::string checkParts(IStepperRampStrategy& strategy,
                       std::map<IStepperRampStrategy*, EVisit>& visits) {
  // Marked open before descending, so that a way back is recognised. If A runs B and B runs A, A
  // and B are both open when B's part A is looked up, and the text reads "B: runs A, which leads
  // back to it".
  visits[&strategy] = EVisit::eOpen;
  const std::string unresolved = strategy.findUnresolvedReference();
  // Comes before the parts are collected, because the loop below dereferences each part without a
  // null test.
  if (!unresolved.empty()) return nameOf(strategy) + ": " + unresolved;
  std::vector<IStepperRampStrategy*> parts;
  strategy.collectParts(parts);
  for (IStepperRampStrategy* part : parts) {
    // A part already marked done was reached by another path. Sharing a strategy is allowed, and
    // its subtree is not walked again.
    const auto visit = visits.find(part);
    if (visit == visits.end()) {
      std::string problem = checkParts(*part, visits);
      if (!problem.empty()) return problem;
    } else if (visit->second == EVisit::eOpen) {
      return nameOf(strategy) + ": runs " + nameOf(*part) + ", which leads back to it";
    }
  }
  visits[&strategy] = EVisit::eDone;
  return {};
}

void collectAll(IStepperRampStrategy& strategy, std::set<IStepperRampStrategy*>& all) {
  // The set doubles as the visited mark, so the recursion also ends in a tree whose references
  // form a circle, which is one of the trees discard() has to take apart.
  if (!all.insert(&strategy).second) return;
  std::vector<IStepperRampStrategy*> parts;
  strategy.collectParts(parts);
  for (IStepperRampStrategy* part : parts) collectAll(*part, all);
}

}  // namespace

// --- the callback ---

void IStepperRampStrategy::IStepperRampCB::invertDirection() {
  TCSI::assertionFailed(kCallbackSource, __LINE__);
}

void IStepperRampStrategy::IStepperRampCB::enterBlock(std::int32_t repeat) {
  // The calls enterBlock(3), enterBlock(1), leaveBlock(), leaveBlock() give the receiver one
  // beginBlock(3) and one endBlock(); the inner repeat count is dropped.
  if (++depth_ == 1) beginBlock(repeat);
}

void IStepperRampStrategy::IStepperRampCB::leaveBlock() {
  --depth_;
  TCSI::assertThat(depth_ >= 0, kCallbackSource);
  if (depth_ == 0) endBlock();
}

// --- the strategy ---

SERI::IInputStreamer& IStepperRampStrategy::read(SERI::IInputStreamer& streamer) {
  reading_ = true;
  // Set before the attributes are read, since isReading() needs both the flag and the streamer.
  // The previous value is put back afterwards instead of null, so a nested read of the same object
  // leaves the outer one its streamer.
  SERI::IInputStreamer* const outer = std::exchange(input_, &streamer);
  IComplexType::read(streamer);
  // Runs while input_ is still set, because refuseRead() and isReadGood() assert outside a
  // reading.
  resolveReferences(this);
  input_ = outer;
  return streamer;
}

SERI::IOutputStreamer& IStepperRampStrategy::write(SERI::IOutputStreamer& streamer) {
  reading_ = false;
  return IComplexType::write(streamer);
}

void IStepperRampStrategy::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> name("StrategyName", &StrategyName);
  context.addSimple(name);
}

TStepperRampStrategyPtr IStepperRampStrategy::findStrategy(const std::string& name) {
  if (name == StrategyName) return TStepperRampStrategyPtr(this);
  return {};
}

// The count starts at 0, so a new strategy belongs to nobody until the first counted pointer takes
// it. It is 16 bits wide, which limits the references one strategy can have.
void IStepperRampStrategy::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void IStepperRampStrategy::release() {
  // The decision uses the value the decrement returned, not a second look at refCount_, so that
  // just one of several releasing threads sees 0 and deletes.
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

void IStepperRampStrategy::releaseKeepingObject() { (void)OSSI::IOSServiceMGR::lockedDecrement16(refCount_); }

void IStepperRampStrategy::refuseRead(const std::string& text) {
  TCSI::assertThat(input_ != nullptr, kStrategySource);
  refuse(*input_, nameOf(*this) + ": " + text);
}

bool IStepperRampStrategy::isReadGood() const {
  TCSI::assertThat(input_ != nullptr, kStrategySource);
  return input_->getState() == SERI::eStateOk;
}

TStepperRampStrategyPtr IStepperRampStrategy::adoptRead(SERI::IComplexType* object,
                                                        const char* attributeName) {
  // An empty slot is not refused here; the caller decides what a missing strategy means.
  if (object == nullptr) return {};
  if (auto* strategy = dynamic_cast<IStepperRampStrategy*>(object)) {
    return TStepperRampStrategyPtr(strategy);
  }
  // Copied before the delete, because the message still needs the name afterwards.
  const std::string className = object->getClassName();
  delete object;
  refuseRead(std::string("\"") + attributeName + "\" holds a " + className +
             ", which is no ramp strategy");
  return {};
}

// --- composites ---

void CStepperRampStrategyWithChildren::describe(SERI::ISerContext& context) {
  IStepperRampStrategy::describe(context);
  // The collection works on raw pointers. For writing they are filled from the children first; for
  // reading they start empty, are filled by addCollection() and become children below.
  std::vector<SERI::IComplexType*> elements;
  if (!isReading()) {
    for (const TStepperRampStrategyPtr& child : children_) elements.push_back(child.get());
  }
  SERI::CComplexCollection<SERI::IComplexType> strategies("Strategies", &elements,
                                                          &SERI::CGlobalFactory::getInstance());
  context.addCollection(strategies);
  if (!isReading()) return;
  // The loop goes on after a refused element, since the objects behind it have no owner until
  // adoptRead() takes or deletes them. Children are appended to those already present.
  for (SERI::IComplexType* element : elements) {
    const TStepperRampStrategyPtr child = adoptRead(element, "Strategies");
    if (!child.isNull()) addChild(child);
  }
}

void CStepperRampStrategyWithChildren::run(std::int32_t& steps, std::int32_t& timeUs,
                                           IStepperRampCB* cb) {
  runChildren(steps, timeUs, cb);
}

void CStepperRampStrategyWithChildren::runChildren(std::int32_t& steps, std::int32_t& timeUs,
                                                   IStepperRampCB* cb) {
  // With 100 steps and children reserving 10, 0 and 20, steps drops to 70. The first child sees 80
  // and makes 10, the second sees 70 and may use them all, and the last still gets its 20.
  steps -= sumReservedSteps();
  for (const TStepperRampStrategyPtr& child : children_) {
    steps += child->getReservedSteps();
    child->run(steps, timeUs, cb);
  }
}

std::int32_t CStepperRampStrategyWithChildren::getReservedSteps() { return sumReservedSteps(); }

std::int32_t CStepperRampStrategyWithChildren::sumReservedSteps() {
  // Only addChild() and removeChildren() on this same composite reset the sum, so a nested
  // composite needs all its children before its parent's sum is first asked for.
  if (reservedSteps_ == 0) {
    for (const TStepperRampStrategyPtr& child : children_) reservedSteps_ += child->getReservedSteps();
  }
  return reservedSteps_;
}

void CStepperRampStrategyWithChildren::resolveReferences(IStepperRampStrategy* root) {
  for (const TStepperRampStrategyPtr& child : children_) child->resolveReferences(root);
}

TStepperRampStrategyPtr CStepperRampStrategyWithChildren::findStrategy(const std::string& name) {
  // The composite's own name is tried before its children, and the search stops at the first hit,
  // so of two strategies with the same name the earlier one in depth-first order wins.
  TStepperRampStrategyPtr found = IStepperRampStrategy::findStrategy(name);
  for (auto child = children_.begin(); found.isNull() && child != children_.end(); ++child) {
    found = (*child)->findStrategy(name);
  }
  return found;
}

void CStepperRampStrategyWithChildren::collectParts(std::vector<IStepperRampStrategy*>& parts) {
  for (const TStepperRampStrategyPtr& child : children_) parts.push_back(child.get());
}

void CStepperRampStrategyWithChildren::addChild(const TStepperRampStrategyPtr& child) {
  TCSI::assertThat(!child.isNull(), kStrategySource);
  children_.push_back(child);
  reservedSteps_ = 0;
}

void CStepperRampStrategyWithChildren::removeChildren() {
  children_.clear();
  reservedSteps_ = 0;
}

// --- the root ---

SERI::IInputStreamer& CStepperRampStrategyRoot::read(SERI::IInputStreamer& streamer) {
  CStepperRampStrategyWithChildren::read(streamer);
  if (streamer.getState() == SERI::eStateOk) {
    std::map<IStepperRampStrategy*, EVisit> visits;
    const std::string problem = checkParts(*this, visits);
    if (!problem.empty()) refuse(streamer, problem);
  }
  // Catches both a failed reading and a refusal by the check above, which reports through the same
  // state.
  if (streamer.getState() != SERI::eStateOk) discard();
  return streamer;
}

bool CStepperRampStrategyRoot::load(const char* fileName) {
  // The old tree goes before the file is opened, so a failed load does not bring it back.
  clear();
  const std::string name = fileName != nullptr ? fileName : "";
  SERI::CTextFileInput input(name, "V:", SERI::eFormatByName, true);
  if (input.isGood()) input.doReadObject(*this);
  if (input.isGood()) return true;
  // If read() has already discarded the tree, this finds the root alone and has nothing left to
  // remove.
  discard();
  const std::string failure = input.getFailureText();
  traceLine(TCSI::eTraceError, "CStepperRampStrategyRoot: the strategy file '" + name +
                                   (input.isOpen() ? "' could not be read" : "' was not found") +
                                   (failure.empty() ? "" : ": " + failure));
  return false;
}

void CStepperRampStrategyRoot::clear() { removeChildren(); }

void CStepperRampStrategyRoot::discard() {
  std::set<IStepperRampStrategy*> all;
  // Collected before anything is dropped, because dropping references cuts the paths by which the
  // strategies are found.
  collectAll(*this, all);
  // Dropping one strategy's references may let go of the last one that
  // keeps another of the set, or this root itself (a reference that leads
  // back to it): each stays alive until all have dropped theirs, and this
  // root is left to whoever holds it.
  std::vector<TStepperRampStrategyPtr> kept;
  for (IStepperRampStrategy* strategy : all) {
    if (strategy != this) kept.emplace_back(strategy);
  }
  addRef();
  for (IStepperRampStrategy* strategy : all) strategy->dropReferences();
  removeChildren();
  // Strategies that nobody outside the tree holds are deleted here, when no reference between them
  // is left.
  kept.clear();
  releaseKeepingObject();
}

// --- traversing times ---

void CStepperRampTraversingTimeCalculator::calculate(const TStepperRampStrategyPtr& strategy,
                                                     std::int32_t steps) {
  TCSI::assertThat(!strategy.isNull(), kCalculatorSource);
  // Widened first, since the absolute value of the smallest 32-bit number does not fit into 32
  // bits.
  const std::int64_t length = std::llabs(static_cast<std::int64_t>(steps));
  // Entry 0 is the move of no steps, so a length is its own index in both tables.
  timesUs_.assign(1, 0);
  longestTimesUs_.assign(1, 0);
  for (std::int64_t i = 1; i <= length; ++i) {
    // run() changes both counters, so each length starts with fresh ones.
    std::int32_t left = static_cast<std::int32_t>(i);
    std::int32_t timeUs = 0;
    strategy->run(left, timeUs, nullptr);
    // With a budget of 0 the time ends below 0: steps of 300 and 200 µs leave -500, stored as 500.
    timesUs_.push_back(-timeUs);
    // A longer move may take less time than a shorter one: times of 0, 500 and 400 give longest
    // times of 0, 500 and 500.
    longestTimesUs_.push_back(std::max(longestTimesUs_.back(), -timeUs));
  }
}

namespace {
std::size_t tableIndex(const std::vector<std::int32_t>& table, std::int32_t steps) {
  const std::int64_t index = std::llabs(static_cast<std::int64_t>(steps));
  // Before the first calculate() the tables are empty, so even a request for 0 steps fails here.
  TCSI::assertThat(index < static_cast<std::int64_t>(table.size()), kCalculatorSource);
  return static_cast<std::size_t>(index);
}
}  // namespace

std::int32_t CStepperRampTraversingTimeCalculator::getMaxTimeUs(std::int32_t steps) const {
  return longestTimesUs_[tableIndex(longestTimesUs_, steps)];
}

std::int32_t CStepperRampTraversingTimeCalculator::getTimeUs(std::int32_t steps) const {
  return timesUs_[tableIndex(timesUs_, steps)];
}

std::int32_t CStepperRampTraversingTimeCalculator::getTimeUsWithinTable(std::int32_t steps) const {
  // Must come first, because size() - 1 wraps around for an empty table. With entries 0 to 100, a
  // request for -250 steps is answered from entry 100.
  if (timesUs_.empty()) return 0;
  const auto index = static_cast<std::size_t>(
      std::min<std::int64_t>(std::llabs(static_cast<std::int64_t>(steps)), static_cast<std::int64_t>(timesUs_.size() - 1)));
  return timesUs_[index];
}

}  // namespace IOPI
