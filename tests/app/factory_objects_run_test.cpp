// The stored objects of the factory data, installed by the run command's
// install step and read by a whole start: every class of the factory's class
// catalog import is in the merged catalog, and every object whose loader is
// built is there and loads through its owner's own path with the values the
// machine needs; an object the machine writes keeps what it stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "axes/ffyom2/ffy_handler.h"
#include "axes/npxom2/npx_handler.h"
#include "axes/ttai/tta_messages.h"
#include "axes/ttang1/tta_handler.h"
#include "designs/hgd/get_hoop.h"
#include "designs/hgd/hoop.h"
#include "designs/hgd/vastrim.h"
#include "embroidery/emmcmd/eby_hoop.h"
#include "embroidery/emmcmd/speed_stitch_length.h"
#include "embroidery/emmcmd/drive_speed_utility.h"
#include "embroidery/emmcmd/module_eeprom_parameters.h"
#include "serialization/seri/collections.h"
#include "core/msgi/channel_fixture.h"
#include "emulator/pfei/item_messages.h"
#include "machine/ccv/condition_servers.h"
#include "machine/ccv/condition_sets.h"
#include "machine/mac/machine_controller_mgr.h"
#include "machine/ccvi/condition_items.h"
#include "machine/mac/machine_observer.h"
#include "machine/mac/maintenance_watchdog.h"
#include "machine/mac/mode_change_restrictor.h"
#include "machine/vfm/key_code_map.h"
#include "maindrive/ums/hammer_observer.h"
#include "maindrive/ums/min_time_manager.h"
#include "maindrive/ums/position_guards.h"
#include "maindrive/ums/ums_config.h"
#include "maindrive/ums/stored_configs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sensors/lmsfum/lms_fum_configuration.h"
#include "sensors/ltoom3/lower_thread_observer.h"
#include "regulator/asl/asl_configurations.h"
#include "regulator/asl/get_sensor_data.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/sew_with_klv.h"
#include "regulator/asl/klv_versions.h"
#include "regulator/asl/test_klv_sensor.h"
#include "regulator/asl/update_table.h"
#include "sensors/mssom2/foot_control_observers.h"
#include "sensors/pfrsorel2/presser_foot_id_detection.h"
#include "sensors/pfrsorel2/presser_foot_loader.h"
#include "sensors/utofum/upper_thread_observer.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/stored_values.h"
#include "sensors/mssom2/manual_speed_sensor.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "shaftcontrol/usc/upper_shaft_control.h"
#include "shaftcontrol/ussom2/upper_shaft_security.h"
#include "start_up_run.h"
#include "storage/pla/persistence_mgr.h"
#include "storage/plai/persistence_mgr.h"
#include "storage/plai/storage_handler.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddi/synchronous_catalog.h"
#include "support/stored_setting.h"
#include "system/thm/thread_mgr.h"
#include "ui/main/uicmirel1/sub_app_test.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/factory_install.h"
#include "support/text_search.h"

