#include "stitchprogram/processor/rez/command.h"

#include "core/helpers/helpers.h"
#include "parameters/pari/parameter_set.h"
#include "stitchprogram/model/rez/ref_count.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

constexpr const char* kBadFFX =
    "REZ::CCommand::CCommand(...)    hier kommt ein falsches FFX daher: mxFFX = ";
constexpr const char* kBadFFY =
    "REZ::CCommand::CCommand(...)    hier kommt ein falsches FFY daher: mxFFY = ";
constexpr const char* kReplacedFeed = "   -> it is set to 0.0";

double rounded(double value) {
  helpers::roundToMultiple(value, CCommand::kLengthStep);
  return value;
}

// Into [low, high]; NaN stays NaN.
double clamped(double value, double low, double high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace

RcCommandPtr CCommand::create(std::int32_t type, double absoluteX, double xDistanceToNextAbsX,
                              double ffy, double minX, double maxX, double ffx) {
  return RcCommandPtr(new CCommand(type, absoluteX, xDistanceToNextAbsX, ffy, minX, maxX, ffx));
}

CCommand::CCommand(std::int32_t type, double absoluteX, double xDistanceToNextAbsX, double ffy,
                   double minX, double maxX, double ffx)
    : myType(type),
      myAbsoluteX(absoluteX),
      myFFX(checkedFeed(ffx, TCSI::eKindDefault, kBadFFX, kReplacedFeed)),
      myFFY(checkedFeed(ffy, TCSI::eKindDefault, kBadFFY, kReplacedFeed)),
      myMinX(minX),
      myMaxX(maxX),
      myXDistanceToNextAbsX(xDistanceToNextAbsX) {
  checkType(type, kAssertSource);
}

void CCommand::checkType(std::int32_t type, const char* assertSource) {
  if (type > 0) return;
  TCSI::CTraceSource& source = traceSource();
  if (TCSI::isTraceEnabled(source, TCSI::eTraceError)) {
    TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindDefault)
        ->writeCString(" invalid CommandType = ")
        .writeCString(typeName(type));
  }
  TCSI::assertionFailed(assertSource, __LINE__);
}

CCommand::~CCommand() {
  TCSI::assertThat(refCount_ == 0, kAssertSource);
  delete myProperties;
}

double CCommand::checkedFeed(double feed, std::int32_t kind, const char* text, const char* tail) {
  if (isFeedInRange(feed)) return feed;
  TCSI::CTraceSource& source = traceSource();
  if (TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) {
    TCSI::openTraceLine(source, TCSI::eTraceWarning, kind)
        ->writeCString(text)
        .writeDouble(feed)
        .writeCString(tail);
  }
  return 0.0;
}

CCommand* CCommand::clone(const CCommand* source) {
  if (source == nullptr) {
    traceLine(TCSI::eTraceWarning, "CCommand::clone()  this isNull  !!!");
    TCSI::assertionFailed(kAssertSource, __LINE__);
  }
  auto* copy = new CCommand(source->myType, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
  copy->setMyMinX(source->myMinX);
  copy->setMyMaxX(source->myMaxX);
  copy->setType(source->myType);
  copy->setMyAbsoluteX(source->myAbsoluteX);
  copy->setMyXDistanceToNextAbsX(source->myXDistanceToNextAbsX);
  copy->setMyThreadTension(source->myThreadTension);
  copy->setMyFFY(source->myFFY);
  copy->setMyFFX(source->myFFX);
  copy->setMyBalanceX(source->myBalanceX);
  copy->setMyBalanceY(source->myBalanceY);
  copy->setMyBreakAtEnd(source->myBreakAtEnd);
  copy->setMyIsFadingToBreak(source->myIsFadingToBreak);
  copy->setMyIsSecuringStitch(source->myIsSecuringStitch);
  copy->setMyIsConcatenationStitch(source->myIsConcatenationStitch);
  copy->setMyIsConnectingStitch(source->myIsConnectingStitch);
  copy->setMyAngle(source->myAngle);
  if (source->myProperties != nullptr) {
    copy->myProperties = new PARI::CRwParamSet(*source->myProperties);
  }
  return copy;
}

void CCommand::addRef() { countReference(refCount_, kAssertSource); }

void CCommand::release() {
  if (dropReference(refCount_, kAssertSource)) delete this;
}

PARI::TParameterPtr CCommand::getProperty(std::int32_t id) const {
  return myProperties != nullptr ? myProperties->getParameter(id) : PARI::TParameterPtr();
}

bool CCommand::hasProperty(std::int32_t id) const {
  return myProperties != nullptr && myProperties->contains(id);
}

bool CCommand::addProperty(const PARI::TParameterPtr& parameter) {
  if (parameter.isNull()) return false;
  if (myProperties == nullptr) myProperties = new PARI::CRwParamSet;
  myProperties->add(parameter);
  return true;
}

void CCommand::incrementValues(const RcCommandPtr& other) {
  if (other.isNull()) return;
  TCSI::CTraceSource& source = traceSource();
  if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) {
    TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString(
            "CCommand::incrementValues( auf diesem Command (this) muss der andere Command "
            "(Other) addiert werden )");
  }
  setMyXDistanceToNextAbsX(myXDistanceToNextAbsX + other->myXDistanceToNextAbsX);
  setMyAbsoluteX(other->myAbsoluteX);
  setMyFFX(myFFX + other->myFFX);
  setMyFFY(myFFY + other->myFFY);
  myBalanceX += other->myBalanceX;
  myBalanceY += other->myBalanceY;
  if (myBreakAtEnd != 0) {
    myIsFadingToBreak = myIsFadingToBreak || other->myIsFadingToBreak;
  } else {
    myBreakAtEnd = other->myBreakAtEnd;
    myIsFadingToBreak = false;
  }
  myType = other->myType;
  if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) {
    TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("CCommand::incrementValues()accu RelX = ")
        .writeDouble(myXDistanceToNextAbsX)
        .writeCString("accu AbsX = ")
        .writeDouble(myAbsoluteX)
        .writeCString(getTypeAsString());
  }
}

const char* CCommand::typeName(std::int32_t type) noexcept {
  switch (type) {
    case eCombinationOrigin: return "eCombinationOrigin";
    case ePatternOrigin: return "ePatternOrigin";
    case eSegmentOrigin: return "eSegmentOrigin";
    case eSew: return "eSew";
    case eMove: return "eMove";
    case eStartSkip: return "eStartSkip";
    case eStopSkip: return "eStopSkip";
    case eStopSkipMove: return "eStopSkipMove";
    case eSewOrigin: return "eSewOrigin";
    case eSewDualLayered: return "eSewDualLayered";
    case eMoveDualLayered: return "eMoveDualLayered";
    case eAlsoInvalidCommandType: return "eAlsoInvalidCommandType";
    default: return "eInvalidCommandType";
  }
}

void CCommand::setMyAbsoluteX(double value) noexcept {
  myAbsoluteX = clamped(rounded(value), myMinX, myMaxX);
}

void CCommand::setMyXDistanceToNextAbsX(double value) noexcept {
  myXDistanceToNextAbsX = clamped(rounded(value), myMinX - myMaxX, myMaxX - myMinX);
}

void CCommand::setMyFFX(double value) noexcept { myFFX = rounded(value); }

void CCommand::setMyFFY(double value) noexcept { myFFY = rounded(value); }

}  // namespace REZ
