// `CAction`: the leaf of a stitch program's tree (level 4), one step of a
// segment, that is one stitch position.
//
// An action carries the step's needle X, feed Y and optional fabric-feed X,
// an optional set of per-stitch properties, a text of its own and the action
// flag with which it was made (set for the actions the sewing editor
// inserts). When it is validated it publishes its two balance flags to the
// processor as state outputs.
//
// Stored form, class "Action": "X" and "Y" (floats, mandatory), "Property"
// (the properties, when there are any, made as "ParameterSet" through the
// registered element factory) and "FFX" (float, left out when 0; a stored
// action without it reads back with 0). The values the segment derives for
// its actions are not stored.
//
// Actions come from a paged pool of their own.
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/pooled.h"
#include "stitchprogram/model/rez/element.h"

namespace REZ {

class CAction final : public AElement, public MMU::CPagePooled<CAction, "CAction"> {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/caction";
  // What `getTitle` answers, whatever the action's text.
  static constexpr const char* kTitle = "action (const title)";

  // Any size but an action's (a class derived without a pool of its own) is
  // an assertion failure.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;

  CAction(float x, float y, std::int32_t flag);
  ~CAction() override;

  // ---- the complex type ----
  // Reads the attributes, then `completeRead`.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  const char* getClassName() const override { return "Action"; }
  void describe(SERI::ISerContext& context) override;

  // ---- the element operations an action gives ----
  // Appends the action itself; whether the vector took it.
  bool collectActions(CElementVector& actions) override;
  CFloatPoint getEndPoint() const override { return CFloatPoint(X_, Y_); }
  CFloatPoint getStartPoint() const override { return CFloatPoint(X_, Y_); }
  std::int32_t getRepeatCount() const override { return 0; }
  std::int32_t getRepeatRemainder() const override { return 0; }
  const char* getTitle() const override { return kTitle; }
  // An action has no title text: empty.
  const char* getTitleText(std::int32_t which) const override;
  void copyTitle(std::string& title) const override { title = text_; }
  std::int32_t getLevel() const override { return 4; }
  // Never on its own: with the parents, the segment's answer (false without
  // one).
  bool isMirroredVertically(bool withParents) const override;
  // A property holds a USER value.
  bool hasUserSettings() const override;
  // The segment's answer; false without one.
  bool hasDesignRange() const override;
  bool hasActionFlag() const override { return flag_ != 0; }
  // A new action through the element factory, with copies of the
  // properties and the three coordinates (not the flag, not the text).
  TElementPtr makeDeepCopy() const override;
  void setTitle(const std::string& title) override { text_ = title; }
  bool checkStructure() override { return true; }
  bool checkValidated() override;
  // `checkStructure`, the break-at-end link, the balance flags, the
  // thread-tension links, the scope sets; the first false ends it.
  bool validate() override;
  // Every remover runs; true when all did.
  bool resetLinks() override;
  bool resetState(bool keep) override;

  // ---- the action's own ----
  // The X then the Y balance flag as state outputs, each when the action
  // has the property; true.
  virtual bool installActionLinks();
  virtual bool removeActionLinks();

 private:
  std::string text_;
  std::int32_t flag_;
};

}  // namespace REZ
