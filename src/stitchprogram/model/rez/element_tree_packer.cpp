/*
 * Turns a stitch program's tree into one stored object and back, and runs whole-tree operations on
 * a single parameter layer. One describe() serves both directions: it names the combination and
 * then either the patterns or the references to them, and itsVersion picks between the two. read()
 * and write() wrap it with the parts that need an order: the referenced patterns come after it,
 * and the TEMP values come last. On reading, the patterns join the combination and the tree is
 * connected before those values are read. The version outlives clear(), so it carries over from
 * one program to the next.
 */
#include "stitchprogram/model/rez/element_tree_packer.h"

#include <string>

#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/layer_streamer.h"
#include "stitchprogram/model/rez/pattern_reference.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

constexpr const char* kReader = "CElementTreePacker::read()";
constexpr const char* kPatterns = "Patterns";
constexpr const char* kPatternReferences = "PatternReference";
constexpr const char* kUserProperties = "UserProperties";
constexpr const char* kPropertiesBuffer = "Properties";

CElementTreePacker* instance = nullptr;

// Every element of the tree, actions included, in walk order.
template <class F>
void forEachElement(const TElementPtr& root, F&& visit) {
  // The cursor must be made without wrap-around: past the last element goToNext() then yields none
  // and ends the loop, whereas with wrap-around it would return to the root and the walk would
  // never finish.
  if (root.isNull()) return;
  CElementPointer pointer(root.get(), false);
  for (AElement* element = pointer.goToRoot(); element != nullptr; element = pointer.goToNext()) {
    visit(*element);
  }
}

// Both ends count as layers, DEFAULT as well as TEMP.
bool isLayer(std::int32_t layer) { return layer >= PARI::DEFAULT && layer <= PARI::TEMP; }

// Copies the pointers only; the references still belong to the packer.
SERI::TReferenceList referenceListOf(const std::vector<CPatternReference*>& references) {
  return SERI::TReferenceList(references.begin(), references.end());
}

}  // namespace

CElementTreePacker* CElementTreePacker::getInstance() {
  if (instance == nullptr) instance = new CElementTreePacker;
  return instance;
}

// Pointers from an earlier getInstance() dangle after this. The reset to null makes the next
// getInstance() build a new packer, which starts at version 2 and without factories, so they have
// to be set again before it reads.
void CElementTreePacker::destroyInstance() {
  delete instance;
  instance = nullptr;
}

CElementTreePacker::CElementTreePacker() = default;

CElementTreePacker::~CElementTreePacker() { clear(); }

// ---- the complex type ----

bool CElementTreePacker::setReadVersion(std::int32_t version) {
  itsVersion = version;
  return true;
}

void CElementTreePacker::describe(SERI::ISerContext& context) {
  SERI::CComplexAttribute combination("Combination", itsCombination.get());
  context.addComplex(combination);
  // A stored object that says which form it holds wins over the version:
  // the XMLENV form stores none.
  if (context.containsAttribute(kPatterns)) {
    // Only a version on the wrong side of the limit is changed: with "Patterns" present, version 2
    // becomes 3 but 5 stays 5. In the other branch 3 becomes 2 while 1 stays 1. When neither
    // collection is found, the version alone decides.
    if (itsVersion < kInlineVersion) itsVersion = kInlineVersion;
  } else if (context.containsAttribute(kPatternReferences)) {
    if (itsVersion >= kInlineVersion) itsVersion = kDefaultVersion;
  }
  if (itsVersion >= kInlineVersion) {
    CReadingFactory factory(itsElementFactory, kReader, "pattern", "Pattern");
    SERI::CComplexCollection<AElement> patterns(kPatterns, &itsPatterns, &factory);
    context.addCollection(patterns);
  } else {
    CReadingFactory factory(itsElementFactory, kReader, "pattern reference", "PatternReference");
    SERI::CComplexCollection<CPatternReference> references(kPatternReferences,
                                                           &itsPatternReferences, &factory);
    context.addCollection(references);
  }
}

SERI::IOutputStreamer& CElementTreePacker::write(SERI::IOutputStreamer& streamer) {
  TCSI::assertThat(!itsCombination.isNull(), kAssertSource);
  // Taken before describe(), so that everything describe() adds to the stream's reference list
  // lies behind the mark and can be dropped without touching earlier entries.
  const std::size_t mark = SERI::referenceMark(streamer);
  SERI::ISerContext& context = streamer.getContext();
  describe(context);
  // Tested after describe(), which may have changed the version; the form chosen here has to match
  // the collection just written.
  if (itsVersion < kInlineVersion) {
    // The stream's own pass when it keeps a list (the persistence manager
    // stores the patterns as objects of their class); else the patterns
    // follow here. Either way no later pass meets these references again.
    if (streamer.getReferenceList() != nullptr) {
      streamer.writeReferences();
      // The entries must leave the stream's list while the packer still owns the references, since
      // a later clear() deletes them.
      SERI::dropReferencesFrom(streamer, mark);
    } else {
      streamer.writeReferencesOf(referenceListOf(itsPatternReferences));
    }
  }
  CPropertyLayerStreamer userProperties(kUserProperties, itsCombination, PARI::TEMP);
  context.addCollection(userProperties);
  streamer.releaseContext();
  return streamer;
}

