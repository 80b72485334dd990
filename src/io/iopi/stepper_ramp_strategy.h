// Ramp strategies: what gives a stepper motion its step times.
//
// A stepper (io/iopi/stepper.h) does not compute its own timing. It is given
// a strategy, usually a tree of them, that is told how many steps the motion
// still has to go and how many µs are left, and that answers by emitting, in
// order, the step times, pauses, step divisor, direction changes and
// coil-current tables of the motion to a callback (`IStepperRampCB`). Run
// without a callback (a dry run) a strategy only counts what it would
// consume: composites decide by dry runs which child to run, how often and
// how late, and users learn how long a move takes.
//
// The contract of `run` (steps, timeUs, cb), kept by every strategy:
// - steps is the number of steps still to go; each step made takes one off
//   (a reverse step of an inverted ramp adds one). A strategy that fits its
//   motion exactly leaves 0.
// - timeUs is the time still available; every step time and pause takes its
//   share. It may go below 0 (the motion takes longer than the budget); a
//   caller without a budget passes 0.
// - With cb everything produced is emitted in order; without it nothing is,
//   and the counters change exactly as with it. (The hooks of the calculated
//   ramp run only with a callback.)
// - Steps are wrapped in `enterBlock` ... `leaveBlock`, repeat 1 unless said
//   otherwise. Only the outermost block of a nesting reaches the receiver, so
//   an outer repeat count applies to everything emitted inside it.
//
// Trees are configuration: read from a file (`CStepperRampStrategyRoot::load`)
// or embedded in another configuration object, every class created by its
// name through the global factory, every strategy named by "StrategyName",
// references between strategies by that name. A file is input: a class that
// is no strategy, a missing or bad value, a reference that names no strategy
// of the tree or that leads back into itself fails the reading with a line
// on the trace source "IOPI", and the root is left empty.
//
// Ownership: strategies live on the heap and are shared through counted
// pointers (`TStepperRampStrategyPtr`); a composite owns its children, a
// stepper that holds a strategy keeps it (and what it owns or refers to)
// alive after its tree was discarded. Only the count is changed atomically;
// a strategy is run by one thread at a time and keeps no state between runs
// but the caches its class names.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "serialization/seri/complex_type.h"

namespace SERI {
class IInputStreamer;
}

namespace IOPI {

class IStepperRampStrategy;
using TStepperRampStrategyPtr = MMU::CRcPtr<IStepperRampStrategy>;

class IStepperRampStrategy : public SERI::IComplexType {
 public:
  // A table of coil-current entries, one per table position.
  using TCurrentTable = std::vector<std::int32_t>;

  // Receives what a strategy produces. Every operation but
  // `invertDirection` does nothing by default.
  class IStepperRampCB {
   public:
    // The table indexes a receiver keeps: 0 to kTableSlots - 1.
    static constexpr std::uint16_t kTableSlots = 20;

    virtual ~IStepperRampCB() = default;

    // Closes the current block.
    virtual void endBlock() {}
    // A pause of us µs without a step.
    virtual void addDelay(std::int32_t /*us*/) {}
    // The following steps go the other way (a second call restores the
    // direction). A receiver that may be given an inverted ramp implements
    // it: the default asserts.
    virtual void invertDirection();
    // Opens a block whose steps are performed repeat times over (1 to 255).
    virtual void beginBlock(std::int32_t /*repeat*/) {}
    // Makes the table known under the index. The table stays unchanged and
    // valid while its owner lives, so a receiver may keep a reference to it
    // and know it by its owner.
    virtual void setCurrentTable(const TCurrentTable& /*table*/, std::uint16_t /*tableIdx*/,
                                 const IStepperRampStrategy* /*owner*/) {}
    // One step; us is the time from this step to the next.
    virtual void addStep(std::uint16_t /*us*/) {}
    // The following steps use the table known under the index.
    virtual void useCurrentTable(std::uint16_t /*tableIdx*/) {}
    // The next step is made at this table position instead of the next one.
    virtual void useCurrentTableItemIndex(const std::uint32_t& /*itemIdx*/) {}
    // 1 full steps, 2 half, 4 quarter, 8 eighth steps.
    virtual void setStepDivisor(std::uint16_t /*divisor*/) {}

    // Nesting: only the outermost `enterBlock` opens a block on the
    // receiver, and only the matching `leaveBlock` closes it. Leaving more
    // blocks than were entered is an impossible state (assertion).
    void enterBlock(std::int32_t repeat);
    void leaveBlock();
    std::int32_t getDepth() const noexcept { return depth_; }

   private:
    std::int32_t depth_ = 0;
  };

  IStepperRampStrategy() = default;
  explicit IStepperRampStrategy(std::string name) : StrategyName(std::move(name)) {}
  ~IStepperRampStrategy() override = default;
  IStepperRampStrategy(const IStepperRampStrategy&) = delete;
  IStepperRampStrategy& operator=(const IStepperRampStrategy&) = delete;

