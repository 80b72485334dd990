/*
 * Stores ids as single bits, so that combining two sets is plain word arithmetic. insert and erase
 * check the range before they index; the operators need no check, as both sides have the same
 * number of words. A walk keeps its state in the caller's Iterator: findNext finds a bit without
 * stepping past it and dereference steps, so the two must alternate.
 */
#include "parameters/pari/param_id_key_set.h"

#include "parameters/pari/pari_trace.h"
#include "parameters/pari/parameter_set.h"

namespace PARI {
namespace {

bool isStorable(std::int32_t id) noexcept { return id >= 0 && id < CParamIdKeySet::kIdCount; }

// Whether the id has a place; traces one that has none.
bool checkStorable(std::int32_t id) {
  if (isStorable(id)) return true;
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
        ->writeCString("CParamIdKeySet: no place for the parameter id ")
        .writeLong(id);
  }
  return false;
}

// Needs an id already found storable, since a negative one would give a negative shift. Id 74 lies
// in word 74 / 32 = 2 at bit 74 % 32 = 10, so its mask is 0x400.
std::uint32_t bitOf(std::int32_t id) noexcept { return std::uint32_t{1} << (id % 32); }

}  // namespace

void CParamIdKeySet::fromIdList(const std::vector<std::int32_t>& ids) {
  clear();
  for (std::int32_t id : ids) insert(id);
}

void CParamIdKeySet::fromIdList2(const std::deque<std::uint16_t>& ids) {
  clear();
  for (std::uint16_t id : ids) insert(id);
}

void CParamIdKeySet::fromParameterSet(const IParameterSet& parameters) {
  clear();
  IParameterSet::Iterator at = parameters.begin();
  while (parameters.hasNext(at)) insert(parameters.nextId(at));
}

void CParamIdKeySet::insert(std::int32_t id) {
  if (checkStorable(id)) words_[static_cast<std::size_t>(id / 32)] |= bitOf(id);
}

void CParamIdKeySet::erase(std::int32_t id) {
  if (checkStorable(id)) words_[static_cast<std::size_t>(id / 32)] &= ~bitOf(id);
}

bool CParamIdKeySet::contains(std::int32_t id) const noexcept {
  // The range test comes first and cuts off the array access. Unlike insert and erase, an id
  // without a place is answered with false and no trace.
  return isStorable(id) && (words_[static_cast<std::size_t>(id / 32)] & bitOf(id)) != 0;
}

bool CParamIdKeySet::isEmpty() const noexcept {
  for (std::uint32_t word : words_) {
    if (word != 0) return false;
  }
  return true;
}

CParamIdKeySet& CParamIdKeySet::operator|=(const CParamIdKeySet& other) noexcept {
  for (std::size_t w = 0; w < words_.size(); ++w) words_[w] |= other.words_[w];
  return *this;
}

CParamIdKeySet& CParamIdKeySet::operator&=(const CParamIdKeySet& other) noexcept {
  for (std::size_t w = 0; w < words_.size(); ++w) words_[w] &= other.words_[w];
  return *this;
}

CParamIdKeySet& CParamIdKeySet::operator-=(const CParamIdKeySet& other) noexcept {
  for (std::size_t w = 0; w < words_.size(); ++w) words_[w] &= ~other.words_[w];
  return *this;
}

CParamIdKeySet CParamIdKeySet::operator|(const CParamIdKeySet& other) const noexcept {
  CParamIdKeySet result(*this);
  return result |= other;
}

CParamIdKeySet CParamIdKeySet::operator&(const CParamIdKeySet& other) const noexcept {
  CParamIdKeySet result(*this);
  return result &= other;
}

CParamIdKeySet CParamIdKeySet::operator-(const CParamIdKeySet& other) const noexcept {
  CParamIdKeySet result(*this);
  return result -= other;
}

bool CParamIdKeySet::findNext(Iterator& iterator) const noexcept {
  while (iterator.word < kWords) {
    const std::uint32_t word = words_[static_cast<std::size_t>(iterator.word)];
    if (word == 0 || iterator.bit >= 32) {
      ++iterator.word;
      iterator.bit = 0;
      continue;
    }
    // Tests the whole byte around the place: at bit 10, bits 8 to 15. If it is empty, the place
    // jumps to (10 + 8) / 8 * 8 = 16. From bit 24 it becomes 32, which the test above turns into
    // the next word before any shift by 32 can happen.
    if (((word >> (iterator.bit / 8 * 8)) & 0xFFU) == 0) {
      iterator.bit = static_cast<std::int16_t>((iterator.bit + 8) / 8 * 8);
    } else if ((word & (std::uint32_t{1} << iterator.bit)) != 0) {
      iterator.id = iterator.word * 32 + iterator.bit;
      return true;
    } else {
      ++iterator.bit;
    }
  }
  iterator.id = -1;
  return false;
}

std::int32_t CParamIdKeySet::dereference(Iterator& iterator) const noexcept {
  // Without this step findNext would find the same bit again and the walk would not end.
  ++iterator.bit;
  return iterator.id;
}

void CParamIdKeySet::toIdList(std::vector<std::int32_t>& ids) const {
  ids.clear();
  Iterator at = begin();
  while (findNext(at)) ids.push_back(dereference(at));
}

}  // namespace PARI