namespace factory_objects_run_test {
namespace {

// The same file name is used in two places: in the factory folder, where factoryClasses() reads
// it, and in the data root, where the start has to take it in and remove it. It must match the
// name of the factory's file exactly.
const char* const kCatalogImport = "EmulatorOrvanelTavi_V33.20.31_1.xml";

// Binary mode keeps the bytes as they are stored. A file that cannot be opened gives an empty
// string and no error, so the caller has to notice it. For the catalog this happens through the
// smallest number of classes that the first test demands.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The class names of the factory's catalog import.
std::vector<std::string> factoryClasses() {
  // The list comes from the factory folder and not from the data root, because the start has
  // already removed the data root's copy by the time the tests ask for it.
  const std::string text = readFile(vyxtest::factoryDir() + "/" + kCatalogImport);
  std::vector<std::string> names;
  // The pattern excludes "<" from the name, so a match cannot run on into the next element. Order
  // and repeated names are kept, and the catalog test needs the latter to report a class that is
  // entered twice.
  for (const auto& name : vyxtest::allMatches(text, "<Name>([^<]*)</Name>")) names.push_back(name[1]);
  return names;
}

// The manager is asked for again at each call. No test holds on to it across
// restartOnTheSameDataRoot(), after which the objects of the earlier run must not be used.
PLAI::IPersistenceMGR& persistence() {
  // The check below is an EXPECT because GoogleTest's ASSERT forms return without a value and so
  // cannot be used in a function that returns a reference.
  PLAI::IPersistenceMGR* const manager = PLAI::IPersistenceMGR::getInstance();
  EXPECT_NE(manager, nullptr);
  return *manager;
}

// A value read as the type of `like`; -1 or "none" when there is none.
std::int32_t valueAs(const PARI::CVariant* value, std::int32_t /*like*/) {
  // The second parameter is never read; its type alone selects the overload, which lets
  // savedUserValue() treat numbers and texts with the same code. Since -1 stands for "no value",
  // an expected value of -1 could not be told from a missing one.
  return value != nullptr && !value->isNull() ? value->getLong() : -1;
}
// A variant of another type also gives "none", so a number where a text is expected fails the
// comparison instead of being converted. An empty text stays an empty text and differs from
// "none", which matters for the welcome text, whose factory value is empty.
std::string valueAs(const PARI::CVariant* value, const std::string& /*like*/) {
  return value != nullptr && value->isString() ? value->getString() : std::string("none");
}

// The DEFAULT or, with `user`, the effective value of the set's member as a
// long; -1 when it has none.
std::int32_t valueOf(const PARI::CParamSetPacker& set, std::int32_t id, bool user = false) {
  const PARI::TParameterPtr member = set.getParameterById(id);
  // A member that the set does not have ends here with -1. Checks such as "greater than 0" for a
  // foot's speed limit therefore fail for a missing member as well as for a value of zero.
  if (member.isNull()) return -1;
  // The layer and the flag belong together: DEFAULT with false reads the factory value, TEMP with
  // true the value in effect. Reading the factory value is what lets a row's check pass again
  // after the machine has saved a user's value beside it. The zero at the end only picks the
  // number overload.
  return valueAs(member->getValue(user ? PARI::TEMP : PARI::DEFAULT, user), std::int32_t{0});
}

// The DEFAULT of the set's member as a list of doubles; empty when it has
// none.
std::vector<double> rangeOf(const PARI::CParamSetPacker& set, std::int32_t id) {
  const PARI::TParameterPtr member = set.getParameterById(id);
  if (member.isNull()) return {};
  const PARI::CVariant* value = member->getValue(PARI::DEFAULT, false);
  // A member without a value or with a value of another type gives an empty list. The comparison
  // with a range such as {-3, 3} then fails as an ordinary mismatch, and no list is read from a
  // variant that holds none.
  return value != nullptr && value->isDoubleVector() ? value->getDoubleVector() : std::vector<double>{};
}

// Each test of this fixture starts the machine with startToSewing() before it checks anything.
// Afterwards it looks at three things: the stored objects through persistence(), the messages last
// published in the process, and the captured log together with the data root. The tests differ in
// what they forget or prepare before the start and in what they do after it.
class FactoryObjects : public apptest::StartUpRun {
 protected:
  // The storage devices are found through the device manager, which the
  // start-up run installs as the emulator does.
  // Runs the start into Sewing.
  void startToSewing() {
    runEntry();
    // The log line is the sign that the start went all the way into Sewing. A failed ASSERT leaves
    // this helper only, not the test that called it, so later failures in the same test can be
    // consequences of this one.
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  }
  // The module's connection check, which these runs cannot load (see
  // start_up_run.h), is no object of the factory data.
  bool saw(const std::string& part) const {
    for (const std::string& line : capture_->lines()) {
      // The exception is tested before the search, so a line that names the archive never counts,
      // whatever else it says. A line with both "embroideryscripts.zip" and "Failed to load" is
      // passed over, while the same complaint about another object is found.
      if (line.find("embroideryscripts.zip") != std::string::npos) continue;
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(FactoryObjects, EveryClassOfTheCatalogImportIsInTheMergedCatalog) {
  startToSewing();
  const std::vector<std::string> classes = factoryClasses();
  // The lower bound guards the loop that follows. With an unreadable or empty import the list
  // would be empty, the loop would check nothing, and the test would pass without having looked at
  // a single class.
  ASSERT_GE(classes.size(), 90U) << "one entry per class that a subsystem loads";
  std::set<std::string> distinct;
  for (const std::string& name : classes) {
    // The insert answers false for a name that is already in the set, which is how a class entered
    // twice in the import is found. The lookup in the merged catalog could not show this, since
    // both entries would give the same answer.
    EXPECT_TRUE(distinct.insert(name).second) << name << " twice";
    EXPECT_TRUE(persistence().isClassInCatalog(name.c_str())) << name;
  }
  // The two log checks complement the lookups: they also cover classes that are asked for during
  // the start but are not in the import, and entries that the merge turned down.
  EXPECT_FALSE(saw("not in class catalog"));
  EXPECT_FALSE(saw("is refused"));
  EXPECT_FALSE(root_->exists(kCatalogImport)) << "the start takes the import in";
}

// What the machine writes into an object of a row, and how a later start
// finds it.
struct SMachineWrite {
  // Runs in the first start, after the row's check. It has to store its change completely before
  // it returns, because the restart follows without any further waiting.
  std::function<void()> write;
  // Runs after the restart and reads everything anew from storage. The two functions share no
  // state beyond the values they captured by copy, so what this one finds can only have come
  // through the stored object.
  std::function<void()> found;
};

// One row per stored object whose loader is built: its class, its object ids,
// what its owner's load must answer, and, for a class the machine writes,
// one such write.
struct SObjectRow {
  // The name serves as the catalog's class name, as the name the object is loaded by in most
  // checks, and as the trace text of a failure. Only the pointer is kept, so it has to point to a
  // literal.
  const char* className;
  // The ids run from the first to the last, both included: 1 to 16 means sixteen import files. For
  // the hoops the object id is the hoop type itself, and both ends are the same.
  std::uint16_t firstId;
  std::uint16_t lastId;
  const char* importFile;  // with "%u" for the object id
  // Marks the rows that take part in the restart test. That test insists that such a row fills in
  // both functions of machineWrite, so a flag set without a write is reported instead of passed
  // over.
  bool machineWrites;
  // Gets its own row, so that one function can serve several rows through the class name or the
  // id. The restart test calls it again after the machine's write, which sets a rule: it must not
  // check anything that the write changes. Parameter sets meet this by comparing the factory
  // value, other objects by leaving the written member out.
  std::function<void(const SObjectRow&)> check;
  // The empty default lets the rows that the machine does not write end after their check.
  SMachineWrite machineWrite = {};
};

// A design layer's set: the highest embroidery speed of its kind.
std::function<void(const SObjectRow&)> layerSet(std::int32_t speed) {
  // The speed is captured by copy, because the returned function lives on in the static table long
  // after this call has ended.
  return [speed](const SObjectRow& row) {
    PARI::CParamSetPacker set(row.className);
    ASSERT_TRUE(persistence().loadObject(set, row.className));
    // valueOf() reads the factory value here. The user's 250 that the machine write saves for the
    // same member leaves the comparison untouched when the check runs again after the restart.
    EXPECT_EQ(valueOf(set, PARI::EBY_MAX_SPEED), speed);
  };
}

// The position controller's stored object as plain values, with its nested
// blocking controller's values and speed-distance table.
class CPositionControllerValues final : public UMS::AStoredObject {
 public:
  class CBlocking final : public UMS::AStoredObject {
   public:
    // The name given to the base is the class name of the nested stored object. It has to agree
    // with what the factory file holds, not with the name of this C++ class.
    CBlocking() : AStoredObject("UMS_CBlockingController") {}
    void describe(SERI::ISerContext& context) override {
      // The attribute names are those of the stored form, so they must match the file letter by
      // letter; the members that receive the values can be named freely.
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
    // The attribute is a local that only points to the member. Once describe() has returned, the
    // loaded values are in the member and the attribute is no longer needed. The same holds for
    // the table below.
    SERI::CComplexAttribute nestedBlocking("BlockingController", &blocking);
    context.addComplex(nestedBlocking);
    SERI::CComplexAttribute nestedDistances("SpeedDistanceManager", &distances);
    context.addComplex(nestedDistances);
  }
  // The numbers start at 0, which is none of the values that the row compares, 100 for this one
  // and 5000 in the blocking part. A load that leaves them alone is therefore noticed.
  std::uint32_t exceptionSpeed = 0;
  std::uint32_t timeoutMs = 0;
  std::uint32_t minTimeAcc = 0;
  CBlocking blocking;
  // The table is the main drive's own class and no plain copy, so the row's question for the speed
  // at 6 positions runs through the real lookup.
  UMS::CSpeedDistanceManager distances;
};

// The presser-foot pressure's stored object as plain values: the settings
// of its poller.
struct SPresserFootPressureValues {
  class CPollerSettings final : public SERI::IComplexType {
   public:
    // The name of the stored type and not of this class. It stands in for the poller, so that the
    // settings can be read without making one that polls.
    const char* getClassName() const override { return "UHD::CAnalogInputPoller"; }
    void describe(SERI::ISerContext& context) override {
      SERI::CSimpleAttribute<std::uint32_t> rateAttribute("PollingRate", &pollingRate);
      context.addSimple(rateAttribute);
      SERI::CSimpleAttribute<std::uint16_t> filterAttribute("FilterCount", &filterCount);
      context.addSimple(filterAttribute);
      SERI::CSimpleAttribute<std::uint32_t> discriminatorAttribute("Discriminator", &discriminator);
      context.addSimple(discriminatorAttribute);
    }
    // The settings are stored inside their owner and are not looked up by an id, so a fixed answer
    // is enough and the setter below ignores what it is given.
    std::uint16_t getObjectId() const override { return 1; }
    void setObjectId(std::uint16_t) override {}
    std::uint32_t pollingRate = 0;
    std::uint16_t filterCount = 0;
    // Starts at 99 because the value expected from the factory is 0. Had it started at 0 like the
    // others, a load that never filled it in would look like a correct one.
    std::uint32_t discriminator = 99;
  };
  // TStoredValues asks the wrapped structure for its attributes through this function. The
  // poller's own attributes follow from its describe().
  void describeValues(SERI::ISerContext& context) {
    SERI::CComplexAttribute nested("AnalogPoller", &poller);
    context.addComplex(nested);
  }
  CPollerSettings poller;
};

// A sewing tool's foot set "VYX_PFT_" + name: its name, as condition
// checking's tool servers know it, and a speed limit.
void checkToolFoot(const SObjectRow& row) {
  PARI::CParamSetPacker set(row.className);
  ASSERT_TRUE(persistence().loadObject(set, row.className));
  // The foot's name is what remains after the prefix of eight characters: "VYX_PFT_PN" gives "PN".
  // The row's class name must begin with that prefix.
  const std::string name = std::string(row.className).substr(std::string("VYX_PFT_").size());
  // The name has to be in the list that condition checking uses. A foot added to the factory data
  // but not to that list fails here.
  EXPECT_NE(std::find(CCV::kToolFeet.begin(), CCV::kToolFeet.end(), name), CCV::kToolFeet.end());
  const PARI::TParameterPtr foot = set.getParameterById(PARI::VYX_PRESSER_FOOT_NAME);
  ASSERT_FALSE(foot.isNull());
  // The name stored inside the set must equal the one in its class name, which catches a set that
  // was copied from another foot and kept the old name.
  EXPECT_EQ(foot->getValue(PARI::DEFAULT, false)->getString(), name);
  // The check asks for some positive limit and no particular number. A missing member also fails,
  // as valueOf() gives -1 for it.
  EXPECT_GT(valueOf(set, PARI::VYX_PRESSER_FOOT_SPEED_MAX), 0);
}

std::string importName(const SObjectRow& row, std::uint16_t id) {
  std::string name = row.importFile;
  // Only the first "%u" is replaced, as plain text and without printf: "UMS/UMS%u.xml" with id 1
  // becomes "UMS/UMS1.xml". A row whose file name lacks the mark makes the replace throw
  // std::out_of_range.
  name.replace(name.find("%u"), 2, std::to_string(id));
  return name;
}

// The devices of the stitch patterns and designs, whose folder lists are
// stored objects.
const std::vector<std::string> kSewDevices{
    "INTERN_SEW_STITCHES", "SewAlphabets", "Buttonhole", "Decorative", "Quilt", "Personal",
    "MyCombination", "PatternFamilies", "Utility", "KLV", "SrcFeedDogBalanceStitches",
    "SrcDurationRunStitches", "PTButtonhole", "PTFeedDogBalanceStitches"};
// The check of the design row goes by these devices and not by the row's ids 1 to 7, which serve
// to name the import files. "MyDesign" is also the device on which the machine write makes its
// entry.
const std::vector<std::string> kDesignDevices{"INTERN_EBY_DESIGNS", "EmbroideryUserDesigns",
                                              "EbyAlphabets", "Motifs", "MyDesign",
                                              "EmbroideryTestDesigns"};

// The devices open with their root folders and list them, which reads every
// folder list.
void listsEveryDevice(const std::vector<std::string>& devices) {
  for (const std::string& device : devices) {
    // Each device gets its own catalog, which is released at the end of the turn, before the next
    // one is opened.
    SDDI::CSynchronousStorageDeviceCatalog catalog(device);
    // A device without a root folder ends the whole check, since the count below needs that
    // folder. The devices after it are then not examined in this run.
    ASSERT_FALSE(catalog.getRootFolder().isNull()) << device << " opens with its root folder";
    // Any count from 0 up is accepted, because a device for the user's own things may well be
    // empty: "MyDesign" and "MyCombination" hold nothing before the machine writes to them. Only a
    // negative answer fails.
    EXPECT_GE(catalog.countEntries(catalog.getRootFolder(), true), 0) << device;
  }
}

// Makes the store a step that is finished when the function returns. All machine writes of the
// table go through it, and the restart relies on nothing being under way any more.
void store(SERI::IComplexType& object) {
  PLAI::CAccessSynch stored;
  persistence().storeObject(&object, &stored);
  // The wait has to come before the question about success, as there is no result earlier. It also
  // keeps the synchroniser and the caller's object alive until the store is through with them;
  // both are locals that go away soon after.
  stored.wait();
  ASSERT_TRUE(stored.isSuccessful());
}

// A user's value (a long or a text) of a member of a stored parameter set,
// saved as its owner saves it; a later start loads it beside the factory
// value and publishes it (a set loaded only on request is not published at
// the start).
template <class T>
SMachineWrite savedUserValue(const char* set, std::int32_t id, T value, bool publishedAtStart = true) {
  // Both functions capture by copy, which for the set's name means the pointer, so the name has to
  // be a literal. The value's type decides how it is read back: 900 goes through the number
  // overload of valueAs(), a std::string through the text overload. The value must differ from the
  // factory's, or the second function cannot tell the two apart.
  return {[=] {
            PARI::CParamSetPacker packer(set);
            // The set is loaded before it is changed, because the store writes the whole object.
            // Only in this way do the other members keep their values.
            ASSERT_TRUE(persistence().loadObject(packer, set));
            const PARI::TParameterPtr member = packer.getParameterById(id);
            ASSERT_FALSE(member.isNull()) << id;
            // The variant is handed over with new, and nothing here deletes it. Setting the user's
            // value leaves the factory value in place, which the second function verifies.
            member->setUser(new PARI::CVariant(value));
            store(packer);
          },
          [=] {
            // A fresh set is filled from storage, so nothing of the object that was written in the
            // first run can help the comparison.
            PARI::CParamSetPacker packer(set);
            ASSERT_TRUE(persistence().loadObject(packer, set));
            const PARI::TParameterPtr member = packer.getParameterById(id);
            ASSERT_FALSE(member.isNull()) << id;
            EXPECT_EQ(valueAs(member->getValue(PARI::TEMP, true), value), value)
                << id << ": the user's value is kept";
            // This fails if the write went over the factory value, and also if the row chose a
            // value equal to it. With the limit in "SWC", 900 has to be read as the value in
            // effect while the factory value still reads 1000.
            EXPECT_NE(valueAs(member->getValue(PARI::DEFAULT, false), value), value)
                << id << ": the factory value stays beside it";
            // The layer sets end here. They are loaded on request, so there is no message from the
            // start to look for.
            if (!publishedAtStart) return;
            // Reads the last message published for the parameter, which is what the rest of the
            // program goes by. A value that is stored correctly but not sent out at the start is
            // found at this point and not by the checks above.
            const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(id);
            ASSERT_FALSE(published.isNull()) << id << " is published at the start";
            // The published parameter is read with the same layer and flag as the stored one, so
            // it must give the user's value and not the factory value that travels with it.
            EXPECT_EQ(valueAs(published->getValue(PARI::TEMP, true), value), value)
                << id << ": the start publishes the user's value";
          }};
}

// An entry made on a device, which adds it to the device's stored folder
// list; a later start lists it.
SMachineWrite madeEntry(const char* device) {
  // The entry's name is fixed, but the later start looks for a count and not for the name. This
  // works because the folder is known to be empty before the entry is made.
  const std::string name = "Made by the machine";
  return {[=] {
            SDDI::CSynchronousStorageDeviceCatalog catalog(device);
            ASSERT_FALSE(catalog.getRootFolder().isNull()) << device;
            // The folder must be empty before the write. With this known, a count of 1 after the
            // restart can only be the entry made below; with an entry already there, it would
            // prove nothing.
            ASSERT_EQ(catalog.countEntries(catalog.getRootFolder(), true), 0) << device;
            // The entry is made through the device's catalog and not by writing the folder object
            // directly, so the device's own path changes the stored list.
            EXPECT_FALSE(catalog.createCatalogEntry(catalog.getRootFolder(), name, {}).isNull())
                << device;
          },
          [=] {
            SDDI::CSynchronousStorageDeviceCatalog catalog(device);
            ASSERT_FALSE(catalog.getRootFolder().isNull()) << device;
            // The count goes from 0 before the write to 1 after the restart. A 0 would mean that
            // the change was lost or covered by the factory's copy.
            EXPECT_EQ(catalog.countEntries(catalog.getRootFolder(), true), 1)
                << device << " lists the entry made before";
          }};
}

// The hoop types of the stored "HoopData" objects: the single hoops of the
// three families (1 and 2 have none); the positions of the multi-position
// hoops are inside "VastrimData" 6, 106 and 206.
std::vector<std::uint16_t> singleHoopTypes() {
  // Gives 20 types: 1 and 2 once, and six bases in each of three families. Base 13 in the family
  // 100, for example, is type 113. With the three multi-position hoops and the three positions
  // inside each of them, 12 more, these are the 32 valid types that the geometry test counts.
  std::vector<std::uint16_t> types{1, 2};
  for (const std::uint16_t family : {0, 100, 200}) {
    for (const std::uint16_t base : {4, 5, 10, 13, 14, 15}) types.push_back(family + base);
  }
  return types;
}

// An outline is closed (each line ends where the next begins, the last where
// the first begins) and runs clockwise round its area (y upwards: negative
// signed area).
void expectClosedAndClockwise(const HGD::CHoop& hoop) {
  SCOPED_TRACE(hoop.getObjectId());
  const std::vector<HGD::CLine*>& lines = hoop.getOutline().getLines();
  // An outline needs at least three lines to enclose an area. The check is fatal because with no
  // lines at all the loop would be skipped, and the area of 0 would give a misleading message.
  ASSERT_GE(lines.size(), 3U);
  std::int64_t twiceArea = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const HGD::CPoint& start = lines[i]->getStartPoint();
    const HGD::CPoint& end = lines[i]->getEndPoint();
    EXPECT_EQ(end, lines[(i + 1) % lines.size()]->getStartPoint()) << "line " << i;
    // Each line adds its term of the shoelace formula, and the sum is twice the signed area. The
    // clockwise square (0,0), (0,10), (10,10), (10,0) gives 0 - 100 - 100 + 0 = -200; walked the
    // other way it gives +200. The factors are widened before the multiplication, so that the
    // products are formed in 64 bits.
    twiceArea += std::int64_t{start.getX()} * end.getY() - std::int64_t{end.getX()} * start.getY();
  }
  EXPECT_LT(twiceArea, 0) << "clockwise";
  // The centre is half the size in each direction, which fits coordinates that begin at the hoop's
  // corner. A hoop of 2600 by 4000 has its centre at (1300, 2000).
  EXPECT_EQ(hoop.getHoopCentre(), HGD::CPoint(hoop.getSize().getX() / 2, hoop.getSize().getY() / 2));
  // In the factory data, stitching starts in the middle of the hoop and no hoop is shifted
  // vertically. This also holds for each position of a multi-position hoop, as the same function
  // checks them.
  EXPECT_EQ(hoop.getStartPoint(), hoop.getHoopCentre());
  EXPECT_EQ(hoop.getVerticalOffset(), 0);
}

// The factory's hoop objects, one row each.
std::vector<SObjectRow> withHoopRows(std::vector<SObjectRow> rows) {
  // The rows are taken by value, extended and returned, so the static table is complete when it is
  // first used and is not changed later.
  for (const std::uint16_t type : singleHoopTypes()) {
    // The function captures nothing and takes the type from the row, where the first id is the
    // hoop type.
    rows.push_back({"HoopData", type, type, "EBY_DATA/HoopData%u.xml", false, [](const SObjectRow& row) {
                      // The hoop is made with its type as the object id, and the load below goes
                      // by the object itself without a class name. The counted pointer frees it at
                      // the end, also when a failed ASSERT leaves early.
                      MMU::CRcPtr<HGD::CHoop> hoop(new HGD::CHoop(row.firstId));
                      ASSERT_TRUE(persistence().loadObject(*hoop)) << row.firstId;
                      expectClosedAndClockwise(*hoop);
                      // The edges are derived from the outline, so they are built after the load
                      // and before anything asks for them. There is one edge per line of the
                      // outline, as the next check states.
                      hoop->rebuildEdges();
                      EXPECT_EQ(hoop->getEdges().size(), hoop->getOutline().getLines().size());
                      EXPECT_TRUE(hoop->contains(hoop->getHoopCentre()));
                    }});
  }
  for (const std::uint16_t type : {6, 106, 206}) {
    rows.push_back({"VastrimData", type, type, "EBY_DATA/VastrimData%u.xml", false, [](const SObjectRow& row) {
                      MMU::CRcPtr<HGD::CVastrim> hoop(new HGD::CVastrim(row.firstId));
                      ASSERT_TRUE(persistence().loadObject(*hoop)) << row.firstId;
                      // The three pointers are only borrowed from the multi-position hoop, which
                      // stays alive in the local counted pointer throughout the loop.
                      for (const HGD::CHoop* position : {hoop->getLowerHoop().get(), hoop->getMiddleHoop().get(),
                                                         hoop->getUpperHoop().get()}) {
                        // Each position is a complete hoop with its own closed outline, centre and
                        // start point, and has to meet the same rules as a single one.
                        expectClosedAndClockwise(*position);
                      }
                      // The size is that of the whole hoop in tenths of a millimetre: 1500 is 150
                      // mm.
                      EXPECT_EQ(hoop->getSize(), HGD::CPoint(1500, 4000)) << "150 x 400 mm";
                    }});
  }
  return rows;
}

// The table is built at the first call and then shared by both tests that walk through it. The
// functions in the rows hold only copies and literals, never objects of a run, and so remain valid
// across a restart and from one test to the next.
const std::vector<SObjectRow>& objectRows() {
  static const std::vector<SObjectRow> rows = withHoopRows({
      {"SWC::CSwcConfiguration", 1, 1, "SWC/SwcConfiguration%u.xml", false,
       [](const SObjectRow& row) {
         SWC::CSwcConfiguration configuration;
         ASSERT_TRUE(persistence().loadObject(configuration, row.className));
         EXPECT_TRUE(
             configuration.getMappingSewPresserFootPressureToVyxPresserFootPressureIsActive())
             << "a pattern's pressure goes out on the machine's scale";
         EXPECT_TRUE(configuration.getWantGetSnapShot()) << "the sewing screen draws the snapshots";
       }},
      {"SWC", 1, 1, "SWC/SwcParameters%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, PARI::SEW_MAX_SPEED), 600);
         EXPECT_EQ(valueOf(set, PARI::SEW_SPEED_LIMIT), 1000);
         // The controller's settings that its readers find published.
         for (const std::int32_t id :
              {PARI::SEW_MAX_SPEED, PARI::SEW_SPEED_LIMIT, PARI::SEW_SECURING_STITCH_MODE,
               PARI::SEW_SECURING_STITCH_MODE_ON_TC, PARI::SEW_HEAD_FRAME_BUTTON_MODE,
               PARI::SEW_LMS_TOOL_RESOLUTION, PARI::SEW_THREAD_TENSION_OFFSET,
               PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE}) {
           EXPECT_FALSE(PARI::getLastParameterChanged(id).isNull())
               << PARI::CParamInfo::getName(id) << " is published";
         }
       },
       savedUserValue("SWC", PARI::SEW_SPEED_LIMIT, 900)},
      {"UMS_CDrive", 1, 1, "UMS/UMS_CDrive%u.xml", false,
       [](const SObjectRow& row) {
         UMS::CHammerObserverConfiguration hammer;
         UMS::CBrakeObserverConfiguration brake;
         UMS::CDriveConfiguration drive;
         // The nested parts are connected before the load, because the load fills them through the
         // drive's configuration. They are declared first and therefore outlive it.
         drive.setNested(&hammer, &brake);
         ASSERT_TRUE(persistence().loadObject(drive, row.className));
         EXPECT_EQ(drive.values.MaxSpeed, 1300) << "the speed track of the simulated shaft";
       }},
      {"UMS_CMinTimeManager", 1, 1, "UMS/UMS_CMinTimeManager%u.xml", false,
       [](const SObjectRow& row) {
         UMS::CMinTimeManager times(nullptr);
         ASSERT_TRUE(persistence().loadObject(times, row.className));
         EXPECT_EQ(times.getMinSpeed(), 70u);
         EXPECT_EQ(times.getTimeoutMs(), 5000u);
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
         const PARI::TParameterPtr done = set.getParameterById(PARI::SRC_CALIBRATION_SPEED_DONE);
         ASSERT_FALSE(done.isNull()) << "the drive's calibration answers whether it was done";
         // The type is checked on its own before the value is read, so that a number stored in
         // place of a truth value is reported as such.
         EXPECT_TRUE(done->getValue(PARI::DEFAULT, false)->isBool());
         EXPECT_FALSE(done->getValue(PARI::DEFAULT, false)->getBool()) << "not calibrated yet";
       },
       savedUserValue("SRC_CALIBRATION_SPEED", PARI::SRC_CALIBRATION_SPEED_FACTOR, 495)},
      {"UMS_CPositionController", 1, 1, "UMS/UMS_CPositionController%u.xml", false,
       [](const SObjectRow& row) {
         CPositionControllerValues values;
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_EQ(values.exceptionSpeed, 100u);
         EXPECT_EQ(values.blocking.waitBlockingMs, 5000u);
         // The table is asked for a distance and answers with the speed from which the shaft still
         // stops within it.
         EXPECT_EQ(values.distances.getMaxSpeed(6), 102) << "positioning speed stops within 6 positions";
       }},
      // Kept in the settings archive like every parameter set, but its one
      // member, the speed limit, is not a stored parameter: nothing of it is
      // written back.
      {"UMS", 1, 1, "UMS/UMS%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         // The limit equals the maximum speed that the row of "UMS_CDrive" expects. A change to
         // one of the two factory files should be weighed against the other.
         EXPECT_EQ(valueOf(set, PARI::VYX_SPEED_LIMIT), 1300);
       }},
      {"USS_CUpperShaftSecurity", 1, 1, "USS/USS_CUpperShaftSecurity%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<USSOM2::SUpperShaftSecurityValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         // Here the owner's own acceptance decides instead of single numbers, so the factory
         // values may change as long as the owner takes them.
         EXPECT_TRUE(values.acceptValues());
       }},
      {"USC_UpperShaftControl", 1, 1, "USC/USC_UpperShaftControl%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<USC::SUpperShaftControlValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_EQ(values.MinMSSSpeed, 5u);
         EXPECT_EQ(values.PosSpeed, 25u);
         EXPECT_EQ(values.FadingSpeed, 60u);
         EXPECT_TRUE(values.StopImmediateAtConditionFailed);
       }},
      // Loaded by the first upper shaft control, which nothing makes at the
      // start: what the machine writes is found in the set, not published.
      {"USC", 1, 1, "USC/USC%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         const PARI::TParameterPtr up = set.getParameterById(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP);
         ASSERT_FALSE(up.isNull());
         EXPECT_TRUE(up->getValue(PARI::DEFAULT, false)->isBool());
         EXPECT_TRUE(up->getValue(PARI::DEFAULT, false)->getBool()) << "the needle stops up";
         // Regulated sewing stops with the needle down, as the regulator
         // does without a value.
         const PARI::TParameterPtr regulated = set.getParameterById(PARI::KLV_NEEDLE_STOP_POSITION_IS_UP);
         ASSERT_FALSE(regulated.isNull());
         EXPECT_TRUE(regulated->getValue(PARI::DEFAULT, false)->isBool());
         EXPECT_FALSE(regulated->getValue(PARI::DEFAULT, false)->getBool()) << "the regulated needle stops down";
       },
       {[] {
          // This write is spelled out because savedUserValue() reads numbers and texts, whereas
          // this value is a truth value, and because its second half would look for a published
          // value.
          PARI::CParamSetPacker packer("USC");
          ASSERT_TRUE(persistence().loadObject(packer, "USC"));
          // The factory value is true, so false is the one value that shows the write got through.
          packer.getParameterById(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP)->setUser(new PARI::CVariant(false));
          store(packer);
        },
        [] {
          PARI::CParamSetPacker packer("USC");
          ASSERT_TRUE(persistence().loadObject(packer, "USC"));
          const PARI::TParameterPtr up = packer.getParameterById(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP);
          ASSERT_FALSE(up.isNull());
          EXPECT_FALSE(up->getValue(PARI::TEMP, true)->getBool()) << "the user's value is kept";
        }}},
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
       },
       savedUserValue("SRC_CALIBRATION_SSU", PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, 7)},
      {"LowerThreadObserver", 1, 1, "LTO/LowerThreadObserver%u.xml", false,
       [](const SObjectRow& row) {
         LTOOM3::CLowerThreadObserverRecord values;
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_GT(values.ServicePollingRate, 0u);
         // The number is checked with ASSERT because the next line reads the first element, which
         // must exist.
         ASSERT_EQ(values.detection.getDetectors().size(), 1u) << "one detector";
         EXPECT_STREQ(values.detection.getDetectors()[0]->getClassName(), "BriskosThreadBreakDetector");
         EXPECT_GT(values.detection.SewingIgnoreStitches, 0u);
       }},
      {"LTO", 1, 1, "LTO/LTO%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, PARI::VYX_LOWER_THREAD_MONITOR_IS_ON), 0);
       },
       savedUserValue("LTO", PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, 1)},
      {"UTOFum::CUpperThreadObserver", 1, 1, "UTO/UTOFum_CUpperThreadObserver%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<UTOFum::SUpperThreadObserverValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_EQ(values.ErrorTriggerCount, 5u);
         EXPECT_EQ(values.PreObservingCount, 10u);
       }},
      {"UTO", 1, 1, "UTO/UTO%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, PARI::VYX_UPPER_THREAD_MONITOR_IS_ON), 0);
       },
       savedUserValue("UTO", PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, 1)},
      {"FFYOM2_CFFYHandler", 1, 1, "FFY/FFYOM2_CFFYHandler%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<FFYOM2::SFFYHandlerValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         // The width of the range is compared and not its ends: 200 device steps cover 10 logical
         // units, which makes 20 steps per unit. The range can be shifted in the factory file
         // without failing here.
         EXPECT_EQ(values.DeviceUnitRangeMax - values.DeviceUnitRangeMin, 200);
         EXPECT_FLOAT_EQ(values.LogicalUnitRangeMax - values.LogicalUnitRangeMin, 10.0F);
         for (const char* name : {"Default", "Calibrate", "CurrentOff", "LMSCalibration"}) {
           EXPECT_FALSE(values.strategies->findStrategy(name).isNull()) << name;
         }
       }},
      {"FFY", 1, 1, "FFY/FFY%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT), 0);
       },
       savedUserValue("FFY", PARI::SEW_FEED_DOG_BALANCE_ADJUSTMENT, 2)},
      {"NPXOM2_CNPXHandler", 1, 1, "NPX/NPXOM2_CNPXHandler%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<NPXOM2::SNPXHandlerValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         // The sewing controller's needle range, on the simulated stepper's
         // travel: its stop at step -25 is where the calibration ends.
         EXPECT_EQ(values.DeviceUnitRangeMin, -25);
         // Together with the other three ends this fixes the scale: 50 steps cover 9 mm, evenly on
         // both sides, so step 0 is the middle position. The test of the needle axis expects the
         // same four numbers in the message published at the start.
         EXPECT_EQ(values.DeviceUnitRangeMax, 25);
         EXPECT_FLOAT_EQ(values.LogicalUnitRangeMin, -4.5F);
         EXPECT_FLOAT_EQ(values.LogicalUnitRangeMax, 4.5F);
         EXPECT_EQ(values.StepPositionAfterCalibration, -25);
         // The whole travel from 25 down to -25 is 50 steps. A run of more than 50 steps downwards
         // therefore meets the stop from any starting position.
         EXPECT_LT(values.CalibrationSteps, -50) << "the run reaches the stop from anywhere";
         std::vector<std::string> windows;
         for (const auto* entry : values.thicknessEntries) windows.push_back(entry->getUMSWindow());
         // Number and order of the entries are compared as well as their names, so a new window in
         // the factory file has to be added here in the same place.
         EXPECT_EQ(windows, (std::vector<std::string>{"NPX_Enable", "EMM_MoveEnabledThickFabric"}));
         for (const char* name : {"Default", "Calibrate", "CurrentOff", "ReduceSwing"}) {
           EXPECT_FALSE(values.strategies->findStrategy(name).isNull()) << name;
         }
       }},
      {"TTANG1_CTTAHandler", 1, 1, "TTA/TTANG1_CTTAHandler%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<TTANG1::STTAHandlerValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         // The simulated stepper's stop at step -128 is where the
         // calibration ends; the range leaves the hysteresis above it.
         EXPECT_EQ(values.StepPositionAfterCalibration, -128);
         // From the top of the range at 300 down to the stop at -128 is 428 steps. A run of more
         // than 431 steps downwards therefore reaches the stop from any position in the range.
         EXPECT_LT(values.CalibrationSteps, -431) << "the run reaches the stop from anywhere";
         // The lowest position minus the hysteresis must land exactly on the stop. With -96 as the
         // lowest position, the offset is 32: -96 - 32 = -128. Changing the lower end of the range
         // means changing the offset too.
         EXPECT_EQ(values.DeviceUnitRange.Min - values.HysteresisOffset, -128);
         EXPECT_EQ(values.DeviceUnitRange.Max, 300);
         EXPECT_FALSE(values.CalibrateByScript);
         ASSERT_NE(values.getModel(), nullptr);
         // EXPECT_STREQ compares the characters; a plain comparison would look at the two
         // pointers.
         EXPECT_STREQ(values.getModel()->getClassName(), "Tension2Stepper3Point");
         for (const char* name : {"Default", "Calibrate"}) {
           EXPECT_FALSE(values.StepperRampStrategies->findStrategy(name).isNull()) << name;
         }
       }},
      {"TTA", 1, 1, "TTA/TTA%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         // The absence is the point of this check: with the tension in the stored set, there would
         // be a second source for a value that the handler works out itself.
         EXPECT_TRUE(set.getParameterPtr(PARI::VYX_THREAD_TENSION).isNull()) << "the handler answers the tension";
         EXPECT_EQ(valueOf(set, PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN), -96);
         EXPECT_EQ(valueOf(set, PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX), 300);
         EXPECT_EQ(valueOf(set, PARI::SRC_TTA_LOWER_TENSION_STEPS), 0);
         EXPECT_EQ(valueOf(set, PARI::SRC_TTA_HIGHER_TENSION_STEPS), 120);
         EXPECT_EQ(valueOf(set, PARI::SRC_TTA_HIGHEST_TENSION_STEPS), 240);
         const PARI::TParameterConstPtr thread = set.getParameterPtr(PARI::VYX_TTA_CURRENT_THREAD);
         ASSERT_FALSE(thread.isNull());
         // The thread's name is also the ending of the class name in the next row,
         // "TTA_THREAD_STANDARD", which holds the corrections.
         EXPECT_EQ(thread->getValue(PARI::TEMP, true)->getString(), "STANDARD");
       },
       savedUserValue("TTA", PARI::SRC_TTA_HIGHER_TENSION_STEPS, 130)},
      {"TTA_THREAD_STANDARD", 1, 1, "TTA/TTA_THREAD_STANDARD%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_FALSE(set.getParameterPtr(PARI::VYX_TTA_THREAD_CORRECTION_LOW).isNull());
         EXPECT_FALSE(set.getParameterPtr(PARI::VYX_TTA_THREAD_CORRECTION_HIGH).isNull());
       }},
      {"PFPOM2::CPresserFootPressure", 1, 1, "PFP/PFPOM2_CPresserFootPressure%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<SPresserFootPressureValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_EQ(values.poller.pollingRate, 100u);
         EXPECT_EQ(values.poller.filterCount, 1u);
         EXPECT_EQ(values.poller.discriminator, 0u) << "every change of the sensor is reported";
       }},
      {"SRC_CALIBRATION_PFP", 1, 1, "PFP/SRC_CALIBRATION_PFP%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, PARI::SRC_CALIBRATION_PFP_DONE), 0);
         // These two bounds are the ones that the pressure test further below works with. The
         // machine write of this row saves 30 as the user's lower bound, but in a data root of its
         // own, so that test still sees 100.
         EXPECT_EQ(valueOf(set, PARI::SRC_CALIBRATION_PFP_LOWER_BOUND), 100);
         EXPECT_EQ(valueOf(set, PARI::SRC_CALIBRATION_PFP_UPPER_BOUND), 200);
       },
       savedUserValue("SRC_CALIBRATION_PFP", PARI::SRC_CALIBRATION_PFP_LOWER_BOUND, 30)},
      {"LMSFum_CLMSFumConfiguration", 1, 1, "LMS/LMSFum_CLMSFumConfiguration%u.xml", true,
       [](const SObjectRow& row) {
         SERI::TStoredValues<LMSFum::SLMSFumValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_EQ(values.Offset9mmCorrection, 0);
         EXPECT_EQ(values.StopDelayMs, 0);
         EXPECT_FALSE(values.FilterCircuitEnable);
       },
       {[] {
          SERI::TStoredValues<LMSFum::SLMSFumValues> values("LMSFum_CLMSFumConfiguration");
          ASSERT_TRUE(persistence().loadObject(values, "LMSFum_CLMSFumConfiguration"));
          // This object is not a parameter set and has no factory value beside the stored one: the
          // write replaces the value. It therefore changes a member that the check above leaves
          // out, or the check would fail after the restart.
          values.CalibrationCorrection = 7;
          store(values);
        },
        [] {
          SERI::TStoredValues<LMSFum::SLMSFumValues> values("LMSFum_CLMSFumConfiguration");
          ASSERT_TRUE(persistence().loadObject(values, "LMSFum_CLMSFumConfiguration"));
          EXPECT_EQ(values.CalibrationCorrection, 7) << "the stored correction is kept";
        }}},
      {"SRC_CALIBRATION_LMS", 1, 1, "LMS/SRC_CALIBRATION_LMS%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B), 120);
         EXPECT_EQ(valueOf(set, PARI::SRC_CALIBRATION_LMS_DONE), 0);
       },
       savedUserValue("SRC_CALIBRATION_LMS", PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, 90)},
      {"PFRSorel2_CPresserFootLoader", 1, 1, "PFR/PFRSorel2_CPresserFootLoader%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<PFRSorel2::SPresserFootLoaderValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         EXPECT_EQ(values.WrongFamilyCondition, "SelectedPresserfootFitsToOptic");
         std::vector<std::string> families;
         for (const auto* family : values.Id2Family) families.push_back(family->getFamily());
         // The order counts here. Each of the three families has its own row further below with
         // the names of its feet.
         EXPECT_EQ(families, (std::vector<std::string>{"VYX_PFF_STANDARD", "VYX_PFF_LMS", "VYX_PFF_KLV"}));
       }},
      {"PFRSorel2_CPresserFootIdDetection", 1, 1, "PFR/PFRSorel2_CPresserFootIdDetection%u.xml", false,
       [](const SObjectRow& row) {
         SERI::TStoredValues<PFRSorel2::SPresserFootIdDetectionValues> values(row.className);
         ASSERT_TRUE(persistence().loadObject(values, row.className));
         // Every code the network gives (the attached foot's type, 0 to 3)
         // and the two feet without a code have a row.
         std::set<std::int32_t> codes;
         for (const auto* entry : values.Sensor2Id) codes.insert(entry->getSensor());
         // The codes are gathered in a set, so their order in the file does not matter, while a
         // missing or an additional code does.
         EXPECT_EQ(codes, (std::set<std::int32_t>{0, 1, 2, 3, 256, 257}));
       }},
      {"PFR", 1, 1, "PFR/PFR%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_FALSE(set.getParameterById(PARI::VYX_CURRENT_PRESSER_FOOT_NAME).isNull());
       },
       {[] {
          PARI::CParamSetPacker packer("PFR");
          ASSERT_TRUE(persistence().loadObject(packer, "PFR"));
          // The write chooses a foot from the standard family. What is checked later is the kept
          // value alone, without the factory value or a message from the start.
          packer.getParameterById(PARI::VYX_CURRENT_PRESSER_FOOT_NAME)->setUser(new PARI::CVariant("9MM"));
          store(packer);
        },
        [] {
          PARI::CParamSetPacker packer("PFR");
          ASSERT_TRUE(persistence().loadObject(packer, "PFR"));
          const PARI::CVariant* value =
              packer.getParameterById(PARI::VYX_CURRENT_PRESSER_FOOT_NAME)->getValue(PARI::TEMP, true);
          ASSERT_NE(value, nullptr);
          EXPECT_EQ(value->getString(), "9MM") << "the current foot is kept";
        }}},
      {"VYX_PFT_0_DEFAULT", 1, 1, "PFR/VYX_PFT_0_DEFAULT%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_GT(valueOf(set, PARI::VYX_PRESSER_FOOT_SPEED_MAX), 0);
         EXPECT_EQ(rangeOf(set, PARI::VYX_PRESSER_FOOT_WIDTH_RANGE), (std::vector<double>{-3, 3}))
             << "every foot's width range unless its own set has one";
       }},
      {"VYX_PFF_STANDARD", 1, 1, "PFR/VYX_PFF_STANDARD%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         const PARI::TParameterPtr possible = set.getParameterById(PARI::VYX_PRESSER_FOOT_POSSIBLE_NAMES);
         ASSERT_FALSE(possible.isNull());
         // The list is compared with its order. Each of these names has a row "VYX_PFT_" plus the
         // name in this table, so a foot added to the family needs its own stored set and its own
         // row too.
         EXPECT_EQ(possible->getValue(PARI::DEFAULT, false)->getStringVector(), (std::vector<std::string>{"5MM", "9MM", "PN", "CT", "CR", "PT", "LP"}));
       }},
      {"VYX_PFF_LMS", 1, 1, "PFR/VYX_PFF_LMS%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         const PARI::TParameterPtr possible = set.getParameterById(PARI::VYX_PRESSER_FOOT_POSSIBLE_NAMES);
         ASSERT_FALSE(possible.isNull());
         EXPECT_EQ(possible->getValue(PARI::DEFAULT, false)->getStringVector(), (std::vector<std::string>{"3A"}));
       }},
      {"VYX_PFF_KLV", 1, 1, "PFR/VYX_PFF_KLV%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         const PARI::TParameterPtr possible = set.getParameterById(PARI::VYX_PRESSER_FOOT_POSSIBLE_NAMES);
         ASSERT_FALSE(possible.isNull());
         EXPECT_EQ(possible->getValue(PARI::DEFAULT, false)->getStringVector(), (std::vector<std::string>{"KLV"}));
       }},
      {"VYX_PFT_5MM", 1, 1, "PFR/VYX_PFT_5MM%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_GT(valueOf(set, PARI::VYX_PRESSER_FOOT_SPEED_MAX), 0);
       }},
      {"VYX_PFT_9MM", 1, 1, "PFR/VYX_PFT_9MM%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_GT(valueOf(set, PARI::VYX_PRESSER_FOOT_SPEED_MAX), 0);
       }},
      {"VYX_PFT_3A", 1, 1, "PFR/VYX_PFT_3A%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_GT(valueOf(set, PARI::VYX_PRESSER_FOOT_SPEED_MAX), 0);
       }},
      {"VYX_PFT_KLV", 1, 1, "PFR/VYX_PFT_KLV%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_GT(valueOf(set, PARI::VYX_PRESSER_FOOT_SPEED_MAX), 0);
       }},
      {"VYX_PFT_PN", 1, 1, "PFR/VYX_PFT_PN%u.xml", false, checkToolFoot},
      {"VYX_PFT_CT", 1, 1, "PFR/VYX_PFT_CT%u.xml", false, checkToolFoot},
      {"VYX_PFT_CR", 1, 1, "PFR/VYX_PFT_CR%u.xml", false, checkToolFoot},
      {"VYX_PFT_PT", 1, 1, "PFR/VYX_PFT_PT%u.xml", false, checkToolFoot},
      {"VYX_PFT_LP", 1, 1, "PFR/VYX_PFT_LP%u.xml", false, checkToolFoot},
      {"VYX_NEEDLE_STANDARD", 1, 1, "CCV/VYX_NEEDLE_STANDARD%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(rangeOf(set, PARI::VYX_NEEDLE_WIDTH_RANGE), (std::vector<double>{-1, 1}));
       }},
      {"VYX_STP_STANDARD", 1, 1, "CCV/VYX_STP_STANDARD%u.xml", false,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(rangeOf(set, PARI::VYX_STITCH_PLATE_WIDTH_RANGE), (std::vector<double>{-4.5, 4.5}));
       }},
      {"ModeChangeWhiteList", 1, 1, "MAC/ModeChangeWhiteList%u.xml", false,
       [](const SObjectRow&) {
         MAC::CModeChangeRestrictor list;
         ASSERT_TRUE(list.load());
         // The number is fixed first, so that the loop cannot pass on an empty or shortened map.
         ASSERT_EQ(list.getWhiteMap().size(), 7u) << "the run modes 0 to 6";
         for (const auto& [from, entry] : list.getWhiteMap()) {
           EXPECT_LT(from, 7u);
           // The round brackets matter: this makes seven entries of the value 1, whereas curly
           // brackets would make the two entries 7 and 1. Every run mode may change to each of the
           // seven.
           EXPECT_EQ(entry->ToModes, std::vector<std::uint16_t>(7, 1)) << "from " << from;
         }
       }},
      {"MAC_CMachineObserver", 1, 1, "MAC/MAC_CMachineObserver%u.xml", false,
       [](const SObjectRow&) {
         MAC::CMachineObserverConfiguration configuration;
         // Set to the opposite of the expected value before the load, so that only a load that
         // fills the member can make the check pass. The rotary hook's row does the same with its
         // switch.
         configuration.StoreCountersAtPowerdown = false;
         ASSERT_TRUE(persistence().loadObject(configuration));
         EXPECT_TRUE(configuration.StoreCountersAtPowerdown);
       }},
      {"MAC_CMaintenanceWatchDog", 1, 1, "MAC/MAC_CMaintenanceWatchDog%u.xml", true,
       [](const SObjectRow&) {
         MAC::CMaintenanceWatchDog dog;
         // All six members start at 7, which none of the expected values is. A member that the
         // load leaves alone is therefore noticed, even where the factory value is 0.
         dog.LubricationStitchInterval = dog.LubricationWarningLimit = dog.ServiceStitchInterval =
             dog.ServiceWarningLimit = dog.LubricationWarningCount = dog.ServiceWarningCount = 7;
         ASSERT_TRUE(dog.load());
         // The lubrication limit is what the machine write below changes
         // (the factory's is read in the watchdog's own tests).
         EXPECT_EQ(dog.LubricationStitchInterval, 180000u);
         EXPECT_EQ(dog.LubricationWarningCount, 0u);
         EXPECT_EQ(dog.ServiceStitchInterval, 2000000u);
         EXPECT_EQ(dog.ServiceWarningCount, 0u);
         EXPECT_EQ(dog.ServiceWarningLimit, 3u);
       },
       {[] {
          MAC::CMaintenanceWatchDog dog;
          ASSERT_TRUE(dog.load());
          // The watchdog stores plain values without a factory value beside them, so the new limit
          // replaces the old one for good.
          dog.LubricationWarningLimit = 5;
          store(dog);
        },
        [] {
          MAC::CMaintenanceWatchDog dog;
          ASSERT_TRUE(dog.load());
          EXPECT_EQ(dog.LubricationWarningLimit, 5u) << "the stored limit is kept";
        }}},
      // The machine controller's history set: the storage medium's first-seen
      // free space at 0, "not seen yet", published at the start, so that the
      // internal devices' first space query raises it through its owner,
      // which saves it for the next start.
      {"MACHistory", 1, 1, "MAC/MACHistory%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, PARI::VYX_FLASH_INITIAL_FREE_SPACE), 0);
         // Whether a message exists matters more than its number here, as the first space query of
         // the internal devices may already have raised the value during the start.
         EXPECT_FALSE(PARI::getLastParameterChanged(PARI::VYX_FLASH_INITIAL_FREE_SPACE).isNull())
             << "it is published";
       },
       savedUserValue("MACHistory", PARI::VYX_FLASH_INITIAL_FREE_SPACE, 123456)},
      // The machine controller's set: the welcome text, empty, which the
      // start sends with the welcome message and the user interface sets;
      // and the GUI style 101, theme 1 with its first texture and wallpaper.
      {"MAC", 1, 1, "MAC/MAC%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         const PARI::TParameterPtr welcome = set.getParameterById(PARI::VYX_WELCOME_TEXT);
         ASSERT_FALSE(welcome.isNull()) << "the set answers the welcome text";
         const PARI::CVariant* text = welcome->getValue(PARI::DEFAULT, false);
         ASSERT_NE(text, nullptr);
         // The type is checked with ASSERT before the text is read, as the next line makes sense
         // only for a text. The empty text is a real value and differs from a member without one.
         ASSERT_TRUE(text->isString());
         EXPECT_EQ(text->getString(), "");
         EXPECT_FALSE(PARI::getLastParameterChanged(PARI::VYX_WELCOME_TEXT).isNull()) << "it is published";
         const PARI::TParameterPtr style = set.getParameterById(PARI::VYX_GUI_STYLE);
         ASSERT_FALSE(style.isNull()) << "the set answers the GUI style";
         const PARI::CVariant* shipped = style->getValue(PARI::DEFAULT, false);
         ASSERT_NE(shipped, nullptr);
         ASSERT_TRUE(shipped->isNumeric());
         EXPECT_EQ(shipped->getLong(), 101);
         const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(PARI::VYX_GUI_STYLE);
         ASSERT_FALSE(published.isNull()) << "it is published";
         const PARI::CVariant* value = published->getValue(PARI::TEMP, true);
         ASSERT_NE(value, nullptr);
         // The number is read from the published message in addition to the stored set, because
         // the user interface goes by the message.
         EXPECT_EQ(value->getLong(), 101);
         // The sewing light, on, and the technician's ten notes, empty: the
         // service pages "2g Light" and "1b) TechInfo" show their controls
         // only over published values.
         const PARI::TParameterConstPtr light = PARI::getLastParameterChanged(PARI::VYX_SEWING_LIGHT_IS_ON);
         ASSERT_FALSE(light.isNull()) << "the sewing light is published";
         const PARI::CVariant* on = light->getValue(PARI::TEMP, true);
         ASSERT_NE(on, nullptr);
         EXPECT_TRUE(on->isBool());
         EXPECT_TRUE(on->getBool());
         // The display brightness: the setup's display page shows its slider
         // row only over a published value; its default and range are those
         // the screen answers a change with.
         EXPECT_EQ(valueOf(set, PARI::VYX_DISPLAY_BRIGHTNESS), UICMirel1::CUISubAppTest::kBrightness.byDefault);
         const PARI::TParameterConstPtr brightness = PARI::getLastParameterChanged(PARI::VYX_DISPLAY_BRIGHTNESS);
         ASSERT_FALSE(brightness.isNull()) << "the brightness is published";
         ASSERT_NE(brightness->getMin(), nullptr);
         ASSERT_NE(brightness->getMax(), nullptr);
         EXPECT_EQ(brightness->getMin()->getLong(), UICMirel1::CUISubAppTest::kBrightness.minimum);
         EXPECT_EQ(brightness->getMax()->getLong(), UICMirel1::CUISubAppTest::kBrightness.maximum);
         // The bobbin winder's speed, which the setup's bobbin winder page
         // shows and knob 1 turns only over a published value.
         EXPECT_EQ(valueOf(set, PARI::VYX_BOBBIN_WINDER_SPEED), 800);
         EXPECT_FALSE(PARI::getLastParameterChanged(PARI::VYX_BOBBIN_WINDER_SPEED).isNull())
             << "the bobbin winder's speed is published";
         // The loop counts through the parameter numbers, which requires the ten notes to have
         // consecutive ids, from the first to the last inclusive.
         for (std::int32_t id = PARI::SRC_TECHNICAL_INFO1; id <= PARI::SRC_TECHNICAL_INFO10; ++id) {
           const PARI::TParameterConstPtr note = PARI::getLastParameterChanged(id);
           ASSERT_FALSE(note.isNull()) << "technical information " << id << " is published";
           const PARI::CVariant* text = note->getValue(PARI::TEMP, true);
           ASSERT_NE(text, nullptr) << id;
           ASSERT_TRUE(text->isString()) << id;
           EXPECT_EQ(text->getString(), "") << id;
         }
       },
       savedUserValue("MAC", PARI::VYX_WELCOME_TEXT, std::string("Hello"))},
      {"MAC_RotaryHookConfiguration", 1, 1, "MAC/MAC_RotaryHookConfiguration%u.xml", false,
       [](const SObjectRow&) {
         MAC::CRotaryHookConfiguration configuration;
         configuration.RotaryHookSelect = true;
         ASSERT_TRUE(persistence().loadObject(configuration));
         EXPECT_FALSE(configuration.RotaryHookSelect);
       }},
      {"VFM::CKeyCodeMap", 1, 1, "VFM/VFM_CKeyCodeMap%u.xml", false,
       [](const SObjectRow&) {
         VFM::CKeyCodeMap map;
         map.load();
         // Function, key (0: none), fired on the press.
         struct SKeyed {
           std::uint16_t function;
           std::uint16_t key;
           bool onPressed;
         };
         // Two functions can share a key and differ in when they fire: 2 and 3 both belong to key
         // 6 and 32 and 33 both to key 5, the first of each pair on the press and the second not.
         // Key 800 for function 19 is the key that the embroidery screen's key test presses. Each
         // row is looked up by its function, so the order of the table is free.
         constexpr SKeyed kFunctions[] = {{1, 0, true},   {2, 6, true},   {3, 6, false},  {12, 4, true},
                                          {16, 3, true},  {28, 0, true},  {29, 0, true},  {30, 0, true},
                                          {31, 0, true},  {32, 5, true},  {33, 5, false}, {39, 508, true},
                                          {42, 7, true},
                                          {47, 0, true},  {48, 0, true},  {49, 0, true},
                                          {38, 520, true}, {50, 509, true}, {19, 800, true}};
         // The loop below looks at the functions listed here, so the number has to match first;
         // otherwise an additional entry in the factory file would go unnoticed.
         ASSERT_EQ(map.getEntries().size(), std::size(kFunctions));
         for (const SKeyed& f : kFunctions) {
           const VFM::CKeyCodeMapEntry* entry = map.findEntry(f.function);
           ASSERT_NE(entry, nullptr) << f.function;
           EXPECT_EQ(entry->getPriority(), 0) << f.function;
           // A 0 in the table stands for an entry that exists but has an empty key list, not for a
           // key with the number 0.
           EXPECT_EQ(entry->getKeyCodes(), f.key == 0 ? std::vector<std::uint16_t>{}
                                                      : std::vector<std::uint16_t>{f.key})
               << f.function;
           // For an entry without a key the moment of firing has no meaning, so the flag in the
           // table is not compared.
           if (f.key != 0) {
             EXPECT_EQ(entry->isActivationOnPressed(), f.onPressed) << f.function;
           }
         }
       }},
      {"ASL_CAslConfigurations", 1, 1, "ASL/ASL_CAslConfigurations%u.xml", false,
       [](const SObjectRow&) {
         ASL::CGetSensorDataConfiguration regulation;
         ASL::CSewWithKlvConfiguration sewing;
         ASL::CTestKlvSensorConfiguration test;
         ASL::CGetResolutionX x(nullptr, nullptr);
         ASL::CAslConfigurations configuration;
         // All four parts are connected before the load, which distributes the stored values among
         // them. They are declared before the configuration and so are destroyed after it, which
         // keeps its pointers valid for as long as it exists.
         configuration.setSensorData(&regulation);
         configuration.setSewWithKlv(&sewing);
         configuration.setTestKlvSensor(&test);
         configuration.setResolutionXCommand(&x);
         ASSERT_TRUE(configuration.load()) << "loaded and accepted";
         EXPECT_EQ(configuration.getStitchLengthMin(), 1000u);
         EXPECT_EQ(configuration.getStitchLengthMax(), 4000u);
         EXPECT_EQ(x.getRequiredEqualReadings(), 3u);
         EXPECT_FLOAT_EQ(regulation.TelegrammValid, 1.0F) << "the emulated sensor's frame period";
         // This is the third place with 1300, next to the drive's maximum speed and the speed
         // limit of "UMS". The three factory files have to be changed together.
         EXPECT_EQ(regulation.cKLV_MAX_SPEED_MAIN_DRIVE, 1300u) << "the drive's stored maximum";
         EXPECT_EQ(sewing.KLV_SWITCH_OFF_TIME, 8000u);
         EXPECT_EQ(test.getXYDataTime(), 100u);
       }},
      {"KlvUpdateTable", 1, 1, "ASL/KlvUpdateTable%u.xml", false,
       [](const SObjectRow& row) {
         ASL::CKlvVersions versions;
         ASL::CUpdateTable table(&versions);
         ASSERT_TRUE(persistence().loadObject(table, row.className));
         ASSERT_EQ(table.Versions.size(), 3u);
         // The emulated foot reports application 0033, bootloader 0027 and
         // hardware 0030 (its record publishes, which needs the channels:
         // the decision is taken here on the numbers); no release updates it.
         for (const ASL::CKlvVersionElement* entry : table.Versions) {
           // The version is stored as text and compared as a number. An entry with 0033 itself
           // does not count as newer, because the foot already has it.
           const bool newer = ASL::CUpdateTable::tableVersionNumber(entry->KLVApplicationrevision) > 33;
           const bool fits = ASL::CUpdateTable::tableVersionNumber(entry->KLVBootloaderrevision) == 27 &&
                             ASL::CUpdateTable::tableVersionNumber(entry->KLVHardwarerevision) == 30;
           // An update would need both: a newer application, and a bootloader and hardware that
           // fit. Together the two checks demand that exactly one of these holds. Application 34
           // for hardware 29 passes as newer but unfitting, and application 33 for bootloader 27
           // and hardware 30 passes as fitting but not newer. An entry that misses on both counts
           // fails the second check.
           EXPECT_FALSE(newer && fits) << entry->KLVApplicationrevision;
           EXPECT_TRUE(newer || fits) << "each entry misses the foot one way";
         }
       }},
      {"CCV_ConditionSets", 1, 1, "CCV/CCV_ConditionSets%u.xml", false,
       [](const SObjectRow& row) {
         CCV::CConditionSetDescriptorList sets;
         ASSERT_TRUE(persistence().loadObject(sets, row.className));
         // Checks that the names in the stored sets are known condition items, which a successful
         // load alone would not show.
         EXPECT_TRUE(sets.validateConditionNames());
         for (const char* name : {"UMS", "USC_Default", "USC_Kickback", "EBY_InitialCheckPigmotoolMode",
                                  "LMS_ButtonHoleCalibration", "SWC_SewingMode", "SWC_KLVMode",
                                  "SWC_ServiceBalanceAdjustmentMode", "SWC_PunchingMode"}) {
           EXPECT_NE(sets.findConditionSet(name), nullptr) << name;
         }
         ASSERT_NE(sets.findConditionSet("UMS"), nullptr);
         EXPECT_EQ(sets.findConditionSet("UMS")->getConditionItems(), std::vector<std::int32_t>{37});
         // The relocation of the multi-position hoop: its position item, with
         // the presser foot raised when the design leaves the hoop.
         for (const char* position : {"Lower", "Middle", "Upper"}) {
           const std::string item = std::string("RepositionToVastrim") + position;
           // The names are put together from the position: "Lower" leads to the item
           // "RepositionToVastrimLower" and to the set "EMC_RepositionToVastrimLower", with
           // "FootRaised" added for the second set. The same item name then gives the expected id,
           // so no number is repeated here.
           auto* const set = sets.findConditionSet("EMC_" + item);
           auto* const raised = sets.findConditionSet("EMC_" + item + "FootRaised");
           ASSERT_NE(set, nullptr) << item;
           ASSERT_NE(raised, nullptr) << item;
           EXPECT_EQ(set->getConditionItems(), std::vector<std::int32_t>{CCVI::getConditionItemId(item)});
           // The order is part of the comparison: the raised foot comes first and the position of
           // the hoop second.
           EXPECT_EQ(raised->getConditionItems(), (std::vector<std::int32_t>{CCVI::getConditionItemId("PresserFootRaised"),
                                                                            CCVI::getConditionItemId(item)}));
         }
       }},
      {"CSpeedStitchLength", 1, 1, "EMM/CSpeedStitchLength%u.xml", false,
       [](const SObjectRow& row) {
         EMMCmd::CSpeedStitchLength table;
         table.setObjectId(1);
         ASSERT_TRUE(persistence().loadObject(table, row.className));
         ASSERT_EQ(table.getEntries().size(), 71u);
         // 1000 rpm up to 3 mm, falling to 400 rpm from 8 mm on.
         EXPECT_EQ(table.getSpeedForOffsetX(0), 1000);
         EXPECT_EQ(table.getSpeedForOffsetY(30), 1000);
         // The offsets are in tenths of a millimetre: 50 is a stitch of 5 mm, between the two ends
         // of the fall. The values 0 and 30 lie on the flat beginning.
         EXPECT_EQ(table.getSpeedForOffsetX(50), 800);
         EXPECT_EQ(table.getSpeedForOffsetY(90), 400);
         // An offset of 100 mm lies far beyond the 8 mm where the fall ends, and the table has to
         // answer with its lowest speed instead of finding nothing. Both axes are asked in turn
         // because each has its own function.
         EXPECT_EQ(table.getSpeedForOffsetX(1000), 400);
       }},
      // The embroidery side's own settings: the speed limit at the readers'
      // own 1000 and the cutting between colours on, which the setup's
      // embroidery page shows over their published values.
      {"EBY", 1, 1, "EBY/EBY%u.xml", true,
       [](const SObjectRow& row) {
         PARI::CParamSetPacker set(row.className);
         ASSERT_TRUE(persistence().loadObject(set, row.className));
         EXPECT_EQ(valueOf(set, PARI::EBY_SPEED_LIMIT), 1000);
         EXPECT_EQ(valueOf(set, PARI::EBY_AUTO_THREAD_CUTTER_IS_ON), 1);
         // The stitch-out page's switches start off.
         EXPECT_EQ(valueOf(set, PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED), 0);
         EXPECT_EQ(valueOf(set, PARI::EBY_CUT_ON_TRIM_FUNCTION), 0);
         // The list also names settings whose values are not compared above. For those it is
         // enough that a message exists.
         for (const std::int32_t id : {PARI::EBY_SPEED_LIMIT, PARI::EBY_THREAD_TENSION_OFFSET,
                                       PARI::EBY_AUTO_THREAD_CUTTER_IS_ON, PARI::EBY_STOP_FOR_MANUAL_CUT,
                                       PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED, PARI::EBY_CUT_ON_TRIM_FUNCTION}) {
           EXPECT_FALSE(PARI::getLastParameterChanged(id).isNull()) << PARI::CParamInfo::getName(id) << " is published";
         }
       },
       savedUserValue("EBY", PARI::EBY_SPEED_LIMIT, 800)},
      {"EBY_LAYER_SET_STANDARD", 1, 1, "EBY/EBY_LAYER_SET_STANDARD%u.xml", true, layerSet(1000),
       savedUserValue("EBY_LAYER_SET_STANDARD", PARI::EBY_MAX_SPEED, 250, false)},
      {"EBY_LAYER_SET_SLICRA", 1, 1, "EBY/EBY_LAYER_SET_SLICRA%u.xml", true, layerSet(400),
       savedUserValue("EBY_LAYER_SET_SLICRA", PARI::EBY_MAX_SPEED, 250, false)},
      {"EBY_LAYER_SET_PIGMO", 1, 1, "EBY/EBY_LAYER_SET_PIGMO%u.xml", true, layerSet(600),
       savedUserValue("EBY_LAYER_SET_PIGMO", PARI::EBY_MAX_SPEED, 250, false)},
      {"EBY_LAYER_SET_CRYSTAL", 1, 1, "EBY/EBY_LAYER_SET_CRYSTAL%u.xml", true, layerSet(300),
       savedUserValue("EBY_LAYER_SET_CRYSTAL", PARI::EBY_MAX_SPEED, 250, false)},
      {"EBY_LAYER_SET_LOOPING", 1, 1, "EBY/EBY_LAYER_SET_LOOPING%u.xml", true, layerSet(500),
       savedUserValue("EBY_LAYER_SET_LOOPING", PARI::EBY_MAX_SPEED, 250, false)},
      {"EBY_LAYER_SET_DOTTRA", 1, 1, "EBY/EBY_LAYER_SET_DOTTRA%u.xml", true, layerSet(600),
       savedUserValue("EBY_LAYER_SET_DOTTRA", PARI::EBY_MAX_SPEED, 250, false)},
      // Ours: the sewing feet and the threadless tools' feet change the hoop
      // types to their families; the looping foot, which sews with thread,
      // keeps the base types.
      {"EBY_EmbroideryFootGroups", 1, 1, "EBY/EBY_EmbroideryFootGroups%u.xml", false,
       [](const SObjectRow&) {
         EMMCmd::CEmbroideryFootGroups groups;
         ASSERT_TRUE(persistence().loadObject(groups));
         EXPECT_EQ(groups.FirstGroup, (std::vector<std::string>{"5MM", "9MM"}));
         EXPECT_EQ(groups.SecondGroup, (std::vector<std::string>{"PN", "CT", "CR", "PT"}));
         // Every name is a foot the machine knows.
         for (const auto* group : {&groups.FirstGroup, &groups.SecondGroup}) {
           for (const std::string& foot : *group) {
             // Ties the groups to the catalog: "PN" must have a class "VYX_PFT_PN". A misspelt
             // foot in the factory file would otherwise simply never match.
             EXPECT_TRUE(persistence().isClassInCatalog(("VYX_PFT_" + foot).c_str())) << foot;
           }
         }
       }},
      {"EbyModuleEepromParams", 1, 1, "EMM/EbyModuleEepromParams%u.xml", false,
       [](const SObjectRow& row) {
         // The list's stored form, read without the list's module traffic.
         class CStoredList final : public SERI::IComplexType, public SERI::IComplexTypeFactory {
          public:
           // The map holds plain pointers to the entries that create() made during the load, and
           // the list owns them. They are released here, also when a check leaves the function
           // early.
           ~CStoredList() override {
             for (auto& entry : entries) delete entry.second;
           }
           const char* getClassName() const override { return "EbyModuleEepromParams"; }
           void describe(SERI::ISerContext& context) override {
             // The list passes itself as the factory, so the map can have an entry made for each
             // stored element it meets.
             SERI::CComplexMap<std::string, EMMCmd::CEepromParameter> map("EepromParameters", &entries, this);
             context.addCollection(map);
           }
           std::uint16_t getObjectId() const override { return 1; }
           void setObjectId(std::uint16_t /*id*/) override {}
           SERI::IComplexType* create(const std::string& className) override {
             // A null answer for any other class name means that only this kind of entry can be
             // made.
             return className == EMMCmd::CEepromParameter::kClassName ? new EMMCmd::CEepromParameter() : nullptr;
           }
           const std::map<std::string, EMMCmd::CEepromParameter*>& getParameters() const { return entries; }
           std::map<std::string, EMMCmd::CEepromParameter*> entries;
         } list;
         ASSERT_TRUE(persistence().loadObject(list, row.className));
         // The module's EEPROM codes and value lengths.
         const std::vector<std::tuple<const char*, std::int32_t, std::uint32_t>> entries = {
             {"EBY_MODULE_SERIAL_NUMBER", '1', 10u},     {"EBY_MODULE_PRODUCTION_DATE", '2', 10u},
             {"EBY_MODULE_BIOS_VERSION", '6', 5u},       {"EBY_MODULE_APPLICATIONVERSION", '7', 5u},
             {"EBY_MODULE_TIME_POWER_ON", '8', 4u},      {"EBY_MODULE_TIME_WORKING", '9', 4u},
             {"EBY_MODULE_CORRECTION_OFFSET_X", 'A', 1u}, {"EBY_MODULE_CORRECTION_OFFSET_Y", 'C', 1u}};
         ASSERT_EQ(list.getParameters().size(), entries.size());
         for (const auto& [name, id, length] : entries) {
           // The presence is checked with ASSERT first, because at() in the next lines would throw
           // for a missing name. Together with the number above, this rules out additional entries
           // as well as missing ones.
           ASSERT_EQ(list.getParameters().count(name), 1u) << name;
           // The codes in the table are characters, which are compared by their character number:
           // '1' stands for 49, not for 1.
           EXPECT_EQ(list.getParameters().at(name)->getId(), id) << name;
           EXPECT_EQ(list.getParameters().at(name)->getDataLength(), length) << name;
         }
       }},
      {"EMM_DriveSpeedConfig", 1, 1, "EMM/EMM_DriveSpeedConfig%u.xml", false,
       [](const SObjectRow& row) {
         // The drive's kinematic limits as the module's design feed reads them.
         class CConfig final : public SERI::IComplexType {
          public:
           const char* getClassName() const override { return "EMM_DriveSpeedConfig"; }
           void describe(SERI::ISerContext& context) override {
             // The limits are stored one level down, inside the nested object. The small class
             // around it exists only to give that object an owner with the stored name.
             SERI::CComplexAttribute attribute("DriveSpeedUtility", &utility);
             context.addComplex(attribute);
           }
           std::uint16_t getObjectId() const override { return 1; }
           void setObjectId(std::uint16_t /*id*/) override {}
           EMMCmd::CDriveSpeedUtility utility;
         } config;
         ASSERT_TRUE(persistence().loadObject(config, row.className));
         EXPECT_EQ(config.utility.getMaxAcceleration(), 30000);
         EXPECT_EQ(config.utility.getMaxAccelerationPerRotation(), 150);
         EXPECT_EQ(config.utility.getMaxDecceleration(), 30000);
         EXPECT_EQ(config.utility.getMaxDeccelerationPerRotation(), 150);
       }},
      {"INTERN_SEW_STITCHES", 1, 16, "SEW_DATA/INTERN_SEW_STITCHES%u.xml", true,
       [](const SObjectRow&) { listsEveryDevice(kSewDevices); }, madeEntry("MyCombination")},
      {"INTERN_EBY_DESIGNS", 1, 7, "EBY_DATA/INTERN_EBY_DESIGNS%u.xml", true,
       [](const SObjectRow&) { listsEveryDevice(kDesignDevices); }, madeEntry("MyDesign")},
  });
  return rows;
}