  // Reads the attributes, then resolves the references against the strategy
  // itself (nested strategies are resolved again by the tree's root).
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  // "StrategyName"; the classes add theirs after it.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  virtual void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) = 0;
  // The steps the strategy needs at least; negative for one that gives
  // steps back.
  virtual std::int32_t getReservedSteps() = 0;
  // Looks up the strategies referred to by name with the root's
  // `findStrategy`; a reference found once stays. Nothing by default.
  virtual void resolveReferences(IStepperRampStrategy* /*root*/) {}
  // The strategy itself when the name is its own, else none; a composite
  // also searches its children, depth first.
  virtual TStepperRampStrategyPtr findStrategy(const std::string& name);

  // What a tree's root checks when it has been read. The strategies this
  // one runs (children, branches, the strategies it refers to).
  virtual void collectParts(std::vector<IStepperRampStrategy*>& /*parts*/) {}
  // Why a reference of this strategy is still empty, or nothing.
  virtual std::string findUnresolvedReference() const { return {}; }
  // Empties the references, so that a refused tree can go even when they
  // lead in a circle.
  virtual void dropReferences() {}

  const std::string& getStrategyName() const noexcept { return StrategyName; }
  void addRef();
  // Deletes the strategy with its last reference.
  void release();

 protected:
  // Takes back an `addRef` without ending the strategy at 0: one that is
  // being read belongs to no counted pointer yet.
  void releaseKeepingObject();
  // Whether the attributes are being read (the flag is set by `read` and
  // cleared by `write`): `describe` rebuilds derived data then.
  bool isReading() const noexcept { return reading_ && input_ != nullptr; }
  // While reading: the value is refused; the reading fails with the text
  // and the strategy's class and name on the trace (once per reading).
  void refuseRead(const std::string& text);
  // While reading: whether nothing has failed so far.
  bool isReadGood() const;
  // While reading: the object read into a slot or collection, as a strategy;
  // an object of another class is deleted and refused.
  TStepperRampStrategyPtr adoptRead(SERI::IComplexType* object, const char* attributeName);

 private:
  bool reading_ = false;
  std::string StrategyName;
  std::uint16_t objectId_ = 1;
  std::int16_t refCount_ = 0;
  SERI::IInputStreamer* input_ = nullptr;  // during `read` only
};

// The base of every composite: its children, in order, each run with the
// steps left minus those the children after it reserve.
class CStepperRampStrategyWithChildren : public IStepperRampStrategy {
 public:
  using IStepperRampStrategy::IStepperRampStrategy;

  // "Strategies": the children, each created by its class name.
  void describe(SERI::ISerContext& context) override;
  // The children as a composite.
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  // The sum of the children's.
  std::int32_t getReservedSteps() override;
  void resolveReferences(IStepperRampStrategy* root) override;
  TStepperRampStrategyPtr findStrategy(const std::string& name) override;
  void collectParts(std::vector<IStepperRampStrategy*>& parts) override;

  void addChild(const TStepperRampStrategyPtr& child);
  const std::vector<TStepperRampStrategyPtr>& getChildren() const noexcept { return children_; }

 protected:
  // The composite run: steps first lose the sum of the children's reserved
  // steps; each child gets its own back before it runs.
  void runChildren(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb);
  // The sum of the children's reserved steps, kept once known (a sum of 0 is
  // summed again).
  std::int32_t sumReservedSteps();
  void removeChildren();

 private:
  std::int32_t reservedSteps_ = 0;
  std::vector<TStepperRampStrategyPtr> children_;
};

// The top object of a strategy file, and of a tree embedded in other
// configuration.
class CStepperRampStrategyRoot final : public CStepperRampStrategyWithChildren {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyRoot";
  using CStepperRampStrategyWithChildren::CStepperRampStrategyWithChildren;

  const char* getClassName() const override { return kClassName; }
  // Reads the tree and checks it as a whole: every reference found, none
  // leading back into the strategy that makes it. A tree that fails is
  // emptied.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;

  // Replaces the tree by the one in the file, looked for under the data root
  // ("V:"), in the form its extension chooses ("xml": XMLENV, "txt": the
  // text form, else the byte stream). False, with a line naming the file and
  // an empty tree, when it cannot be read or is refused.
  bool load(const char* fileName);
  // Removes every child.
  void clear();

 private:
  // Empties the references of the whole tree, then removes the children.
  void discard();
};

// How long moves of every length up to a bound take with a strategy: one
// dry run per length, answered afterwards from tables. Both getters take the
// absolute value of the steps; asking beyond what was calculated is an
// impossible request (assertion). A strategy that changes afterwards is not
// seen until the next `calculate`.
class CStepperRampTraversingTimeCalculator {
 public:
  // Fills the tables for moves of 0 to |steps| steps; an empty strategy is an
  // impossible request (assertion).
  void calculate(const TStepperRampStrategyPtr& strategy, std::int32_t steps);
  // The longest time of any move of 0 to |steps| steps.
  std::int32_t getMaxTimeUs(std::int32_t steps) const;
  // The time of a move of exactly |steps| steps.
  std::int32_t getTimeUs(std::int32_t steps) const;
  // The same, a move longer than the tables taking their last entry (a
  // target nobody clamped); 0 before any `calculate`.
  std::int32_t getTimeUsWithinTable(std::int32_t steps) const;

 private:
  std::vector<std::int32_t> longestTimesUs_;
  std::vector<std::int32_t> timesUs_;
};

}  // namespace IOPI
