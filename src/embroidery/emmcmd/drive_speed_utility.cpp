#include "embroidery/emmcmd/drive_speed_utility.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/helpers/helpers.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmd {
namespace {

// trunc(√(v² + 2·step)), held to v + perStitch; in 64 bits, so that no
// stored value overflows.
std::int64_t reachedIn(std::int32_t speed, std::int32_t step, std::int32_t perStitch) {
  const double squared = static_cast<double>(speed) * speed + 2.0 * static_cast<double>(step);
  const std::int64_t reached = helpers::truncateToInt32(std::sqrt(std::max(squared, 0.0)));
  return std::min(reached, std::int64_t{speed} + perStitch);
}

}  // namespace

void CDriveSpeedUtility::describe(SERI::ISerContext& context) {
  const auto add = [&context](const char* name, std::int32_t& member) {
    SERI::CSimpleAttribute<std::int32_t> attribute(name, &member);
    context.addSimple(attribute);
  };
  add("MaxAcceleration", MaxAcceleration);
  add("MaxAccelerationPerRotation", MaxAccelerationPerRotation);
  add("MaxDecceleration", MaxDecceleration);
  add("MaxDeccelerationPerRotation", MaxDeccelerationPerRotation);
}

std::int32_t CDriveSpeedUtility::limitAcceleration(std::int32_t speed) const {
  const std::int64_t reached = reachedIn(speed, MaxAcceleration, MaxAccelerationPerRotation);
  return helpers::saturateToInt32(std::min<std::int64_t>(reached, CEmmParameterReader::getInstance().readSpeedLimitMax()));
}

std::int32_t CDriveSpeedUtility::limitDeceleration(std::int32_t speed) const {
  return helpers::saturateToInt32(reachedIn(speed, MaxDecceleration, MaxDeccelerationPerRotation));
}

void CDriveSpeedUtility::limitDecelerationBackwards(TQueue& queue) const {
  // An empty queue, and one of a single item, which the pass never changes.
  if (queue.size() < 2) return;
  std::int32_t v = std::max(queue.back()->getDriveSpeed(), CEmmParameterReader::getInstance().readSpeedLimitMin());
  std::int32_t limit = limitDeceleration(v);
  int calc = 0;
  auto older = queue.rbegin() + 1;
  if ((*older)->getDriveSpeed() > v) {
    (*older)->setDriveSpeed(v);
    calc = 2;
  }
  const bool traced = TCSI::isTraceEnabled(EMM::getTraceSource(), TCSI::eTraceInfo);
  for (; older != queue.rend(); ++older) {
    const std::int32_t s = (*older)->getDriveSpeed();
    if (s > limit) {
      v = limit;
      calc = 1;
    } else {
      v = s;
    }
    limit = limitDeceleration(v);
    if (traced) {
      EMM::traceLine(TCSI::eTraceInfo, "new Rpm: " + std::to_string(v) + " Elem Rpm: " + std::to_string(s) +
                                           " calc: " + std::to_string(calc));
    }
    calc = 0;
    (*older)->setDriveSpeed(v);
  }
}

CDriveSpeedItem* CDriveSpeedUtility::flattenSpeedPeak(TQueue& queue, std::int32_t index) const {
  TCSI::assertThat(index >= 3 && static_cast<std::size_t>(index) + 3 < queue.size(),
                   "emmcmd/defaultconfig/cdrivespeedutility");
  const auto s = [&queue, index](std::int32_t offset) {
    return queue[static_cast<std::size_t>(index + offset)]->getDriveSpeed();
  };
  // Five steps in turn; the fourth and fifth ask what the third has already
  // taken, so they never change a speed: they stay so that the steps read as
  // they were laid down.
  std::int32_t v = s(0);
  std::int32_t p = s(-1);
  bool done = false;
  if (v > p && s(1) < v) {
    v = std::max(p, s(1));
    done = true;
  } else if (v > p && s(2) < v) {
    v = std::max(p, s(2));
    done = true;
  } else if (v > p) {
    if (s(3) < v) {
      v = std::max(p, s(3));
      done = true;
    } else {
      p = s(-2);
    }
  } else if (v > p) {
    if (s(2) < v) {
      v = std::max(p, s(2));
      done = true;
    } else {
      p = s(-3);
    }
  } else if (v > p && s(1) < v) {
    v = std::max(p, s(1));
    done = true;
  }
  if (!done) return nullptr;
  CDriveSpeedItem* const item = queue[static_cast<std::size_t>(index)];
  item->setDriveSpeed(v);
  return item;
}

}  // namespace EMMCmd
