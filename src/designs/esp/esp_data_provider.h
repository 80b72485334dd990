// Where the path calculation module reads a design's stitch records and
// writes the recalculated ones: the embroidery stitch processor implements it
// for one request, tests implement it with recorded records.
#pragma once

#include "designs/esp/path_state.h"

namespace ESP {

class IEspDataProvider {
 public:
  virtual ~IEspDataProvider() = default;

  // The next input record: its move in 0.1 mm and up to five point codes
  // (0 = none). Gives false when there is no further record; the codes are
  // then not a record's.
  virtual bool getNextStitch(int& dx, int& dy, int codes[5]) = 0;
  // One output record; only the low byte of dx and dy is kept.
  virtual void addStitch(const int& dx, const int& dy, const int& code) = 0;
};

// The codes a stitch record's type gives the module: a jump, or a jump after
// a stop right after a stop record; a colour change; the end; a
// stop gives no code of its own but marks the next jump; stitches and the
// further kinds give none. `jumpAfterStop` carries the mark between records.
inline void recordCodes(int type, bool& jumpAfterStop, int codes[5]) {
  for (int i = 0; i < 5; ++i) codes[i] = 0;
  switch (type) {
    case 1:
      codes[0] = jumpAfterStop ? eCodeJumpAfterStop : eCodeJump;
      jumpAfterStop = false;
      break;
    case 2:
      codes[0] = eCodeColourChange;
      break;
    case 3:
      codes[0] = eCodeEnd;
      break;
    case 4:
      jumpAfterStop = true;
      break;
    default:
      break;
  }
}

}  // namespace ESP
