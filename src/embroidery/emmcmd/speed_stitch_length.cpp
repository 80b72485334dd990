#include "embroidery/emmcmd/speed_stitch_length.h"

#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmd {

CSpeedStitchLength::~CSpeedStitchLength() { clearEntries(); }

SERI::IInputStreamer& CSpeedStitchLength::read(SERI::IInputStreamer& streamer) {
  clearEntries();
  return IComplexType::read(streamer);
}

void CSpeedStitchLength::describe(SERI::ISerContext& context) {
  const auto add = [&context](const char* name, std::int16_t& member) {
    SERI::CSimpleAttribute<std::int16_t> attribute(name, &member);
    context.addSimple(attribute);
  };
  add("HoopID", HoopID);
  add("SectorID", SectorID);
  add("TableID", TableID);
  add("StartAt", StartAt);
  SERI::CComplexCollection<HGD::CPoint> entries("SpeedStitchLength", &SpeedStitchLength, this);
  context.addCollection(entries);
}

SERI::IComplexType* CSpeedStitchLength::create(const std::string& className) {
  if (className == HGD::CPoint::kClassName) return new HGD::CPoint();
  EMM::traceLine(TCSI::eTraceError, "CSpeedStitchLength " + std::to_string(objectId_) +
                                        ": no table entry of the class " + className);
  return nullptr;
}

const HGD::CPoint* CSpeedStitchLength::entryFor(std::uint16_t offset) const {
  if (SpeedStitchLength.empty()) return nullptr;
  const std::int32_t index = offset > StartAt ? std::int32_t{offset} - StartAt : 1;
  const std::size_t last = SpeedStitchLength.size() - 1;
  return SpeedStitchLength[static_cast<std::size_t>(index) < last ? static_cast<std::size_t>(index) : last];
}

std::int16_t CSpeedStitchLength::getSpeedForOffsetX(std::uint16_t offset) const {
  const HGD::CPoint* entry = entryFor(offset);
  return entry != nullptr ? entry->getX()
                          : static_cast<std::int16_t>(CEmmParameterReader::getInstance().readSpeedLimitMin());
}

std::int16_t CSpeedStitchLength::getSpeedForOffsetY(std::uint16_t offset) const {
  const HGD::CPoint* entry = entryFor(offset);
  return entry != nullptr ? entry->getY()
                          : static_cast<std::int16_t>(CEmmParameterReader::getInstance().readSpeedLimitMin());
}

void CSpeedStitchLength::clearEntries() noexcept {
  for (HGD::CPoint* entry : SpeedStitchLength) delete entry;
  SpeedStitchLength.clear();
}

}  // namespace EMMCmd
