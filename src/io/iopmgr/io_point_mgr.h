// The I/O point manager: the registry of io/iopi/io_point_mgr.h, one per
// process, made and installed by the program entry and never deleted.
//
// Names compare byte by byte, so the enumeration answers them in plain byte
// order ("A" before "a" before "b"). Lines go to the trace source "IOPMgr":
// a warning for a name that is looked up but not registered, an error-level
// line for every use of a legacy name or a deprecated getter.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "io/iopi/io_point_mgr.h"

namespace IOPMgr {

class CIOPointMGR final : public IOPI::IIOPointMGR {
 public:
  CIOPointMGR() = default;
  CIOPointMGR(const CIOPointMGR&) = delete;
  CIOPointMGR& operator=(const CIOPointMGR&) = delete;

  IOPI::IAnalogInput* getAnalogInput(std::int32_t index) override;
  IOPI::IAnalogOutput* getAnalogOutput(std::int32_t index) override;
  // Deprecated like the others, but writes no line.
  IOPI::IAsyncSerialInputOutput* getAsyncSerialInputOutput(std::int32_t index) override;
  IOPI::IDigitalInput* getDigitalInput(std::int32_t index) override;
  IOPI::IDigitalOutput* getDigitalOutput(std::int32_t index) override;
  std::string getFirstIOPointName() override;
  IOPI::IHardwareTimer* getHardwareTimer(std::int32_t index) override;
  IOPI::IIOPoint* getIOPoint(const std::string& name) override;
  IOPI::IIicDevice* getIicDevice() override;
  IOPI::IMachinePosition* getMachinePosition() override;
  std::string getNextIOPointName() override;
  IOPI::ISpeedMeasuring* getSpeedMeasuring() override;
  // Only the first three stepper names of the legacy table are reachable.
  IOPI::IStepper* getStepper(std::int32_t index) override;
  IOPI::ITouch* getTouch() override;
  IOPI::IUartDevice* getUartDevice(std::int32_t index) override;
  IOPI::IWatchDog* getWatchDog() override;
  bool isRegistered(const std::string& name) override;
  // A null point is accepted like any other; a null name is an impossible
  // request (assertion).
  void registerIOPoint(const char* name, IOPI::IIOPoint* point, bool legacy) override;
  void registerIOPoint(const char* name, IOPI::IIOPoint* point) override;
  // When the enumeration stands on the name, it goes on with the next one.
  bool unregisterIOPoint(const char* name) override;

  IOPI::IGraphicScreen* getGraphicScreen();

 private:
  struct SEntry {
    IOPI::IIOPoint* point = nullptr;
    bool legacy = false;
  };
  using TEntries = std::map<std::string, SEntry>;

  // The point under the legacy name at the index of the kind's range, after
  // the deprecation line of the getter (none for a null getter name).
  IOPI::IIOPoint* getLegacyPoint(std::int32_t rangeStart, std::int32_t accepted,
                                 std::int32_t index, const char* getterName);
  // The point of a single-instance getter and its deprecation line, written
  // before or after the look-up.
  IOPI::IIOPoint* getSingleInstance(const char* getterName, const char* name, bool lookUpFirst);

  TEntries entries_;
  TEntries::iterator cursor_ = entries_.end();
};

}  // namespace IOPMgr
