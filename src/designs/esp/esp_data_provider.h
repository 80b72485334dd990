// Where the path calculation module reads a design's stitch records and
// writes the recalculated ones: the embroidery stitch processor implements it
// for one request, tests implement it with recorded records.
#pragma once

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

}  // namespace ESP
