/*
 * Creates the logical axes once and hands them out by role. The constructor first builds them into
 * myAxes, the owning list, and then points the active role pointers at them. Switching between the
 * regular and the KLV selection only redirects those pointers, so it neither creates nor destroys
 * an axis. Presser foot pressure, thread tension and upper feed have no active pointer and stay
 * the same in both selections.
 */
#include "sewing/execution/swc/swc_axis_server.h"

#include <memory>
#include <new>

#include "sewing/execution/swc/swc_axis_fabric_feed_x.h"
#include "sewing/execution/swc/swc_axis_fabric_feed_y.h"
#include "sewing/execution/swc/swc_axis_klv.h"
#include "sewing/execution/swc/swc_axis_needle_bar_clutch.h"
#include "sewing/execution/swc/swc_axis_needle_position_x.h"
#include "sewing/execution/swc/swc_axis_needle_position_y.h"
#include "sewing/execution/swc/swc_axis_presser_foot_pressure.h"
#include "sewing/execution/swc/swc_axis_thread_tension.h"
#include "sewing/execution/swc/swc_axis_upper_feed_y.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

constexpr const char* kSwcAxisServerSource = "swc/defaultconfig/cswcaxisserver";

// A function-local static is built on the first call, so the server does not depend on the
// initialization order of globals in other files.
std::unique_ptr<CSwcAxisServer>& theServer() {
  static std::unique_ptr<CSwcAxisServer> server;
  return server;
}

}  // namespace

CSwcAxisServer* CSwcAxisServer::getInstance() {
  std::unique_ptr<CSwcAxisServer>& server = theServer();
  if (!server) server.reset(new CSwcAxisServer());
  return server.get();
}

// Axis pointers handed out earlier dangle after this, so users must fetch them again.
void CSwcAxisServer::destroyInstance() { theServer().reset(); }

CSwcAxisServer::CSwcAxisServer() {
  // Must run before the selection, which copies the pointers made here and skips null ones.
  createAxes();
  selectRegularAxes();
}

CSwcAxisServer::~CSwcAxisServer() {
  // Only myAxes is walked: the typed and active pointers refer to the same objects, and deleting
  // through them as well would free an axis twice.
  for (CSwcLogicalAxis* axis : myAxes) delete axis;
  myAxes.clear();
}

template <class TAxis>
TAxis* CSwcAxisServer::create() {
  TAxis* axis = new (std::nothrow) TAxis();
  TCSI::assertThat(axis != nullptr, kSwcAxisServerSource);
  // Joining the list hands over ownership and also brings the axis within reach of
  // setNotifyDifferentMaxTraversingRangeOnly.
  myAxes.push_back(axis);
  return axis;
}

void CSwcAxisServer::createAxes() {
  myDefaultAxis = new (std::nothrow) CSwcLogicalAxis("CSwcLogicalAxis");
  TCSI::assertThat(myDefaultAxis != nullptr, kSwcAxisServerSource);
  myAxes.push_back(myDefaultAxis);
  myAxisNeedlePositionX = create<CSwcAxisNeedlePositionX>();
  myAxisNeedlePositionY = create<CSwcAxisNeedlePositionY>();
  myAxisFabricFeedX = create<CSwcAxisFabricFeedX>();
  myAxisFabricFeedY = create<CSwcAxisFabricFeedY>();
  myAxisKLV = create<CSwcAxisKLV>();
  myAxisNeedleBarClutch = create<CSwcAxisNeedleBarClutch>();
  myAxisThreadTension = create<CSwcAxisThreadTension>();
  myAxisPresserFootPressure = create<CSwcAxisPresserFootPressure>();
  myAxisUpperFeedY = create<CSwcAxisUpperFeedY>();
}

// These getters are defined here because converting to the base pointer needs the complete axis
// classes, which the header only forward-declares.
CSwcLogicalAxis* CSwcAxisServer::getPresserFootPressure() const { return myAxisPresserFootPressure; }
CSwcLogicalAxis* CSwcAxisServer::getThreadTension() const { return myAxisThreadTension; }
CSwcLogicalAxis* CSwcAxisServer::getUpperFeedY() const { return myAxisUpperFeedY; }

void CSwcAxisServer::resetAxis(CSwcLogicalAxis* axis) {
  if (myDefaultAxis == nullptr || axis == nullptr) return;
  axis->setMaxTraversingRange(0.0F, 0.0F, 0.0F, false);
  axis->sendMaxTraversingRange();
}

bool CSwcAxisServer::selectRegularAxes() {
  bool assigned = false;
  if (myAxisNeedlePositionX != nullptr) myActiveNeedlePositionX = myAxisNeedlePositionX;
  if (myAxisNeedlePositionY != nullptr) myActiveNeedlePositionY = myAxisNeedlePositionY;
  if (myAxisFabricFeedX != nullptr) {
    myActiveFabricFeedX = myAxisFabricFeedX;
    resetAxis(myActiveFabricFeedX);
  }
  if (myAxisFabricFeedY != nullptr) {
    myActiveFabricFeedY = myAxisFabricFeedY;
    assigned = true;
  }
  if (myAxisNeedleBarClutch != nullptr) myActiveNeedleBarClutch = myAxisNeedleBarClutch;
  return assigned;
}

bool CSwcAxisServer::selectKLVAxes() {
  bool assigned = false;
  if (myAxisNeedlePositionX != nullptr) myActiveNeedlePositionX = myAxisNeedlePositionX;
  if (myAxisNeedlePositionY != nullptr) myActiveNeedlePositionY = myAxisNeedlePositionY;
  // Resets through the role pointer, which the constructor's regular selection has already filled;
  // resetAxis ignores a null one.
  if (myAxisFabricFeedX != nullptr) resetAxis(myActiveFabricFeedX);
  if (myAxisKLV != nullptr) {
    myActiveFabricFeedY = myAxisKLV;
    assigned = true;
  }
  if (myAxisNeedleBarClutch != nullptr) myActiveNeedleBarClutch = myAxisNeedleBarClutch;
  return assigned;
}

void CSwcAxisServer::setNotifyDifferentMaxTraversingRangeOnly(bool only) {
  for (CSwcLogicalAxis* axis : myAxes) axis->setNotifyDifferentMaxTraversingRangeOnly(only);
}

}  // namespace SWC