// After the install, every known hoop type has its geometry: each single and
// position hoop with edges, the multi-position hoops without their own. The
// hoop cache lives as long as the process, so what an earlier run in the
// process loaded is forgotten first: every hoop is this run's.
TEST_F(FactoryObjects, TheRunningEmulatorGivesEveryHoopTypeItsGeometry) {
  HGD::internal::CHoopCache::process().forgetEntries();
  startToSewing();
  std::vector<std::int32_t> types;
  // The range from 0 to 299 covers the three families, which begin at 0, 100 and 200. The valid
  // types are asked for instead of listed, so a new type reaches the loop below without a change
  // here; the count of 32 then reports it.
  for (std::int32_t type = 0; type < 300; ++type) {
    if (HGD::CHoop::isValidType(type)) types.push_back(type);
  }
  ASSERT_EQ(types.size(), 32U);
  for (const std::int32_t type : types) {
    const HGD::THoopPtr hoop = HGD::getHoop(type);
    ASSERT_FALSE(hoop.isNull()) << type;
    EXPECT_EQ(hoop->getObjectId(), type);
    // Holds for 6, 106 and 206. These are the types of the "VastrimData" rows.
    const bool multiPosition = type % 100 == 6;
    EXPECT_EQ(dynamic_cast<const HGD::CVastrim*>(hoop.get()) != nullptr, multiPosition) << type;
    // The two sides must agree: a single hoop or a position has edges, a multi-position hoop has
    // none of its own and leaves the work to its positions.
    EXPECT_EQ(hoop->getEdges().empty(), multiPosition) << type;
    // A multi-position hoop answers for its positions: the lower one first.
    const HGD::CPoint centre = multiPosition
                                   ? static_cast<const HGD::CVastrim&>(*hoop).getLowerHoop()->getHoopCentre()
                                   : hoop->getHoopCentre();
    EXPECT_TRUE(hoop->contains(centre)) << type;
    // At the centre of its lower position a multi-position hoop names that position's type, which
    // follows its own: 6 answers 7, 106 answers 107. Other hoops name themselves.
    EXPECT_EQ(hoop->getHoopTypeAt(centre), multiPosition ? type + 1 : type) << type;
  }
  EXPECT_EQ(HGD::getHoop(15)->getOutline().getLines().size(), 16U) << "the oval";
  EXPECT_EQ(HGD::getHoop(10)->getSize(), HGD::CPoint(2600, 4000));
  EXPECT_FALSE(saw("Unable to load Hoop Data"));
  EXPECT_FALSE(saw("could not be selected"));
}

