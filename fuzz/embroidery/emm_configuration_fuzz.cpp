// The design feed's stored configuration, the module-parameter list and the
// embroidery control's configuration are whatever their records held: the
// first byte chooses the class (bit 4: the control's "EBYConfiguration";
// bit 3: the module-parameter list; else bits 1 and 2: the drive-speed utility, the
// speed table, the signal utility, the strategy configuration) and whether
// the record is compressed (bit 0), the rest is the record. Whatever the
// bytes, loading never crashes; a loaded object writes a stored form that
// reads back to the same bytes, and is asked what the feed asks of it at the
// edges of its ranges: the limits stay within their steps and the speed
// limit, a table lookup answers one of its entries; every entry of a list
// sends one request of its id's low byte and its length, under the
// catalogue id of its key, and a key it lacks sends none; the control's
// thread tension, loaded, sets nothing at a mode entry while no tension
// parameter is known.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "../emulator/uart_fuzz_harness.h"
#include "../storage/stored_round_trip.h"
#include "embroidery/eby/eby_control.h"
#include "embroidery/eby/eby_thread_tension.h"
#include "embroidery/emmcmd/drive_speed_item.h"
#include "embroidery/emmcmd/drive_speed_strategy.h"
#include "embroidery/emmcmd/drive_speed_utility.h"
#include "embroidery/emmcmd/ef_signal_utility.h"
#include "embroidery/emmcmd/module_eeprom_parameters.h"
#include "embroidery/emmcmd/speed_stitch_length.h"
#include "fuzz_target.h"
#include "parameters/pari/param_info.h"