SERI::IInputStreamer& CElementTreePacker::read(SERI::IInputStreamer& streamer) {
  clear();
  TCSI::assertThat(itsElementFactory != nullptr, kAssertSource);
  itsCombination = TElementPtr(itsElementFactory->createCombination());
  const std::size_t mark = SERI::referenceMark(streamer);
  SERI::ISerContext& context = streamer.getContext();
  describe(context);
  bool whole = SERI::canContinue(streamer);
  if (whole && itsVersion >= kInlineVersion) {
    // The patterns arrive as plain pointers; wrapping each one for addChild() is what hands it to
    // the combination. itsPatterns keeps pointing at them without owning them.
    for (AElement* pattern : itsPatterns) itsCombination->addChild(TElementPtr(pattern));
  } else if (whole) {
    whole = takeReferencedPatterns(streamer);
  }
  // Done on success and failure alike, and before the references are deleted below, so the
  // stream's list keeps no pointer to a deleted one.
  SERI::dropReferencesFrom(streamer, mark);
  if (!whole) {
    // The combination stays as read; what came with it goes.
    dropUnheldPatterns();
    deletePatternReferences();
    streamer.releaseContext();
    return streamer;
  }
  // The patterns have to be in place by now, in either form, because the tree is connected as a
  // whole.
  itsCombination->connectTree();
  CPropertyLayerStreamer userProperties(kUserProperties, itsCombination, PARI::TEMP);
  context.addCollection(userProperties);
  streamer.releaseContext();
  return streamer;
}

bool CElementTreePacker::takeReferencedPatterns(SERI::IInputStreamer& streamer) {
  if (streamer.getReferenceList() != nullptr) {
    streamer.readReferences();
  } else {
    streamer.readReferencesOf(referenceListOf(itsPatternReferences));
  }
  // Whatever the pass attached is the packer's now, read whole or not: held
  // here until the combination takes it, deleted with this list otherwise.
  std::vector<TElementPtr> attached;
  for (CPatternReference* reference : itsPatternReferences) {
    // Adds one entry per reference, even an empty one, so index i means the same reference in both
    // lists. An object that is not an element gives an empty entry too and counts as unresolved
    // below.
    attached.emplace_back(dynamic_cast<AElement*>(reference->getObject()));
  }
  // If the stream has already failed, the loop is skipped and no second error is put on top of the
  // first.
  bool resolved = SERI::canContinue(streamer);
  for (std::size_t i = 0; resolved && i < attached.size(); ++i) {
    if (!attached[i].isNull()) continue;
    const std::string text = std::string(kReader) + "  the pattern reference to object " +
                             std::to_string(itsPatternReferences[i]->getReferencedObjectId()) +
                             " resolves to no pattern";
    traceLine(TCSI::eTraceError, text);
    streamer.refuseInput(text);
    resolved = false;
  }
  if (!resolved) {
    // The references must forget their patterns first: on return the attached list lets go of
    // them, and those nobody else holds are deleted.
    for (CPatternReference* reference : itsPatternReferences) reference->setObject(nullptr);
    return false;
  }
  // Runs while the attached list still holds the patterns, so they survive until the combination
  // has taken them.
  resolvePatternReferences();
  return true;
}

void CElementTreePacker::dropUnheldPatterns() {
  for (AElement* pattern : itsPatterns) {
    // A count of zero means no element pointer has taken the pattern, so nobody else would delete
    // it. Patterns with a holder are left to that holder.
    if (pattern->getRefCount() == 0) delete pattern;
  }
  itsPatterns.clear();
}

// ---- the program ----

void CElementTreePacker::deletePatternReferences() {
  for (CPatternReference* reference : itsPatternReferences) delete reference;
  itsPatternReferences.clear();
}

void CElementTreePacker::clear() {
  itsCombination.release();
  deletePatternReferences();
  // Forgotten, not deleted: the patterns go with the combination once its last holder releases it.
  itsPatterns.clear();
}