// The needle position X axis reads the factory's configuration in a whole
// start and publishes its mapping.
TEST_F(FactoryObjects, TheNeedleAxisPublishesTheFactoryMappingAtTheStart) {
  // The last message is kept for the whole process. Without forgetting it first, a message from an
  // earlier test could satisfy the checks even if this start published nothing.
  MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::forget();
  startToSewing();
  const auto needle = NPXI::CMsgNPXStateChanged::getLastMessage();
  ASSERT_FALSE(needle.isNull());
  EXPECT_EQ(needle->MinSteps, -25);
  EXPECT_EQ(needle->MaxSteps, 25);
  EXPECT_FLOAT_EQ(needle->MinMm, -4.5F);
  EXPECT_FLOAT_EQ(needle->MaxMm, 4.5F);
  // A log line with this prefix would come from the axis itself, so the test also fails if the
  // axis complained and still published the right numbers.
  EXPECT_FALSE(saw("NPXOM2/"));
}

// The thread tension axis calibrates on the factory network at the start;
// a tension request then moves "stThreadTension" to the model's position
// (40 steps per model value above step 0 at 2) and, once the simulated
// stepper has ended its motion, the tension reached is published.
TEST_F(FactoryObjects, ATensionRequestMovesTheTensionStepperAndPublishesTheTensionReached) {
  // Forgotten before the start for the same reason as in the needle test, so the message read
  // below is from this run's calibration.
  MSGI::TLastMessage<TTAI::CMsgTTAStepperStateChanged>::forget();
  startToSewing();
  const auto calibrated = TTAI::CMsgTTAStepperStateChanged::getLastMessage();
  ASSERT_FALSE(calibrated.isNull());
  EXPECT_EQ(calibrated->MinSteps, -96);
  EXPECT_EQ(calibrated->MaxSteps, 300);
  // The position is optional in the message and is still missing while the calibration is under
  // way. A value here means that the axis is ready to accept a request.
  ASSERT_TRUE(calibrated->PositionSteps.has_value()) << "the calibration run has ended";
  // The request needs a thread that belongs to the running system, so a work owner is made for it.
  // It is registered before its thread is used and unregistered when the work is done.
  vyxtest::CWorkOwner owner("TTATEST", 12);
  THM::CThreadMgr::instance().registerThreadOwner(&owner);
  {
    // The runner lives in a block of its own so that it is gone before the owner behind its thread
    // is unregistered.
    vyxtest::CRunner runner(owner.getThread());
    runner.run([] {
      PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requests;
      (void)requests.send(
          PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_THREAD_TENSION, new PARI::CVariant(0.5F))));
    });
    // The request and the motion of the simulated stepper both run on the virtual clock. Without
    // this advance the stepper would not move, and the last message would still be the one from
    // the calibration.
    oxf::VirtualClock::advance(2000);
  }
  THM::CThreadMgr::instance().unregisterThreadOwner(&owner);
  const auto moved = TTAI::CMsgTTAStepperStateChanged::getLastMessage();
  ASSERT_FALSE(moved.isNull());
  // With 40 steps per model value and step 0 at 2, position 120 is the model value 5: (5 - 2) x 40
  // = 120. It lies inside the range of -96 to 300, so no limit interferes.
  EXPECT_EQ(moved->PositionSteps, std::optional<std::int32_t>(120));
  const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(PARI::VYX_THREAD_TENSION);
  ASSERT_FALSE(published.isNull());
  // The published tension is the one reached and not an echo of the request. That it equals 0.5
  // shows that the way from steps back to tension agrees with the way there.
  EXPECT_FLOAT_EQ(published->getValue(PARI::TEMP, true)->getFloat(), 0.5F);
  EXPECT_FALSE(saw("TTANG1/"));
}

