// From a point's `IIOPoint` to its kind: each cast finds exactly its own
// kind, none gives none, and speed measuring answers its delegate.
#include "io/iopi/io_point_casts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "support/test_io_points.h"

namespace io_point_casts_test {
namespace {

using IOPI::IIOPoint;

// Each cast, named, answering whether it found the point's kind.
using TCastCheck = bool (*)(IIOPoint*);
// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr although the casts return unrelated pointer types. The names are keys: the first test
// compares them with the kind written beside a point, so a name changed here must be changed there
// too.
constexpr auto kCasts = std::to_array<std::pair<const char*, TCastCheck>>({
    {"DigitalInput", [](IIOPoint* p) { return IOPI::castToDigitalInput(p) != nullptr; }},
    {"DigitalOutput", [](IIOPoint* p) { return IOPI::castToDigitalOutput(p) != nullptr; }},
    {"AnalogInput", [](IIOPoint* p) { return IOPI::castToAnalogInput(p) != nullptr; }},
    {"AnalogOutput", [](IIOPoint* p) { return IOPI::castToAnalogOutput(p) != nullptr; }},
    {"MachinePosition", [](IIOPoint* p) { return IOPI::castToMachinePosition(p) != nullptr; }},
    {"SpeedMeasuring", [](IIOPoint* p) { return IOPI::castToSpeedMeasuring(p) != nullptr; }},
    {"Stepper", [](IIOPoint* p) { return IOPI::castToStepper(p) != nullptr; }},
    {"ExtendedStepper", [](IIOPoint* p) { return IOPI::castToExtendedStepper(p) != nullptr; }},
    {"UartDevice", [](IIOPoint* p) { return IOPI::castToUartDevice(p) != nullptr; }},
    {"CommunicationChannel",
     [](IIOPoint* p) { return IOPI::castToCommunicationChannel(p) != nullptr; }},
    {"IicDevice", [](IIOPoint* p) { return IOPI::castToIicDevice(p) != nullptr; }},
    {"WatchDog", [](IIOPoint* p) { return IOPI::castToWatchDog(p) != nullptr; }},
    {"GraphicScreen", [](IIOPoint* p) { return IOPI::castToGraphicScreen(p) != nullptr; }},
    {"HardwareTimer", [](IIOPoint* p) { return IOPI::castToHardwareTimer(p) != nullptr; }},
    {"Touch", [](IIOPoint* p) { return IOPI::castToTouch(p) != nullptr; }},
    {"AsyncSerialInputOutput",
     [](IIOPoint* p) { return IOPI::castToAsyncSerialInputOutput(p) != nullptr; }},
});

TEST(IOPointCasts, EachPointIsFoundOnlyAsItsOwnKind) {
  vyxtest::CTestDigitalInput digitalInput;
  vyxtest::CTestDigitalOutput digitalOutput;
  vyxtest::CTestAnalogInput analogInput;
  vyxtest::CTestAnalogOutput analogOutput;
  vyxtest::CTestWatchDog watchDog;
  vyxtest::CTestSpeedMeasuring speedMeasuring;
  vyxtest::CTestPlainStepper stepper;
  // The kind is a std::string so that comparing it with a cast's name compares text. With const
  // char* on both sides the comparison would be between addresses.
  const auto points = std::to_array<std::pair<IIOPoint*, std::string>>({
      {&digitalInput, "DigitalInput"},
      {&digitalOutput, "DigitalOutput"},
      {&analogInput, "AnalogInput"},
      {&analogOutput, "AnalogOutput"},
      {&watchDog, "WatchDog"},
      {&speedMeasuring, "SpeedMeasuring"},
      {&stepper, "Stepper"},
  });
  // Seven points meet sixteen casts, so the loops make 112 checks, seven of which expect a find.
  // The casts without a point of their own here, such as ExtendedStepper, are checked only for
  // finding nothing.
  for (const auto& [point, kind] : points) {
    for (const auto& [castName, found] : kCasts) {
      // For the plain stepper the right side is true at "Stepper" and false at "ExtendedStepper",
      // so a cast that took any stepper for an extended one would fail here.
      EXPECT_EQ(found(point), castName == kind) << kind << " cast to " << castName;
    }
  }
}

TEST(IOPointCasts, NoPointCastsToNone) {
  // A cast has to test its argument before it asks the point anything, as there is no object
  // behind the null pointer.
  for (const auto& [castName, found] : kCasts) EXPECT_FALSE(found(nullptr)) << castName;
}

TEST(IOPointCasts, SpeedMeasuringAnswersItsDelegateWhenItNamesOne) {
  vyxtest::CTestSpeedMeasuring point;
  vyxtest::CTestSpeedMeasuring delegate;
  EXPECT_EQ(IOPI::castToSpeedMeasuring(&point), &point);
  // Without a delegate the point itself is the answer. Once one is named, the same call on the
  // same point gives the delegate's address, so callers can't assume that the result is the object
  // they passed in.
  point.delegate = &delegate;
  EXPECT_EQ(IOPI::castToSpeedMeasuring(&point), &delegate);
}

TEST(IOPointCasts, APointDescribesItselfWithAnEmptyText) {
  vyxtest::CTestDigitalOutput output;
  vyxtest::CTestPlainStepper stepper;
  // The calls go through the interface, as a caller who knows only an IIOPoint makes them.
  EXPECT_EQ(static_cast<IIOPoint&>(output).getInfo(), "");
  EXPECT_EQ(static_cast<IIOPoint&>(stepper).getInfo(), "");
}

}  // namespace
}  // namespace io_point_casts_test
