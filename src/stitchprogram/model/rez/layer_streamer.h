// The layer entries of a stitch program: one parameter layer of the elements
// of a tree, kept apart from the tree's structure as one flat, ordered
// collection.
//
// An entry is a value collection named "dummy" holding, for one element's
// own parameter set, the values of the layer of the stored or EEPROM-kept
// parameters (each as "Id" and "Value"). The entries follow the elements of
// levels 1 to 3 (combination, patterns, segments; actions never have one) in
// the order of a depth-first walk from the root: the combination, then each
// pattern followed by its segments. Entry and element are matched by
// position only, so a stored list that no longer fits its tree is absorbed:
// surplus entries are read and dropped, missing ones leave the remaining
// elements as they are.
//
// `CPropertyLayerStreamer` streams a tree's layer; `CCombinationLayerStreamer`
// holds such a list as plain parameter sets, without a tree, so that one
// parameter can be taken out of a stored list (read it, write it back).
#pragma once

#include <cstdint>
#include <vector>

#include "parameters/pari/parameter_set.h"
#include "serialization/seri/collections.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

class CPropertyLayerStreamer final : public SERI::ICollectionAttribute {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cpropertylayerstreamer";

  // The collection's name is the caller's; its size is the number of
  // elements of levels 1 to 3 under the root. A null root is an assertion
  // failure.
  CPropertyLayerStreamer(const char* name, const TElementPtr& root, std::int32_t layer);
  ~CPropertyLayerStreamer() override;
  CPropertyLayerStreamer(const CPropertyLayerStreamer&) = delete;
  CPropertyLayerStreamer& operator=(const CPropertyLayerStreamer&) = delete;

  // Fills the elements' sets in walk order (an element without a set reads
  // its entry into a scratch set that is dropped); after each element, a
  // `SEW_COMBINATION_REPEAT_COUNT` it holds gets the TEMP value 0. Entries
  // beyond the tree's elements are read and dropped.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // One entry per element in walk order; an element without a set writes
  // an empty entry.
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;

  TElementPtr getRoot() const { return root_; }
  // The size follows the new root.
  void setRoot(const TElementPtr& root);

  // The number of elements of levels 1 to 3 under the root.
  static std::int32_t countEntries(AElement* root);

 private:
  TElementPtr root_;
  std::int32_t layer_;
};

class CCombinationLayerStreamer final : public SERI::ICollectionAttribute {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/ccombinationlayerstreamer";

  // The collection "Properties", without sets; the id is the one parameter
  // that writing takes out of every set.
  explicit CCombinationLayerStreamer(std::int32_t takenOutId);
  ~CCombinationLayerStreamer() override;
  CCombinationLayerStreamer(const CCombinationLayerStreamer&) = delete;
  CCombinationLayerStreamer& operator=(const CCombinationLayerStreamer&) = delete;

  // Deletes the sets held, then reads one set per stored entry while the
  // stream is good (the DEFAULT layer of each holds the stored values).
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  // Each set loses the parameter of the id, then is written as one entry.
  // A size other than the number of sets, or a set that is none, is an
  // assertion failure.
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;

  const std::vector<PARI::CRwParamSet*>& getSets() const noexcept { return sets_; }

 private:
  void deleteSets();

  std::vector<PARI::CRwParamSet*> sets_;
  std::int32_t takenOutId_;
};

}  // namespace REZ