// The presser-foot pressure on the factory network: the window's item
// "PresserfootPressureSensor" (0 to 1) is read as "aiPfpAdjustment" x 255,
// cut to a whole number, and comes back as the published level through the
// factory bounds 100 and 200; the range's end 255 is level 0.
TEST_F(FactoryObjects, ThePresserFootPressureItemComesBackAsThePublishedLevel) {
  startToSewing();
  const auto level = [] {
    const PARI::TParameterConstPtr published = PARI::getLastParameterChanged(PARI::VYX_PRESSER_FOOT_PRESSURE);
    // The -1 marks a pressure that was never published, which has to differ from the valid level
    // 0.
    return published.isNull() ? -1 : published->getValue(PARI::TEMP, true)->getLong();
  };
  EXPECT_EQ(level(), 0) << "the first reading (the item at 0) is published at the start";
  struct SCase {
    double item;
    std::int32_t level;
  };
  // The item is multiplied by 255 and cut: 0.5 gives 127.5, so 127, between the bounds 100 and
  // 200. 0.25 gives 63, below the lower bound, so level 0. 0.8125 gives 207, above the upper
  // bound, so the highest level expected here, 60. 1.0 gives 255, which lies above the bound too
  // and is nevertheless level 0, the special case of the range's end.
  constexpr std::array kCases{SCase{0.5, 16},  SCase{0.4375, 7}, SCase{0.75, 53},
                              SCase{0.8125, 60}, SCase{0.25, 0},   SCase{1.0, 0}};
  vyxtest::CWorkOwner owner("PFPTEST", 12);
  THM::CThreadMgr::instance().registerThreadOwner(&owner);
  {
    vyxtest::CRunner runner(owner.getThread());
    // The cases run in one start, one after another, and each is a change from the value before.
    // The trace names the item value, as the level alone would not show which case failed.
    for (const SCase& c : kCases) {
      SCOPED_TRACE(c.item);
      runner.run([&c] {
        PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender items;
        (void)items.send("PresserfootPressureSensor", c.item);
      });
      // Lets the poller read the changed input and the level be published. The stored polling rate
      // is 100, and the time granted covers several readings.
      oxf::VirtualClock::advance(300);
      EXPECT_EQ(level(), c.level);
    }
  }
  // The block above has ended, so the runner has already let go of the thread when its owner is
  // unregistered.
  THM::CThreadMgr::instance().unregisterThreadOwner(&owner);
  EXPECT_FALSE(saw("PFPOM2/"));
}