namespace emm_configuration_fuzz {

namespace {

constexpr const char* kArchive = "MachineConfig.oba";
constexpr std::int32_t kSpeeds[] = {std::numeric_limits<std::int32_t>::min(), -1, 0, 100, 999, 1000,
                                    std::numeric_limits<std::int32_t>::max()};

void askAbout(const EMMCmd::CDriveSpeedUtility& utility) {
  for (const std::int32_t speed : kSpeeds) {
    const std::int64_t accelerated = utility.limitAcceleration(speed);
    const std::int64_t braked = utility.limitDeceleration(speed);
    const std::int64_t step = std::int64_t{speed} + utility.getMaxDeccelerationPerRotation();
    vyxfuzz::check(accelerated <= 1000);
    vyxfuzz::check(braked <= std::max<std::int64_t>(step, std::numeric_limits<std::int32_t>::min()));
  }
  // A peak in the middle of seven items, then the backward pass over them.
  std::vector<std::unique_ptr<EMMCmd::CDriveSpeedItem>> items;
  EMMCmd::CDriveSpeedUtility::TQueue queue;
  for (const std::int32_t speed : kSpeeds) {
    items.push_back(std::make_unique<EMMCmd::CDriveSpeedItem>());
    items.back()->setDriveSpeed(speed);
    queue.push_back(items.back().get());
  }
  (void)utility.flattenSpeedPeak(queue, 3);
  const std::int32_t newest = queue.back()->getDriveSpeed();
  utility.limitDecelerationBackwards(queue);
  vyxfuzz::check(queue.back()->getDriveSpeed() == newest);
}

void askAbout(const EMMCmd::CSpeedStitchLength& table) {
  for (const std::uint16_t offset : {std::uint16_t{0}, std::uint16_t{1}, static_cast<std::uint16_t>(table.getStartAt()),
                                     std::uint16_t{65535}}) {
    const std::int16_t x = table.getSpeedForOffsetX(offset);
    const std::int16_t y = table.getSpeedForOffsetY(offset);
    bool found = table.getEntries().empty();
    for (const HGD::CPoint* entry : table.getEntries()) found = found || (entry->getX() == x && entry->getY() == y);
    vyxfuzz::check(found);
  }
}

void askAbout(EMMCmd::CEfSignalUtility& utility) {
  for (const double value : {0.0, -1.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN()}) {
    (void)utility.getAngleCorrection(value, 1.0);
    (void)utility.getTimeToMoveEnd(value, 600.0);
    (void)utility.getTimeToMoveEnd(10.0, value);
    (void)utility.getMoveStartAngle(value, 600.0, 100.0);
    (void)utility.getThicknessAngleA();
    const double angle = utility.getVectorAngle(value, 1.0);
    vyxfuzz::check(angle != angle || (angle >= 0.0 && angle <= 360.0));
  }
}

void askAbout(const EMMCmd::CDriveSpeedStrategyConfig& config) {
  const EMMCmd::CEfSignalUtility utility;
  for (const double x : {0.0, 1.0, -1.0, 1e300}) {
    (void)utility.getPolynomialValue(x, config.getInterpolValx3(), config.getInterpolValx2(), config.getInterpolValx(),
                                     config.getInterpolValc());
    vyxfuzz::check(utility.getFeedTime(x, config.getAccelerationRampSteps(), config.getDecelerationRampSteps(),
                                       config.getMaxMoveFrequence(), config.getReserveTime()) ==
                   utility.getFeedTime(-x, config.getAccelerationRampSteps(), config.getDecelerationRampSteps(),
                                       config.getMaxMoveFrequence(), config.getReserveTime()));
  }
}

// The list of a variant that keeps the last request it was asked to send.
class CListOfVariant final : public EMMCmd::IModuleEepromParameters {
 public:
  void sendReadRequest(const std::string& idBytes, std::uint32_t dataLength) override {
    ++requests;
    lastId = idBytes;
    lastLength = dataLength;
  }
  void sendWriteRequest(const std::string& idBytes, std::int32_t /*value*/) override {
    ++requests;
    lastId = idBytes;
  }
  int requests = 0;
  std::string lastId;
  std::uint32_t lastLength = 0;
};

void askAbout(CListOfVariant& list) {
  for (const auto& [key, entry] : list.getParameters()) {
    const int before = list.requests;
    vyxfuzz::check(list.readParameter(key));
    vyxfuzz::check(list.requests == before + 1 && list.lastId.size() == 1);
    vyxfuzz::check(static_cast<std::uint8_t>(list.lastId[0]) == static_cast<std::uint8_t>(entry->getId() & 0xFF));
    vyxfuzz::check(list.lastLength == entry->getDataLength());
    vyxfuzz::check(list.getCurrentParameterId() == PARI::CParamInfo::getIdByName(key));
    vyxfuzz::check(list.writeParameter(key, -1) && list.requests == before + 2);
    (void)list.decodeLong32(key);
  }
  const int before = list.requests;
  vyxfuzz::check(!list.readParameter("") || list.getParameters().count("") == 1);
  vyxfuzz::check(list.requests == before + static_cast<int>(list.getParameters().count("")));
  list.computeStandbyTime();
}

// The list and the control are message receivers: they are made, loaded
// and asked on a thread of the framework, which starts with the first one.
uartfuzz::CRunner& embroideryRunner() {
  static uartfuzz::CRunner* const runner = [] {
    uartfuzz::startRuntime();
    static uartfuzz::COwner owner("EBY", 13);
    THM::CThreadMgr::instance().registerThreadOwner(&owner);
    auto* const made = new uartfuzz::CRunner(owner.getThread());
    MSGI::startMessageDelivery();
    return made;
  }();
  return *runner;
}

void loadAndAskControl(const std::uint8_t* data, std::size_t size, bool compressed) {
  uartfuzz::CRunner& runner = embroideryRunner();
  runner.run([&] {
    EBY::CEbyControl first(runner.getReactiveThread());
    EBY::CEbyControl second(runner.getReactiveThread());
    if (!vyxfuzz::loadAndRoundTrip(2011, kArchive, data, size, compressed, first, second)) return;
    EBY::CEbyThreadTension& tension = *first.getThreadTension();
    vyxfuzz::check(tension.getFactor() == 1.0 && tension.getStitchCounter() == -1);
    tension.onEnterRunMode(SYMI::eEmbroidery, SYMI::eSubModeDefault);
  });
}

void loadAndAskList(const std::uint8_t* data, std::size_t size, bool compressed) {
  embroideryRunner().run([&] {
    CListOfVariant first;
    CListOfVariant second;
    if (vyxfuzz::loadAndRoundTrip(2205, kArchive, data, size, compressed, first, second)) askAbout(first);
  });
}

template <class T>
void loadAndAsk(std::uint16_t classId, const std::uint8_t* data, std::size_t size, bool compressed) {
  T first;
  T second;
  // The feed names the object it loads.
  first.setObjectId(1);
  second.setObjectId(1);
  if (vyxfuzz::loadAndRoundTrip(classId, kArchive, data, size, compressed, first, second)) askAbout(first);
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  if ((data[0] & 16) != 0) {
    loadAndAskControl(data + 1, size - 1, compressed);
    return 0;
  }
  if ((data[0] & 8) != 0) {
    loadAndAskList(data + 1, size - 1, compressed);
    return 0;
  }
  switch ((data[0] >> 1) & 3) {
    case 0:
      loadAndAsk<EMMCmd::CDriveSpeedUtility>(2201, data + 1, size - 1, compressed);
      break;
    case 1:
      loadAndAsk<EMMCmd::CSpeedStitchLength>(2202, data + 1, size - 1, compressed);
      break;
    case 2:
      loadAndAsk<EMMCmd::CEfSignalUtility>(2203, data + 1, size - 1, compressed);
      break;
    default:
      loadAndAsk<EMMCmd::CDriveSpeedStrategyConfig>(2204, data + 1, size - 1, compressed);
      break;
  }
  return 0;
}

VYX_FUZZ_TARGET(emm_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace emm_configuration_fuzz
