// How callers walk the design model: counted iterators over designs, stop
// layers and stitches, and the value holders through which every operation
// hands them out.
//
// Counting. An iterator starts with a count of 0; a holder adds a reference
// when it takes the iterator and releases it when it lets go, and the last
// release deletes the iterator (`deleteThis`). Holders copied from one
// another share the iterator and so its position.
//
// An iterator holds plain pointers into the lists it walks: it must not
// outlive them, nor be used while they change (except through its own list
// operations). One thread at a time.
#pragma once

#include <cstdint>
#include <vector>

namespace UEPI {

class IDesign;
class IStopLayer;

// Values of the kind byte of a stitch entry.
enum EStitchKind : std::int32_t {
  eStitchKindStitch = 0,
  eStitchKindJump = 1,
  eStitchKindStop = 4,
  eStitchKindTrim = 5,
  eStitchKindMarker = 6,
  eStitchKindSpecialA1 = 7,
  eStitchKindSpecialA0 = 8,
};

// Step codes of `IStitchIterator::nextStep` that no entry carries as its
// kind: the step crosses into another stop layer, or the walk ends.
enum EStepCode : std::int32_t {
  eStepThreadChange = 2,
  eStepEnd = 3,
};

// One stitch as seen through an iterator; valid until the iterator moves on.
class IStitchCoord {
 public:
  virtual ~IStitchCoord() = default;
  virtual bool isStitch() const = 0;
  virtual std::int32_t getKind() const = 0;
  virtual void getPosition(float& x, float& y) const = 0;
  virtual bool isLastOfLayer() const = 0;
  virtual bool isStopMarker() const = 0;
};

class IRCIterator {
 public:
  virtual ~IRCIterator() = default;
  virtual void deleteThis() = 0;
  virtual std::int32_t getCount() = 0;

  void addRef() noexcept { ++refCount_; }
  // Asserts that a reference is held; the last one deletes the iterator.
  void release();
  std::int32_t getRefCount() const noexcept { return refCount_; }

 private:
  std::int32_t refCount_ = 0;
};

class IStitchIterator : public IRCIterator {
 public:
  // The coordinate at the position without moving; none at the end.
  virtual IStitchCoord* current() = 0;
  // The coordinate at the position, then one on; none at the end.
  virtual IStitchCoord* next() = 0;
  // The relative step to the following entry and its step code; false once
  // the walk is over.
  virtual bool nextStep(std::int8_t& dx, std::int8_t& dy, std::int32_t& code) = 0;
  virtual void reset() = 0;
};

class IDesignIterator : public IRCIterator {
 public:
  virtual IDesign* current() = 0;
  virtual IDesign* next() = 0;
};

class IStopLayerIterator : public IRCIterator {
 public:
  // The order in which the layers from the position on are best sewn so
  // that layers of the same thread follow each other where their stitches
  // allow it; answers whether any two layers can be joined.
  virtual bool computeThreadOrder(std::vector<std::int32_t>& order) = 0;
  virtual IStopLayer* current() = 0;
  virtual IStopLayer* next() = 0;
};

// A value that holds one counted reference to an iterator (or none).
template <class TIterator>
class CIteratorAccess {
 public:
  CIteratorAccess() = default;
  explicit CIteratorAccess(TIterator iterator) { *this = iterator; }
  CIteratorAccess(const CIteratorAccess& other) { *this = other.iterator_; }
  CIteratorAccess& operator=(const CIteratorAccess& other) {
    *this = other.iterator_;
    return *this;
  }
  // Releases the iterator held and takes a reference to the new one;
  // nothing when it is the same.
  CIteratorAccess& operator=(TIterator iterator) {
    if (iterator == iterator_) return *this;
    if (iterator != nullptr) iterator->addRef();
    TIterator const old = iterator_;
    iterator_ = iterator;
    if (old != nullptr) old->release();
    return *this;
  }
  virtual ~CIteratorAccess() {
    if (iterator_ != nullptr) iterator_->release();
  }

  TIterator get() const noexcept { return iterator_; }

 private:
  TIterator iterator_ = nullptr;
};

}  // namespace UEPI