TEST_F(FactoryObjects, EveryObjectWithABuiltLoaderIsStoredAndLoadsWithTheValuesTheMachineNeeds) {
  startToSewing();
  // The log is searched before the rows are checked, so the verdict concerns the loads that the
  // start itself made. The checks below load the objects again and report their own failures.
  EXPECT_FALSE(saw("could not be read"));
  EXPECT_FALSE(saw("Failed to load"));
  EXPECT_FALSE(saw("could not be selected"));
  for (const SObjectRow& row : objectRows()) {
    SCOPED_TRACE(row.className);
    EXPECT_TRUE(persistence().isClassInCatalog(row.className));
    for (std::uint16_t id = row.firstId; id <= row.lastId; ++id) {
      // Looks in the factory folder, while the check further below looks in the data root. The
      // file has to exist in the first and must have gone from the second.
      EXPECT_TRUE(std::ifstream(vyxtest::factoryDir() + "/" + importName(row, id)).good())
          << "the factory brings " << importName(row, id);
    }
    // Runs before the search for leftover import files, because an object that the start did not
    // load is taken in by this load.
    row.check(row);
    // Taken in: what the next start reads is in the archive.
    for (std::uint16_t id = row.firstId; id <= row.lastId; ++id) {
      EXPECT_FALSE(root_->exists(importName(row, id)))
          << importName(row, id) << " was not taken in";
    }
  }
}