void CElementTreePacker::setCombination(const TElementPtr& combination) {
  clear();
  itsCombination = combination;
  if (!itsCombination.isNull()) {
    for (std::int32_t i = 0; i < itsCombination->getChildCount(); ++i) {
      const TElementPtr child = itsCombination->getChild(i);
      if (child.isNull()) continue;
      // One pattern without an id is enough. With ids 4, 0 and 7 the second child sets version 3,
      // all three are still listed in itsPatterns, and no references are built.
      if (child->getObjectId() == 0) itsVersion = kInlineVersion;
      itsPatterns.push_back(child.get());
    }
  }
  // Has to wait for the whole loop, since even the last child can switch the form.
  if (itsVersion < kInlineVersion) buildPatternReferences();
}

void CElementTreePacker::buildPatternReferences() {
  if (itsCombination.isNull()) return;
  TCSI::assertThat(itsElementFactory != nullptr, kAssertSource);
  deletePatternReferences();
  for (std::int32_t i = 0; i < itsCombination->getChildCount(); ++i) {
    auto* const reference =
        dynamic_cast<CPatternReference*>(itsElementFactory->create("PatternReference"));
    // Also fails when the factory delivers an object of another class, because the cast then gives
    // null.
    TCSI::assertThat(reference != nullptr, kAssertSource);
    // A plain pointer, valid only as long as the combination keeps this child; after a change to
    // the children the references need building again.
    reference->setObject(itsCombination->getChild(i).get());
    itsPatternReferences.push_back(reference);
  }
}

void CElementTreePacker::resolvePatternReferences() {
  if (itsCombination.isNull()) return;
  // Held across the clearing: a pattern may be a child already.
  std::vector<TElementPtr> patterns;
  for (CPatternReference* reference : itsPatternReferences) {
    patterns.emplace_back(dynamic_cast<AElement*>(reference->getObject()));
  }
  // Clearing first means the children end up exactly as the references list them, in that order,
  // with no earlier child left over or doubled.
  itsCombination->clearChildren();
  for (const TElementPtr& pattern : patterns) itsCombination->addChild(pattern);
}

TElementPtr CElementTreePacker::getPattern(std::int32_t index) const {
  return itsCombination.isNull() ? TElementPtr() : itsCombination->getChild(index);
}

TElementPtr CElementTreePacker::copyPattern(std::int32_t index) const {
  const TElementPtr pattern = getPattern(index);
  return pattern.isNull() ? TElementPtr() : pattern->makeDeepCopy();
}

void CElementTreePacker::clearParameterLayer(std::int32_t layer) {
  forEachElement(itsCombination, [layer](AElement& element) {
    // A fresh set for each element, discarded when the visit ends, so the cleared values are not
    // kept.
    PARI::CReadParamSet cleared;
    element.clearPropertyLayer(layer, &cleared, -1);
  });
}

void CElementTreePacker::saveParameterLayerTempToUser() {
  forEachElement(itsCombination, [](AElement& element) {
    // Elements without a property set are passed over.
    if (PARI::CRwParamSet* properties = element.getProperties()) {
      PARI::CReadParamSet committed;
      properties->commitTempToUser(committed);
    }
  });
}

bool CElementTreePacker::writePropertyLayer(std::int32_t layer, std::string& buffer) {
  // Checked before a writer exists, so a refused call leaves the buffer as it was.
  if (itsCombination.isNull() || !isLayer(layer)) return false;
  SERI::CBinaryBufferWriter writer(buffer);
  SERI::CObj2ByteStream stream(&writer);
  CPropertyLayerStreamer properties(kPropertiesBuffer, itsCombination, layer);
  stream.writeCollection(properties);
  // Must come before the state is asked for, so that a failure while flushing also counts in the
  // result.
  stream.flush();
  return stream.getState() == SERI::eStateOk;
}

bool CElementTreePacker::readPropertyLayer(std::int32_t layer, const std::string& buffer) {
  // Refusals are traced here, unlike in writePropertyLayer(), which just answers false.
  if (itsCombination.isNull() || !isLayer(layer)) {
    traceLine(TCSI::eTraceError, std::string("CElementTreePacker::readPropertyLayer()  ") +
                                     (itsCombination.isNull() ? "no program to read the layer into"
                                                              : "no such layer: " +
                                                                    std::to_string(layer)));
    return false;
  }
  SERI::CBinaryBufferReader reader(buffer.data(), static_cast<std::int32_t>(buffer.size()));
  SERI::CByteStream2Obj stream(&reader);
  // Needs the same collection name and the same tree shape as the writing side, as the entries are
  // applied to the combination held now.
  CPropertyLayerStreamer properties(kPropertiesBuffer, itsCombination, layer);
  stream.readCollection(properties);
  // A buffer that ends before its last entry leaves the reader not good.
  if (stream.isGood()) return true;
  traceLine(TCSI::eTraceError, "CElementTreePacker::readPropertyLayer()  the stored layer " +
                                   std::to_string(layer) + " is damaged; read as far as it goes");
  return false;
}

}  // namespace REZ
