// The axis server: the one owner of the logical axes of stitch execution,
// and the one place that tells which axis plays which role. Every user of an
// axis (the coordinate distributor and its thread-tension handlers, the
// command getters, the thread-tension strategies, the sewing worker) asks it
// for the axis of a role and never keeps its own.
//
// One object of each axis class is made on first use and kept for the life
// of the process; the role assignments are the only state that changes. In
// the stitch-regulator assignment the regulator axis answers for feed Y; the
// fabric feed Y axis keeps its state but is no longer answered.
//
// Threads: used on the sewing controller's thread only (the first use
// included); nothing is locked.
#pragma once

#include <vector>

namespace SWC {

class CSwcLogicalAxis;
class CSwcAxisKLV;
class CSwcAxisFabricFeedX;
class CSwcAxisFabricFeedY;
class CSwcAxisNeedleBarClutch;
class CSwcAxisNeedlePositionX;
class CSwcAxisNeedlePositionY;
class CSwcAxisPresserFootPressure;
class CSwcAxisThreadTension;
class CSwcAxisUpperFeedY;

class CSwcAxisServer {
 public:
  // The single server; the first call makes it and its axes, in the regular
  // assignment.
  static CSwcAxisServer* getInstance();
  // Deletes the server and its axes; the next `getInstance` makes new ones
  // (for tests, which run many in one process; on the thread that made it).
  static void destroyInstance();

  ~CSwcAxisServer();
  CSwcAxisServer(const CSwcAxisServer&) = delete;
  CSwcAxisServer& operator=(const CSwcAxisServer&) = delete;

  CSwcLogicalAxis* getNeedlePositionX() const { return myActiveNeedlePositionX; }
  CSwcLogicalAxis* getNeedlePositionY() const { return myActiveNeedlePositionY; }
  // An axis of the base class, never given a role: its operations only say
  // that no axis is mounted.
  CSwcLogicalAxis* getDefaultAxis() const { return myDefaultAxis; }
  CSwcLogicalAxis* getNeedleBarClutch() const { return myActiveNeedleBarClutch; }
  CSwcLogicalAxis* getPresserFootPressure() const;
  CSwcLogicalAxis* getFabricFeedX() const { return myActiveFabricFeedX; }
  // The stitch-regulator axis in the stitch-regulator assignment.
  CSwcLogicalAxis* getFabricFeedY() const { return myActiveFabricFeedY; }
  CSwcLogicalAxis* getThreadTension() const;
  CSwcLogicalAxis* getUpperFeedY() const;

  // Regular sewing: fabric feed Y answers for feed Y. The fabric-feed-X
  // axis announces an empty range. True when a feed-Y axis was assigned.
  bool selectRegularAxes();
  // Stitch-regulator sewing: the regulator axis answers for feed Y. The
  // fabric-feed-X axis announces an empty range. True when a feed-Y axis
  // was assigned.
  bool selectKLVAxes();
  // Passes the flag to every axis, the default axis included.
  void setNotifyDifferentMaxTraversingRangeOnly(bool only);

 private:
  CSwcAxisServer();
  void createAxes();
  // The axis announces an empty range (0, 0, 0).
  void resetAxis(CSwcLogicalAxis* axis);
  template <class TAxis>
  TAxis* create();

  std::vector<CSwcLogicalAxis*> myAxes;
  CSwcLogicalAxis* myActiveNeedlePositionX = nullptr;
  CSwcLogicalAxis* myActiveNeedlePositionY = nullptr;
  CSwcAxisKLV* myAxisKLV = nullptr;
  CSwcAxisFabricFeedX* myAxisFabricFeedX = nullptr;
  CSwcAxisFabricFeedY* myAxisFabricFeedY = nullptr;
  CSwcAxisNeedleBarClutch* myAxisNeedleBarClutch = nullptr;
  CSwcAxisNeedlePositionX* myAxisNeedlePositionX = nullptr;
  CSwcAxisNeedlePositionY* myAxisNeedlePositionY = nullptr;
  CSwcAxisPresserFootPressure* myAxisPresserFootPressure = nullptr;
  CSwcAxisThreadTension* myAxisThreadTension = nullptr;
  CSwcAxisUpperFeedY* myAxisUpperFeedY = nullptr;
  CSwcLogicalAxis* myDefaultAxis = nullptr;
  CSwcLogicalAxis* myActiveNeedleBarClutch = nullptr;
  CSwcLogicalAxis* myActiveFabricFeedX = nullptr;
  CSwcLogicalAxis* myActiveFabricFeedY = nullptr;
};

}  // namespace SWC