// What the machine wrote into its objects is what the next start finds: the
// run command's install step brings no factory copy back over it, and the
// start takes no import in again.
TEST_F(FactoryObjects, WhatTheMachineWroteSurvivesAStoreARestartAndASecondLoad) {
  startToSewing();
  for (const SObjectRow& row : objectRows()) {
    if (!row.machineWrites) continue;
    SCOPED_TRACE(row.className);
    // Turns a row that claims a machine write without describing one into a clear failure; calling
    // an empty std::function would throw.
    ASSERT_TRUE(row.machineWrite.write && row.machineWrite.found)
        << "a row the machine writes says what it writes";
    // The first load takes the imports in; the write changes what it stored.
    row.check(row);
    // All rows are written in the same first run, and one restart then serves them all. Each write
    // waits for its own store, so nothing is pending when the loop ends.
    row.machineWrite.write();
  }
  restartOnTheSameDataRoot();
  // The second start must again reach Sewing, which shows that the objects the machine wrote can
  // be read by their owners as well as by this test.
  startToSewing();
  EXPECT_FALSE(saw("Failed to load"));
  for (const SObjectRow& row : objectRows()) {
    if (!row.machineWrites) continue;
    SCOPED_TRACE(row.className);
    for (std::uint16_t id = row.firstId; id <= row.lastId; ++id) {
      // The restart includes the install step. An import file in the data root at this point would
      // mean that the step had brought the factory's copy again, and the next load would replace
      // what the machine stored.
      EXPECT_FALSE(root_->exists(importName(row, id))) << importName(row, id) << " came back";
    }
    // The written value is checked first and the factory values after it. The row's check is the
    // same function as before the write, so the change must not have disturbed anything else in
    // the object.
    row.machineWrite.found();
    row.check(row);
  }
}

