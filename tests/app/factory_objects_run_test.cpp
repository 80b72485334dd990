// The stored objects of the factory data, installed by the run command's
// install step and read by a whole start: every class of the factory's class
// catalog import is in the merged catalog, and every object whose loader is
// built is there and loads through its owner's own path with the values the
// machine needs; an object the machine writes keeps what it stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "maindrive/ums/hammer_observer.h"
#include "maindrive/ums/position_guards.h"
#include "maindrive/ums/ums_config.h"
#include "maindrive/ums/stored_configs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sensors/mssom2/foot_control_observers.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/stored_values.h"
#include "sensors/mssom2/manual_speed_sensor.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "shaftcontrol/ussom2/upper_shaft_security.h"
#include "start_up_run.h"
#include "storage/plai/persistence_mgr.h"
#include "storage/plai/storage_handler.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddi/synchronous_catalog.h"

namespace {

const char* const kCatalogImport = "EmulatorOrvanelTavi_V33.20.31_1.xml";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The class names of the factory's catalog import.
std::vector<std::string> factoryClasses() {
  const std::string text = readFile(std::string(VYX_FACTORY_DIR) + "/" + kCatalogImport);
  const std::regex name("<Name>([^<]*)</Name>");
  std::vector<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

PLAI::IPersistenceMGR& persistence() {
  PLAI::IPersistenceMGR* const manager = PLAI::IPersistenceMGR::getInstance();
  EXPECT_NE(manager, nullptr);
  return *manager;
}

// The DEFAULT or, with `user`, the effective value of the set's member as a
// long; -1 when it has none.
std::int32_t valueOf(const PARI::CParamSetPacker& set, std::int32_t id, bool user = false) {
  const PARI::TParameterPtr member = set.getParameterById(id);
  if (member.isNull()) return -1;
  const PARI::CVariant* value = member->getValue(user ? PARI::TEMP : PARI::DEFAULT, user);
  return value != nullptr && !value->isNull() ? value->getLong() : -1;
}

class FactoryObjects : public apptest::StartUpRun {
 protected:
  // The storage devices are found through the device manager, as in the
  // emulator.
  void adjustDataRoot(vyxtest::CDataRoot&) override {
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
  }
  void TearDown() override {
    if (entry_ && !entry_->ended()) stopRun();
    if (entry_) entry_->join();
    oxf::VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    StartUpRun::TearDown();
  }
  // Runs the start into Sewing.
  void startToSewing() {
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  }
  bool saw(const std::string& part) const {
    for (const std::string& line : capture_->lines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(FactoryObjects, EveryClassOfTheCatalogImportIsInTheMergedCatalog) {
  startToSewing();
  const std::vector<std::string> classes = factoryClasses();
  ASSERT_GE(classes.size(), 90U) << "one entry per class that a subsystem loads";
  std::set<std::string> distinct;
  for (const std::string& name : classes) {
    EXPECT_TRUE(distinct.insert(name).second) << name << " twice";
    EXPECT_TRUE(persistence().isClassInCatalog(name.c_str())) << name;
  }
  EXPECT_FALSE(saw("not in class catalog"));
  EXPECT_FALSE(saw("is refused"));
  EXPECT_FALSE(root_->exists(kCatalogImport)) << "the start takes the import in";
}

// One row per stored object whose loader is built: its class, its object ids,
// and what its owner's load must answer.
struct SObjectRow {
  const char* className;
  std::uint16_t firstId;
  std::uint16_t lastId;
  const char* importFile;  // with "%u" for the object id
  bool machineWrites;
  std::function<void(const SObjectRow&)> check;
};

// The position controller's stored object as plain values, with its nested
// blocking controller's values and speed-distance table.
class CPositionControllerValues final : public UMS::AStoredObject {
 public:
  class CBlocking final : public UMS::AStoredObject {
   public:
    CBlocking() : AStoredObject("UMS_CBlockingController") {}
    void describe(SERI::ISerContext& context) override {
      UMS::addMandatory(context, "WaitTimeMs", &waitTimeMs);
      UMS::addMandatory(context, "WaitBlockingMs", &waitBlockingMs);
    }
    std::int32_t waitTimeMs = 0;
    std::uint32_t waitBlockingMs = 0;
  };
  CPositionControllerValues() : AStoredObject("UMS_CPositionController") {}
  void describe(SERI::ISerContext& context) override {
    UMS::addMandatory(context, "ExceptionSpeed", &exceptionSpeed);
    UMS::addMandatory(context, "TimeoutMs", &timeoutMs);
    UMS::addMandatory(context, "MinTimeAcc", &minTimeAcc);
    SERI::CComplexAttribute nestedBlocking("BlockingController", &blocking);
    context.addComplex(nestedBlocking);
    SERI::CComplexAttribute nestedDistances("SpeedDistanceManager", &distances);
    context.addComplex(nestedDistances);
  }
  std::uint32_t exceptionSpeed = 0;
  std::uint32_t timeoutMs = 0;
  std::uint32_t minTimeAcc = 0;
  CBlocking blocking;
  UMS::CSpeedDistanceManager distances;
};

std::string importName(const SObjectRow& row, std::uint16_t id) {
  std::string name = row.importFile;
  name.replace(name.find("%u"), 2, std::to_string(id));
  return name;
}

TEST_F(FactoryObjects, EveryObjectWithABuiltLoaderIsStoredAndLoadsWithTheValuesTheMachineNeeds) {
  startToSewing();
  EXPECT_FALSE(saw("could not be read"));
  EXPECT_FALSE(saw("Failed to load"));
  EXPECT_FALSE(saw("could not be selected"));

  // The devices of the stitch patterns and designs open with their root
  // folders and list them, which reads every folder list.
  const std::vector<std::string> sewDevices{
      "INTERN_SEW_STITCHES", "SewAlphabets", "Buttonhole", "Decorative", "Quilt", "Personal",
      "MyCombination", "PatternFamilies", "Utility", "KLV", "SrcFeedDogBalanceStitches",
      "SrcDurationRunStitches", "PTButtonhole", "PTFeedDogBalanceStitches"};
  const std::vector<std::string> designDevices{"INTERN_EBY_DESIGNS", "EmbroideryUserDesigns",
                                               "EbyAlphabets", "Motifs", "MyDesign",
                                               "EmbroideryTestDesigns"};
  auto listsEveryDevice = [](const std::vector<std::string>& devices) {
    for (const std::string& device : devices) {
      SDDI::CSynchronousStorageDeviceCatalog catalog(device);
      ASSERT_FALSE(catalog.getRootFolder().isNull()) << device << " opens with its root folder";
      EXPECT_GE(catalog.countEntries(catalog.getRootFolder(), true), 0) << device;
    }
  };

  const std::vector<SObjectRow> rows{
      {"SWC::CSwcConfiguration", 1, 1, "SWC/SwcConfiguration%u.xml", false,
       [](const SObjectRow& row) {
         SWC::CSwcConfiguration configuration;
         ASSERT_TRUE(persistence().loadObject(configuration, row.className));
         EXPECT_TRUE(
             configuration.getMappingSewPresserFootPressureToVyxPresserFootPressureIsActive())
             << "a pattern's pressure goes out on the machine's scale";
       }},
      {"SWC", 1, 1, "SWC/SwcParameters%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, PARI::SEW_MAX_SPEED), 600);
         EXPECT_EQ(valueOf(set, PARI::SEW_SPEED_LIMIT), 1000);
       }},
      {"UMS_CDrive", 1, 1, "UMS/UMS_CDrive%u.xml", false,
       [](const SObjectRow& row) {
         UMS::CHammerObserver hammer{nullptr, nullptr};
         UMS::CBrakeObserverConfiguration brake;
         UMS::CDriveConfiguration drive;
         drive.setNested(&hammer, &brake);
         ASSERT_TRUE(persistence().loadObject(drive, row.className));
         EXPECT_EQ(drive.values.MaxSpeed, 1300) << "the speed track of the simulated shaft";
       }},
      {"UMS_CCurrentObserverConfig", 1, 1, "UMS/UMS_CCurrentObserverConfig%u.xml", false,
       [](const SObjectRow& row) {
         UMS::CPowerEvaluatorConfiguration evaluator;
         UMS::CCurrentObserverConfiguration current;
         current.setNested(&evaluator);
         EXPECT_TRUE(persistence().loadObject(current, row.className));
       }},
      {"SRC_CALIBRATION_SPEED", 1, 1, "UMS/SRC_CALIBRATION_SPEED%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, 265), 55000);
         EXPECT_EQ(valueOf(set, 266), 525);
         EXPECT_EQ(valueOf(set, 267), 10);
         EXPECT_EQ(valueOf(set, 290), 3070);
       }},
      {"UMS_CPositionController", 1, 1, "UMS/UMS_CPositionController%u.xml", false,
       [](const SObjectRow& row) {
         CPositionControllerValues values;
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_EQ(values.exceptionSpeed, 100u);
         EXPECT_EQ(values.blocking.waitBlockingMs, 5000u);
         EXPECT_EQ(values.distances.getMaxSpeed(6), 102) << "positioning speed stops within 6 positions";
       }},
      {"UMS", 1, 1, "UMS/UMS%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, PARI::VYX_SPEED_LIMIT), 1300);
       }},
      {"USS_CUpperShaftSecurity", 1, 1, "USS/USS_CUpperShaftSecurity%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<USSOM2::SUpperShaftSecurityValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_TRUE(values.acceptValues());
       }},
      {"MSS_ManualSpeedSensor", 1, 1, "MSS/MSS_ManualSpeedSensor%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<MSSOM2::SManualSpeedSensorValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_EQ(values.IOPointFootControl, "aiFootControl");
         EXPECT_EQ(values.IOPointFCConnect, "diFootControlConnected");
       }},
      {"MSS_FootControlSensorObserver", 1, 1, "MSS/MSS_FootControlSensorObserver%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<MSSOM2::SFootControlSensorValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_TRUE(values.acceptValues());
       }},
      {"SRC_CALIBRATION_SSU", 1, 1, "MSS/SRC_CALIBRATION_SSU%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, 271), 0);
         EXPECT_EQ(valueOf(set, 272), 0);
       }},
      {"INTERN_SEW_STITCHES", 1, 16, "SEW_DATA/INTERN_SEW_STITCHES%u.xml", true,
       [&](const SObjectRow&) { listsEveryDevice(sewDevices); }},
      {"INTERN_EBY_DESIGNS", 1, 7, "EBY_DATA/INTERN_EBY_DESIGNS%u.xml", true,
       [&](const SObjectRow&) { listsEveryDevice(designDevices); }},
  };
  for (const SObjectRow& row : rows) {
    SCOPED_TRACE(row.className);
    EXPECT_TRUE(persistence().isClassInCatalog(row.className));
    for (std::uint16_t id = row.firstId; id <= row.lastId; ++id) {
      EXPECT_TRUE(std::ifstream(std::string(VYX_FACTORY_DIR) + "/" + importName(row, id)).good())
          << "the factory brings " << importName(row, id);
    }
    row.check(row);
    // Taken in: what the next start reads is in the archive.
    for (std::uint16_t id = row.firstId; id <= row.lastId; ++id) {
      EXPECT_FALSE(root_->exists(importName(row, id)))
          << importName(row, id) << " was not taken in";
    }
  }
}

TEST_F(FactoryObjects, AStoredParameterSetKeepsTheUsersValueOverAStoreAndASecondLoad) {
  startToSewing();
  PARI::CParamSetPacker set("SWC");
  ASSERT_TRUE(persistence().loadObject(set, "SWC"));
  const PARI::TParameterPtr limit = set.getParameterById(PARI::SEW_SPEED_LIMIT);
  ASSERT_FALSE(limit.isNull());
  limit->setUser(new PARI::CVariant(std::int32_t{900}));
  {
    PLAI::CAccessSynch stored;
    persistence().storeObject(&set, &stored);
    stored.wait();
    ASSERT_TRUE(stored.isSuccessful());
  }
  PARI::CParamSetPacker again("SWC");
  ASSERT_TRUE(persistence().loadObject(again, "SWC"));
  EXPECT_EQ(valueOf(again, PARI::SEW_SPEED_LIMIT, true), 900) << "the user's value is kept";
  EXPECT_EQ(valueOf(again, PARI::SEW_SPEED_LIMIT), 1000) << "the factory value stays beside it";
  EXPECT_EQ(valueOf(again, PARI::SEW_MAX_SPEED), 600);
}

}  // namespace
