// The stored form of a stitch program: one object of class
// "ElementTreePacker" that wraps a program's tree (the combination, its
// patterns, the user's TEMP values) for the persistence manager, the update
// subsystem and the stitch supply, and the whole-tree operations on one
// parameter layer.
//
// Forms. The packer's version says how the patterns are kept. Version 3 and
// higher keeps them inline, as the collection "Patterns" of complete
// patterns; version 2 and lower keeps a collection "PatternReference" of
// references (alias "Pattern" and the pattern's object id) and lets the
// stream store each referenced pattern as an object of its own. A program
// with a pattern that has no object id cannot be stored by reference, so
// `setCombination` switches such a packer to version 3, and it stays there
// (a later read or `setVersion` changes it). The XMLENV form writes no
// version, so a reader takes whichever of the two collections the stored
// object holds and adopts the version that goes with it. Last comes
// "UserProperties", the TEMP layer of the tree as layer entries
// (layer_streamer.h).
//
// Stored programs are input: an unknown class, a referenced pattern that
// cannot be read, a malformed value or a header value on a level that keeps
// none fails the read with an error line and the stream's failure text; the
// packer then holds the combination as far as it was read, without patterns
// and user properties, and nothing it read is lost to a leak.
//
// Ownership. The packer holds the combination; the combination holds its
// patterns (`itsPatterns` only points at them); the packer owns its pattern
// references, which only point at the patterns. The element factory, the
// error manager and the operand factory are the process's, not the packer's.
//
// Life: one packer per process, made on first use (the stitch program
// manager makes it at start-up and hands it the factories) and destroyed at
// shutdown. It serves one program at a time and is used by one thread at a
// time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "serialization/seri/complex_type.h"
#include "stitchprogram/processor/rez/operand.h"

namespace SERI {
class IComplexTypeFactory;
}

namespace REZ {

class CPatternReference;
class IElementFactory;
class IErrorManager;

class IElementTreePacker : public SERI::IComplexType {
 public:
  // On every element of the tree in walk order, the layer of its properties
  // and of its links' parameters is cleared; nothing without a combination.
  virtual void clearParameterLayer(std::int32_t layer) = 0;
  // The combination; none when there is none.
  virtual TElementPtr getCombination() const = 0;
  // The combination's pattern at the index; none without it.
  virtual TElementPtr getPattern(std::int32_t index) const = 0;
  // A deep copy of that pattern, which belongs to no combination; none
  // without it.
  virtual TElementPtr copyPattern(std::int32_t index) const = 0;
  // Appends the layer entries of the layer in the byte stream to the buffer
  // (the "Properties" buffer: no header before the entry count); false,
  // appending nothing, without a combination or for no layer.
  virtual bool writePropertyLayer(std::int32_t layer, std::string& buffer) = 0;
  // One new reference per pattern of the combination, in place of the
  // references held so far.
  virtual void buildPatternReferences() = 0;
  // Releases the combination, deletes the references, forgets the patterns;
  // the version stays.
  virtual void clear() = 0;
  // The program to be stored next (see Forms for the version).
  virtual void setCombination(const TElementPtr& combination) = 0;
  // Every property holding a TEMP value gets a copy of its effective TEMP
  // value as USER value; links are not visited.
  virtual void saveParameterLayerTempToUser() = 0;
  // Reads a "Properties" buffer into the layer of the tree's sets; false
  // (traced) without a combination or when the buffer is damaged; what was
  // read before the damage stays.
  virtual bool readPropertyLayer(std::int32_t layer, const std::string& buffer) = 0;
  // The combination's children become the references' patterns, in order.
  virtual void resolvePatternReferences() = 0;
};

class CElementTreePacker final : public IElementTreePacker {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/celementtreepacker";
  // The version of a new packer: patterns by reference.
  static constexpr std::int32_t kDefaultVersion = 2;
  // From this version on the patterns are stored inline.
  static constexpr std::int32_t kInlineVersion = 3;

  // The process's packer, made on the first call.
  static CElementTreePacker* getInstance();
  // Deletes it; the next `getInstance` makes a new one.
  static void destroyInstance();

  CElementTreePacker();
  ~CElementTreePacker() override;
  CElementTreePacker(const CElementTreePacker&) = delete;
  CElementTreePacker& operator=(const CElementTreePacker&) = delete;

  // ---- the complex type ----
  // Reading without an element factory is an assertion failure.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return "ElementTreePacker"; }
  // Writing without a combination is an assertion failure.
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;
  // "Combination", then "Patterns" or "PatternReference".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  std::int32_t getVersion() const override { return itsVersion; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  // The stored version, whatever it is.
  bool setReadVersion(std::int32_t version) override;
  void setVersion(std::int32_t version) noexcept { itsVersion = version; }

  // ---- the program ----
  void clearParameterLayer(std::int32_t layer) override;
  TElementPtr getCombination() const override { return itsCombination; }
  TElementPtr getPattern(std::int32_t index) const override;
  TElementPtr copyPattern(std::int32_t index) const override;
  bool writePropertyLayer(std::int32_t layer, std::string& buffer) override;
  // Needs the element factory (an assertion failure without it).
  void buildPatternReferences() override;
  void clear() override;
  void setCombination(const TElementPtr& combination) override;
  void saveParameterLayerTempToUser() override;
  bool readPropertyLayer(std::int32_t layer, const std::string& buffer) override;
  void resolvePatternReferences() override;

  const std::vector<CPatternReference*>& getPatternReferences() const noexcept {
    return itsPatternReferences;
  }

  // ---- the process's services (not owned) ----
  void setErrorManager(IErrorManager* manager) noexcept { itsErrorManager = manager; }
  IErrorManager* getErrorManager() const noexcept { return itsErrorManager; }
  void setElementFactory(IElementFactory* factory) noexcept { itsElementFactory = factory; }
  IElementFactory* getElementFactory() const noexcept { return itsElementFactory; }
  void setOperandFactory(SERI::IComplexTypeFactory* factory) noexcept {
    itsOperandFactory = factory;
  }
  SERI::IComplexTypeFactory* getOperandFactory() const noexcept { return itsOperandFactory; }

 private:
  void deletePatternReferences();
  // The referenced patterns read in version 2 become the combination's;
  // false (the stream failed) when one is missing.
  bool takeReferencedPatterns(SERI::IInputStreamer& streamer);
  // Patterns read but not (yet) held by the combination are deleted.
  void dropUnheldPatterns();

  std::uint16_t objectId_ = 0;
  std::int32_t itsVersion = kDefaultVersion;
  TElementPtr itsCombination;
  IElementFactory* itsElementFactory = nullptr;
  IErrorManager* itsErrorManager = nullptr;
  SERI::IComplexTypeFactory* itsOperandFactory = nullptr;
  std::vector<CPatternReference*> itsPatternReferences;
  std::vector<AElement*> itsPatterns;
};

}  // namespace REZ
