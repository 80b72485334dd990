/*
 * Builds and copies the counted stitch records that the sewing controller receives. Creation and
 * cloning both go through the one constructor, which checks the feeds and the type. From then on
 * the reference count decides how long a record lives, and the release that drops the last
 * reference deletes it.
 */
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"

#include "stitchprogram/model/rez/ref_count.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/command.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

constexpr const char* kBadFabricFeedX =
    "CRezDualLayeredCommand::CRezDualLayeredCommand(...)   myFabricFeedX = ";
constexpr const char* kBadFabricFeedY =
    "CRezDualLayeredCommand::CRezDualLayeredCommand(...)   myFabricFeedY = ";
constexpr const char* kReplacedFeed = "   =======> wird auf 0.0 gesetzt.";

// Shares the range rule of `CCommand`; only the reported text is this record's own. A feed of 1200
// is reported and comes back as 0, while 1000 passes unchanged.
double checkedFeed(double feed, const char* text) {
  return CCommand::checkedFeed(feed, TCSI::eKindProcessing, text, kReplacedFeed);
}

}  // namespace

USPI::TDualLayeredCommandPtr CRezDualLayeredCommand::create(std::int32_t type, double absoluteX,
                                                            double xDistanceToNextAbsX,
                                                            double fabricFeedY,
                                                            double fabricFeedX) {
  return USPI::TDualLayeredCommandPtr(
      new CRezDualLayeredCommand(type, absoluteX, xDistanceToNextAbsX, fabricFeedY, fabricFeedX));
}

CRezDualLayeredCommand::CRezDualLayeredCommand(std::int32_t type, double absoluteX,
                                               double xDistanceToNextAbsX, double fabricFeedY,
                                               double fabricFeedX)
    : myAbsoluteX(absoluteX),
      myFabricFeedX(checkedFeed(fabricFeedX, kBadFabricFeedX)),
      myFabricFeedY(checkedFeed(fabricFeedY, kBadFabricFeedY)),
      myInitialAbsoluteX(absoluteX),
      myCommandType(type),
      myXDistanceToNextAbsX(xDistanceToNextAbsX) {
  CCommand::checkType(type, kAssertSource);
}

// The count must be back at 0 here, so a record may only go through `release`, never by a direct
// delete while someone holds it.
CRezDualLayeredCommand::~CRezDualLayeredCommand() {
  TCSI::assertThat(refCount_ == 0, kAssertSource);
}

void CRezDualLayeredCommand::addRef() { countReference(refCount_, kAssertSource); }

void CRezDualLayeredCommand::release() {
  if (dropReference(refCount_, kAssertSource)) delete this;
}

USPI::TDualLayeredCommandPtr CRezDualLayeredCommand::clone() const {
  // The constructor checks the feeds again, so a value beyond the range that a setter stored
  // becomes 0 in the copy.
  auto* copy = new CRezDualLayeredCommand(myCommandType, myAbsoluteX, myXDistanceToNextAbsX,
                                          myFabricFeedY, myFabricFeedX);
  // The constructor took the current X as the initial one. For a record made at 2.0 and since
  // moved to 3.0, this puts 2.0 back.
  copy->myInitialAbsoluteX = myInitialAbsoluteX;
  copy->myExtraValue = myExtraValue;
  copy->myBreakAtEnd = myBreakAtEnd;
  copy->myBreakFlag = myBreakFlag;
  copy->myAuxiliaryFlag = myAuxiliaryFlag;
  return USPI::TDualLayeredCommandPtr(copy);
}

}  // namespace REZ