// A data root that the first factory sets wrote: its stored catalog holds
// their four classes, the script activations' list of free ids as the
// machine left it after handing out ids (1 to 3, then 2 deleted), and its
// record names the catalog import only.
class FactoryObjectsOnAnOldDataRoot : public FactoryObjects {
 protected:
  static constexpr std::size_t kFirstClasses = 4;

  // Rebuilds an older data root in four steps: it cuts today's catalog import down to the first
  // classes, lets a lone persistence manager store that catalog, shortens the install record to
  // match, and then runs today's install step. The order is fixed, since each step works on the
  // files that the one before it left.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    const std::string import = root.read(kCatalogImport);
    // The first entries of today's import are those of the first sets, kept
    // as they were.
    std::size_t end = 0;
    for (std::size_t n = 0; n < kFirstClasses; ++n) {
      end = import.find("</Element>", end);
      ASSERT_NE(end, std::string::npos);
      // The position is moved behind the closing tag that was found; without this, the next search
      // would find the same tag again. After four turns it stands behind the fourth element.
      end += std::string("</Element>").size();
    }
    const std::size_t tail = import.rfind("</CLASS_CATALOG>");
    // The last two closing tags are needed, so the search goes backwards twice, the second time
    // from just before the last one. Everything from the earlier of the two belongs to the end of
    // the file and is kept, which leaves the shortened import well formed.
    const std::size_t tailEnd = import.rfind("</CLASS_CATALOG>", tail - 1);
    ASSERT_NE(tailEnd, std::string::npos);
    std::string old = import.substr(0, end) + "\n" + import.substr(tailEnd);
    // This text has to match the import exactly, line breaks included. If the import is laid out
    // differently, the search below fails and prints the shortened file.
    const std::string activator =
        "<Name>PFE_ScriptActivator</Name>\n<ArchiveName>Emulator.oba</ArchiveName>\n"
        "<ImportFileName>PFE\\ScriptActivator</ImportFileName>\n<ImportFileExt>.xml"
        "</ImportFileExt>\n<nextObjIds>\n<e>1 </e>\n</nextObjIds>";
    const std::size_t at = old.find(activator);
    ASSERT_NE(at, std::string::npos) << old;
    std::string handedOut = activator;
    // The list of free ids changes from "1" to "2, 4": 1 to 3 were handed out, 2 came back, and 4
    // is the next unused one. The 9 is the length of the replaced text "<e>1 </e>".
    handedOut.replace(handedOut.find("<e>1 </e>"), 9, "<e>2 </e>\n<e>4 </e>");
    old.replace(at, activator.size(), handedOut);
    root.write(kCatalogImport, old);
    // The first start of those sets stored their catalog.
    {
      // The persistence manager runs alone here, without the rest of the machine: it takes in the
      // shortened import and writes the catalog. It has to be registered as a thread owner before
      // it starts.
      PLA::CPersistenceMGR first;
      THM::CThreadMgr::instance().registerThreadOwner(&first);
      first.doCreateSubSystem();
      first.doTerminate();
      // Lets the remaining work of the shutdown run to its end before the owner is unregistered.
      // The block then destroys the manager, so the files checked below are final.
      oxf::VirtualClock::drain();
      THM::CThreadMgr::instance().unregisterThreadOwner(&first);
    }
    ASSERT_TRUE(root.exists("ClassCatalog.oba"));
    ASSERT_FALSE(root.exists(kCatalogImport)) << "the first start took its import in";
    // Their install step recorded the catalog import only.
    const std::string record = root.read(".factory-installed");
    // The record has one line per file, beginning with the name and a space. The space keeps a
    // longer name that begins in the same way from matching.
    const std::size_t line = record.find(std::string(kCatalogImport) + " ");
    ASSERT_NE(line, std::string::npos) << record;
    // Keeps this one line with its line break, hence the + 1, and drops all others. For the
    // install step, the remaining factory files then count as not yet installed.
    root.write(".factory-installed", record.substr(line, record.find('\n', line) - line + 1));
    // Today's run command: its install step, then the start.
    installFactoryData();
    // The common preparation comes last, so it works on the data root as today's install step has
    // left it.
    FactoryObjects::adjustDataRoot(root);
  }
};

TEST_F(FactoryObjectsOnAnOldDataRoot, TheRunAddsTheNewClassesAndKeepsTheOldOnesWithTheirFreeIds) {
  startToSewing();
  const std::vector<std::string> classes = factoryClasses();
  // If the import held no more than the first four classes, there would be nothing new to add and
  // the loop would show nothing about the merge.
  ASSERT_GT(classes.size(), kFirstClasses);
  for (const std::string& name : classes) {
    EXPECT_TRUE(persistence().isClassInCatalog(name.c_str())) << name;
  }
  EXPECT_FALSE(saw("is refused"));
  EXPECT_FALSE(root_->exists(kCatalogImport)) << "the start takes the import in";
  // The ids the machine handed out stay taken: the next one is the first
  // free id it kept, not the factory's 1.
  vyxtest::CStoredSetting activation("PFE_ScriptActivator");
  PLAI::CAccessSynch stored;
  // Storing an object that has no id yet makes the persistence manager hand one out from the
  // catalog's list, which is the only way this test looks into that list.
  persistence().storeObject(&activation, &stored);
  stored.wait();
  ASSERT_TRUE(stored.isSuccessful());
  // The free ids kept were 2 and 4, so the next one is 2. A 1 would mean that the merge had put
  // the factory's list in place of the stored one, and the new object would take the id of an
  // existing one.
  EXPECT_EQ(activation.getObjectId(), 2);
}

// The files of a folder and below, by their path in it, with their bytes.
std::map<std::string, std::string> filesBelow(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // The keys are paths relative to the folder, so that two data roots in different places can be
    // compared directly.
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    if (entry.is_directory()) {
      // A directory gets a slash at the end of its name and no content. In this way an empty
      // folder also counts in the comparison and cannot be confused with an empty file of the same
      // name.
      files[name + "/"] = "";
    } else {
      // Binary mode again, since the comparison is meant to be byte by byte.
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[name] = bytes.str();
    }
  }
  return files;
}

// The paths of the files that differ or are in one of the two only.
std::vector<std::string> differences(const std::map<std::string, std::string>& found,
                                     const std::map<std::string, std::string>& expected) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : found) {
    const auto other = expected.find(name);
    // Reports a path that is only in the first folder as well as one that is in both with
    // different bytes.
    if (other == expected.end() || other->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : expected) {
    // Adds only what the first folder lacks. Files with different bytes were already listed above,
    // so no path appears twice.
    if (found.count(name) == 0) names.push_back(name);
  }
  return names;
}

// The install step runs once a process on a new data root; every new data
// root after that is a copy. The copy holds what the step itself makes, and
// a data root that holds anything still gets the step.
TEST(FactoryInstall, ANewDataRootHoldsWhatTheInstallStepMakesAndAStartedOneGetsTheStep) {
  // This data root serves merely as a temporary folder; the data roots under test are made inside
  // it.
  const vyxtest::CDataRoot folder;
  const std::string byStep = folder.file("by-step");
  // The script is run directly, without the test support's own install, so that its result can be
  // the measure for the copies. The paths are in single quotes so that spaces in them do no harm.
  const std::string install = "bash '" + vyxtest::factoryDir() + "/../scripts/install_factory.sh' '" +
                              vyxtest::factoryDir() + "' '" + byStep + "'";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;
  const std::map<std::string, std::string> made = filesBelow(byStep);
  // These two entries make sure that the script really worked. Two folders that were both empty
  // would also show no differences.
  ASSERT_EQ(made.count(".factory-installed"), 1U);
  ASSERT_EQ(made.count(".factory/"), 1U);
  // Two new data roots are made because the install works differently the first time in a process
  // and later. Whichever tests ran before, the second one here is a copy.
  for (const char* name : {"first", "second"}) {
    const std::string root = folder.file(name);
    std::filesystem::create_directory(root);
    // The install answers with an error text, and an empty one means success.
    ASSERT_EQ(vyxtest::installFactoryData(root), "") << name;
    EXPECT_EQ(differences(filesBelow(root), made), std::vector<std::string>{}) << name;
  }
  // A started data root: a file of the factory gone, one of the machine's
  // beside them. The step brings the one back and keeps the other.
  const std::string started = folder.file("second");
  std::filesystem::remove(started + "/PFE/Network1.xml");
  // The stream is a temporary, so the file is written and closed at the end of this statement,
  // before the install step looks at the folder.
  std::ofstream(started + "/PFE/kept.txt") << "stored";
  ASSERT_EQ(vyxtest::installFactoryData(started), "");
  std::map<std::string, std::string> expected = made;
  // The expected state is the script's result plus the machine's own file. The comparison
  // therefore checks three things at once: the removed network file is back with its old bytes,
  // the new file is untouched, and nothing else has changed.
  expected["PFE/kept.txt"] = "stored";
  EXPECT_EQ(differences(filesBelow(started), expected), std::vector<std::string>{});
}

}  // namespace
}  // namespace factory_objects_run_test
