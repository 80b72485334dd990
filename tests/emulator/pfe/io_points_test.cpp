// The simulated I/O points: reads of the network's value as a word, writes
// that enter the network at once, stored values, interrupt callbacks,
// self-clearing bits, cloned points and the faults of point ids.
#include "emulator/pfe/io_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "points_fixture.h"

namespace io_points_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders

// Settings path of the network's nodes. The node's name is appended, and its stored value lies in
// that key under "Value".
constexpr const char* kNodeKey = "Software\\Orvanel\\Vyx\\PFE\\Expressions\\";

// The tests put their networks together as text and build them, then work from two sides: input()
// and at() reach the nodes, point() finds the registered point as the machine software would.
class IOPoints : public PointsRuntime {
 protected:
  // A test input "In" read through an analog and a digital input point.
  void buildReaders() {
    // Both points refer to the same node, so a single set() on "In" is seen by the analog and the
    // digital reader alike.
    build(network(entry("In", testInput()) +
                  entry("A", inputPoint("AnalogInputPoint", "IO_A", reference("In"))) +
                  entry("D", inputPoint("DigitalInputPoint", "IO_D", reference("In")))));
  }
};

// The word is given as signed. The analog point returns the same 32 bits as unsigned, so its
// expectation is cast.
struct SReadCase {
  double value;
  std::int32_t word;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The value is cut toward zero first and then taken modulo 2 to the power of 32. So -1.5 gives -1,
// 4294967295 gives the word with all bits set, which is -1 when signed, and 4294967303 gives 7.
// Infinities and NaN have no such word and read as 0.
constexpr auto kReadCases = std::to_array<SReadCase>({
    {2.9, 2},
    {-0.5, 0},
    {-1.5, -1},
    {4294967295.0, -1},
    {4294967296.0 + 7.0, 7},
    {-4294967296.0 * 1024.0 - 3.0, -3},
    {kInfinity, 0},
    {-kInfinity, 0},
    {std::numeric_limits<double>::quiet_NaN(), 0},
});

TEST_F(IOPoints, InputPointsReadTheValueTruncatedTowardZeroAsAWord) {
  buildReaders();
  auto* analog = point<IOPI::IAnalogInput>("IO_A");
  auto* digital = point<IOPI::IDigitalInput>("IO_D");
  ASSERT_NE(analog, nullptr);
  ASSERT_NE(digital, nullptr);
  for (const SReadCase& c : kReadCases) {
    SCOPED_TRACE(c.value);
    input("In").set(c.value);
    // No row expects 12345, so a read that reports success without writing the word is noticed.
    std::uint32_t analogWord = 12345;
    std::int32_t digitalWord = 12345;
    EXPECT_TRUE(analog->getValue(analogWord, 4));
    EXPECT_TRUE(digital->getValue(digitalWord));
    EXPECT_EQ(analogWord, static_cast<std::uint32_t>(c.word));
    EXPECT_EQ(digitalWord, c.word);
  }
}

TEST_F(IOPoints, ADivisionByZeroInTheNetworkReadsAsZero) {
  build(network(entry("Q", node("Division", "",
                                entry("Dividend", constant("1")) + entry("Divisor", constant("0")))) +
                entry("A", inputPoint("AnalogInputPoint", "IO_A", reference("Q")))));
  // Inside the network the quotient stays infinite, and other nodes would go on calculating with
  // it. The 0 comes into being when the point turns the value into a word.
  ASSERT_TRUE(std::isinf(at("Q").getCachedValue()));
  std::uint32_t word = 12345;
  ASSERT_TRUE(point<IOPI::IAnalogInput>("IO_A")->getValue(word, 1));
  EXPECT_EQ(word, 0u);
}

// The last two words have their top bit set. Taken as signed they would enter the network as
// -2147483648 and -1.
constexpr auto kWrittenWords = std::to_array<std::uint32_t>({0, 1, 2147483648u, 4294967295u});

TEST_F(IOPoints, AWrittenWordEntersTheNetworkUnsignedBeforeTheWriteReturns) {
  build(network(entry("AO", outputPoint("AnalogOutputPoint", "IO_AO")) +
                entry("DO", outputPoint("DigitalOutputPoint", "IO_DO")) +
                entry("Sum", node("Addition", "",
                                  entry("SummandA", reference("AO")) +
                                      entry("SummandB", reference("DO"))))));
  auto* analog = point<IOPI::IAnalogOutput>("IO_AO");
  auto* digital = point<IOPI::IDigitalOutput>("IO_DO");
  ASSERT_NE(analog, nullptr);
  ASSERT_NE(digital, nullptr);
  for (const std::uint32_t word : kWrittenWords) {
    SCOPED_TRACE(word);
    EXPECT_TRUE(analog->setValue(word));
    EXPECT_EQ(at("AO").getCachedValue(), static_cast<double>(word));
    EXPECT_TRUE(digital->setValue(word));
    EXPECT_EQ(at("DO").getCachedValue(), static_cast<double>(word));
    // The sum is calculated in double and may go beyond 32 bits: twice 4294967295 is 8589934590,
    // which a double holds exactly. It is right without any waiting, so a write has also updated
    // the nodes that depend on the point.
    EXPECT_EQ(at("Sum").getCachedValue(), 2.0 * word);
  }
}

TEST_F(IOPoints, AnOutputPointStartsFromItsStoredValueElseFromItsInitialValue) {
  // The same text is built twice, so the different start value can only come from the settings
  // store.
  const std::string text = network(entry("AO", outputPoint("AnalogOutputPoint", "IO_AO", "3")));
  build(text);
  EXPECT_EQ(at("AO").getCachedValue(), 3.0);

  const double stored = 17.0;
  auto key = osl::CSettingsStore::processStore().openKey(std::string(kNodeKey) + "AO");
  ASSERT_TRUE(key);
  // The store holds the value as the raw bytes of a double, not as text or as a word.
  ASSERT_EQ(key->setValue("Value", osl::eSettingBinary, &stored, sizeof stored), osl::eSettingOk);
  // The first network is destroyed before the second is built, as an id that is still registered
  // would be a fault. This happens on the runner pfe_, where the other tests also let their
  // networks go.
  pfe_->run([&] { space_.reset(); });
  build(text);
  EXPECT_EQ(at("AO").getCachedValue(), 17.0);
}

TEST_F(IOPoints, PointsAnswerTheirRangeAndTheirLifeCycle) {
  build(network(entry("AO", node("AnalogOutputPoint",
                                 text("PointId", "IO_AO") + text("Description", "motor") +
                                     whole("RangeMin", "5") + whole("RangeMax", "1023") +
                                     real("InitialValue", "0")))));
  auto* analog = point<IOPI::IAnalogOutput>("IO_AO");
  ASSERT_NE(analog, nullptr);
  EXPECT_EQ(analog->getRangeMin(), 5);
  EXPECT_EQ(analog->getRangeMax(), 1023);
  EXPECT_TRUE(analog->initialize());
  EXPECT_TRUE(analog->activate());
  EXPECT_TRUE(analog->deactivate());
  // The description "motor" given to the node isn't what getInfo returns.
  EXPECT_EQ(analog->getInfo(), "");
}

TEST_F(IOPoints, InputPointsAreReadOnAnotherThreadWhileTheNetworkChanges) {
  buildReaders();
  auto* analog = point<IOPI::IAnalogInput>("IO_A");
  auto* digital = point<IOPI::IDigitalInput>("IO_D");
  std::uint32_t highest = 0;
  // Reads both points 2000 times while the test's thread changes the input. The highest word is
  // written by the reader alone and looked at after the join, so it needs no lock.
  std::thread reader([&] {
    for (int i = 0; i < 2000; ++i) {
      std::uint32_t word = 0;
      std::int32_t level = 0;
      (void)analog->getValue(word, 1);
      (void)digital->getValue(level);
      highest = std::max(highest, word);
    }
  });
  for (int i = 1; i <= 500; ++i) input("In").set(i);
  reader.join();
  // The input never goes above 500, so a higher word could only be a mixture of two values. How
  // many of the changes the reader sees is left open.
  EXPECT_LE(highest, 500u);
  std::uint32_t last = 0;
  ASSERT_TRUE(analog->getValue(last, 1));
  EXPECT_EQ(last, 500u);
}

// --- interrupt callbacks ---

TEST_F(IOPoints, ADigitalInputTellsItsCallbackOfEachChangeOnly) {
  buildReaders();
  auto* digital = point<IOPI::IDigitalInput>("IO_D");
  CRecordingCB callback;
  input("In").set(1);  // no callback yet: silent
  ASSERT_TRUE(digital->setInterruptCB(&callback));
  // Sets the value that is already there: no change, so no interrupt. The next two calls, to 0 and
  // back to 1, are the two interrupts counted.
  input("In").set(1);
  EXPECT_EQ(callback.interrupts, 0);
  input("In").set(0);
  input("In").set(1);
  EXPECT_EQ(callback.interrupts, 2);
  ASSERT_TRUE(digital->removeInterruptCB(&callback));
  input("In").set(0);
  EXPECT_EQ(callback.interrupts, 2);
  // Without a callback the point still follows the network: the 0 set after the removal is read.
  std::int32_t word = -1;
  ASSERT_TRUE(digital->getValue(word));
  EXPECT_EQ(word, 0);
}

TEST_F(IOPoints, RemovingAnotherCallbackKeepsTheInstalledOne) {
  buildReaders();
  auto* digital = point<IOPI::IDigitalInput>("IO_D");
  CRecordingCB callback;
  CRecordingCB other;
  ASSERT_TRUE(digital->setInterruptCB(&callback));
  // Removing a callback that isn't installed succeeds and changes nothing, so the true result
  // doesn't tell whether one was taken out.
  ASSERT_TRUE(digital->removeInterruptCB(&other));
  input("In").set(1);
  EXPECT_EQ(callback.interrupts, 1);
}

// Writes a point from inside its interrupt, as a machine thread's handler
// that answers a sensor by switching an output would.
class CWritingCB final : public IOPI::IInterruptCB {
 public:
  // Reads the sensor again from within the interrupt, so the new level must already be visible
  // there. The write that follows starts a second change of the network while the first is still
  // being carried out.
  void onInterrupt() override {
    std::int32_t level = 0;
    (void)sensor->getValue(level);
    seen = level;
    (void)output->setValue(static_cast<std::uint32_t>(level * 10));
  }
  // Both pointers are set by the test and not owned. They have to be in place before the callback
  // is installed, since onInterrupt uses them unchecked.
  IOPI::IDigitalInput* sensor = nullptr;
  IOPI::IDigitalOutput* output = nullptr;
  // The value -1 means that no interrupt has come yet.
  std::int32_t seen = -1;
};

// Writing 1 to IO_Key changes the sensor, whose interrupt reads 1 and writes 10 to IO_Lamp, which
// IO_LampSeen must show. No wait stands between the first write and the checks, so the whole chain
// has to run inside that setValue.
TEST_F(IOPoints, ACallbackThatWritesAnotherPointIsCarriedOutBeforeTheFirstWriteReturns) {
  build(network(entry("Key", outputPoint("DigitalOutputPoint", "IO_Key")) +
                entry("Sensor", inputPoint("DigitalInputPoint", "IO_Sensor", reference("Key"))) +
                entry("Lamp", outputPoint("DigitalOutputPoint", "IO_Lamp")) +
                entry("LampSeen", inputPoint("AnalogInputPoint", "IO_LampSeen", reference("Lamp")))));
  CWritingCB callback;
  callback.sensor = point<IOPI::IDigitalInput>("IO_Sensor");
  callback.output = point<IOPI::IDigitalOutput>("IO_Lamp");
  ASSERT_TRUE(callback.sensor->setInterruptCB(&callback));
  ASSERT_TRUE(point<IOPI::IDigitalOutput>("IO_Key")->setValue(1));
  EXPECT_EQ(callback.seen, 1);
  std::uint32_t lamp = 0;
  ASSERT_TRUE(point<IOPI::IAnalogInput>("IO_LampSeen")->getValue(lamp, 1));
  EXPECT_EQ(lamp, 10u);
}

// --- self-clearing bits ---

struct SAutoDeleteCase {
  const char* what;
  std::array<double, 3> values;  // between two reads
  // What the point returns after the three values, and what it returns when it is read again with
  // nothing changed in between.
  std::int32_t firstRead;
  std::int32_t secondRead;
};

// The mask 5 covers the bits 1 and 4. A masked bit is collected while it comes by and cleared by
// the read, an unmasked one shows its present state. With 0, 1, 2 the first read gives the kept 1
// and the present 2, together 3, and the second gives 2. With 0, 0, 5 the second read gives 0
// although the input still stands at 5.
constexpr auto kAutoDeleteCases = std::to_array<SAutoDeleteCase>({
    {"a masked pulse is reported once", {0, 1, 0}, 0x1, 0x0},
    {"an unmasked pulse is not kept", {0, 2, 0}, 0x0, 0x0},
    {"an unmasked bit reports the present value", {0, 1, 2}, 0x3, 0x2},
    {"a masked bit that stays set is reported once", {0, 0, 5}, 0x5, 0x0},
});

// The cases share one point, so each begins with a read that empties the collected bits and then
// sets the input to 0.
TEST_F(IOPoints, ASelfClearingInputKeepsItsMaskedBitsUntilTheNextRead) {
  build(network(entry("In", testInput()) +
                entry("D", inputPoint("DigitalInputPointWithAutoDelete", "IO_D", reference("In"),
                                      whole("AutoDeleteMask", "5")))));
  auto* digital = point<IOPI::IDigitalInput>("IO_D");
  ASSERT_NE(digital, nullptr);
  CRecordingCB callback;
  ASSERT_TRUE(digital->setInterruptCB(&callback));
  for (const SAutoDeleteCase& c : kAutoDeleteCases) {
    SCOPED_TRACE(c.what);
    std::int32_t word = 0;
    ASSERT_TRUE(digital->getValue(word));  // starts from nothing latched
    for (const double value : c.values) input("In").set(value);
    ASSERT_TRUE(digital->getValue(word));
    EXPECT_EQ(word, c.firstRead);
    ASSERT_TRUE(digital->getValue(word));
    EXPECT_EQ(word, c.secondRead);
  }
  // The input changed many times with a callback installed, yet this kind of point calls none.
  EXPECT_EQ(callback.interrupts, 0);
}

// --- cloned points ---

TEST_F(IOPoints, AClonedPointIsTheSourcePointUnderASecondName) {
  build(network(entry("Alias", node("ClonedIOPoint", text("PointId", "IO_Alias") +
                                                         text("CloneOf", "Motor"))) +
                entry("Motor", outputPoint("AnalogOutputPoint", "IO_Motor")) +
                entry("Seen", inputPoint("AnalogInputPoint", "IO_Seen", reference("Motor")))));
  // The alias stands before its source in the text, so a clone has to be resolved whatever the
  // order of the entries.
  auto* alias = point<IOPI::IAnalogOutput>("IO_Alias");
  ASSERT_NE(alias, nullptr);
  // The same address, not an equal copy: a write under either name reaches the same node.
  EXPECT_EQ(alias, point<IOPI::IAnalogOutput>("IO_Motor"));
  ASSERT_TRUE(alias->setValue(99));
  std::uint32_t word = 0;
  ASSERT_TRUE(point<IOPI::IAnalogInput>("IO_Seen")->getValue(word, 1));
  EXPECT_EQ(word, 99u);
}

TEST_F(IOPoints, AClonedPointOfAnUnregisteredSourceRegistersNothing) {
  // The source carries a point id but is no point: nothing is registered
  // under it.
  build(network(entry("Alias", node("ClonedIOPoint", text("PointId", "IO_Alias") +
                                                         text("CloneOf", "Plain"))) +
                entry("Plain", node("ConstantExpression",
                                    real("Value", "1") + text("PointId", "IO_Nowhere")))));
  // A source node that exists but has no registered point isn't a fault of the file. It leaves a
  // line in the log and no alias, whereas a source that doesn't exist at all stops the build, as
  // the table of faults below shows.
  EXPECT_EQ(space_->getFault(), "");
  EXPECT_FALSE(IOPI::getIOPointMGR()->isRegistered("IO_Alias"));
  EXPECT_TRUE(lines_.has("Unregistred IO-Point 'IO_Nowhere' requested!"));
}

// --- faults of point ids ---

struct SPointFault {
  const char* what;
  // Entry appended to a valid first point "A". The fault has to name this second node.
  std::string second;
  const char* fault;
};

// Every file begins with the valid point IO_AO, so its absence afterwards shows that a fault takes
// back the points made before it. The next case relies on this: were IO_AO left over, "A" itself
// would be refused and the fault text would name the wrong node.
TEST_F(IOPoints, APointIdTakenAlreadyIsAFaultOfTheFileAndLeavesNoPointBehind) {
  const std::string first = entry("A", outputPoint("AnalogOutputPoint", "IO_AO"));
  const std::array<SPointFault, 4> cases{{
      {"the emulator's IIC device", entry("B", outputPoint("DigitalOutputPoint", "IO_IicDevice")),
       "'B': the point id 'IO_IicDevice' is the emulator's own IIC device"},
      {"a clone under the IIC device's name",
       entry("C", node("ClonedIOPoint", text("PointId", "IO_IicDevice") + text("CloneOf", "A"))),
       "'C': the point id 'IO_IicDevice' is the emulator's own IIC device"},
      {"a point id given twice", entry("B", outputPoint("AnalogOutputPoint", "IO_AO")),
       "'B': the point id 'IO_AO' is registered already"},
      {"a clone of a missing node",
       entry("C", node("ClonedIOPoint", text("PointId", "IO_Other") + text("CloneOf", "Nobody"))),
       "'C': unknown expression 'Nobody' requested!"},
  }};
  for (const SPointFault& c : cases) {
    SCOPED_TRACE(c.what);
    build(network(first + c.second));
    EXPECT_EQ(space_->getFault(), c.fault);
    EXPECT_TRUE(space_->getExpressions().empty());
    EXPECT_FALSE(IOPI::getIOPointMGR()->isRegistered("IO_AO"));
    EXPECT_FALSE(IOPI::getIOPointMGR()->isRegistered("IO_IicDevice"));
  }
}

TEST_F(IOPoints, PointsGoneWithTheNetworkAreNoLongerRegistered) {
  buildReaders();
  // Makes sure the point was registered at first, as otherwise the checks after the reset would
  // prove nothing.
  ASSERT_NE(point<IOPI::IAnalogInput>("IO_A"), nullptr);
  pfe_->run([&] { space_.reset(); });
  EXPECT_FALSE(IOPI::getIOPointMGR()->isRegistered("IO_A"));
  EXPECT_FALSE(IOPI::getIOPointMGR()->isRegistered("IO_D"));
}

// Builds on NetworkRuntime instead of the points' fixture, so that a network is built with no
// manager to register at.
class IOPointsWithoutManager : public NetworkRuntime {
 protected:
  void SetUp() override {
    NetworkRuntime::SetUp();
    // The manager is global to the process and may already exist, so it is deleted here when there
    // is one.
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
  }
};

// Without a manager neither the point nor its clone can be registered, but that is no fault: the
// node is built and takes its initial value 2. The value is read from the node, as there is no
// registry to look the point up in.
TEST_F(IOPointsWithoutManager, BuildingRegistersNothingAndFailsNowhere) {
  ASSERT_EQ(IOPI::getIOPointMGR(), nullptr);
  build(network(entry("AO", outputPoint("AnalogOutputPoint", "IO_AO", "2")) +
                entry("Alias", node("ClonedIOPoint", text("PointId", "IO_Alias") +
                                                         text("CloneOf", "AO")))));
  EXPECT_EQ(space_->getFault(), "");
  EXPECT_EQ(at("AO").getCachedValue(), 2.0);
}

}  // namespace
}  // namespace io_points_test
