// Thread colour data comes beside designs from cards and hosts: whatever the
// bytes, applying them to a design of 3 + 2 layers reads nothing outside the
// array (the sanitizer watches), keeps the layers and sets only texts of the
// allowed lengths and thread numbers as decimal numbers; the colour data
// built from the result, applied to a fresh design, gives the same colours
// and texts. Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "designs/uepexp/uepexp_trace.h"
#include "fuzz_target.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "round_trip_rule.h"

namespace inf_colour_fuzz {

namespace {

struct SThread {
  std::uint8_t red, green, blue;
  std::string chart, number, name;
  bool operator==(const SThread&) const = default;
};

std::vector<SThread> threadsOf(const UEPExp::CCombinedDesign& combined) {
  std::vector<SThread> threads;
  for (const UEPExp::CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext())
    for (const UEPExp::CStopLayer* l = d->getFirstLayer(); l != nullptr; l = l->getNext())
      threads.push_back({l->getRed(), l->getGreen(), l->getBlue(), l->getChartName(), l->getThreadNumber(),
                         l->getThreadName()});
  return threads;
}

std::unique_ptr<UEPExp::CCombinedDesign> threePlusTwo() {
  static const vyxtest::TBytes kStream{0x01, 0x00, 0x80, 0x01, 0x01, 0x00, 0x80, 0x01, 0x01, 0x00,
                                       0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x01, 0x00,
                                       0x80, 0x01, 0x01, 0x00, 0x80, 0x81};
  return vyxtest::decodeBytes(kStream);
}

bool isThreadNumber(const std::string& text) {
  if (text.empty()) return true;
  if (text.size() > 5 || (text.size() > 1 && text[0] == '0')) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return std::stol(text) <= 65535;
}

}  // namespace

static int fuzzInitialize(int*, char***) {
  UEPExp::traceSource().setLevel(TCSI::eTraceOff);
  return 0;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFF) return 0;
  // An exact copy on the heap, so that the sanitizer sees every read past it.
  std::vector<std::uint8_t> copy(data, data + size);
  const BTI::CByteArray array(copy.empty() ? nullptr : copy.data(), static_cast<std::uint16_t>(size));
  auto coloured = threePlusTwo();
  coloured->getFirstDesign()->setupThreadDataFromINFData(array);
  const std::vector<SThread> threads = threadsOf(*coloured);
  vyxfuzz::check(threads.size() == 5);
  for (const SThread& t : threads) {
    vyxfuzz::check(!t.chart.empty() && t.chart.size() <= 79 && t.name.size() <= 499);
    vyxfuzz::check(isThreadNumber(t.number));
  }
  const UEPI::ICombinedDesign::TParameterPtr built = coloured->getColourInformation();
  vyxfuzz::check(!built.isNull());
  auto fresh = threePlusTwo();
  fresh->getFirstDesign()->setupThreadDataFromINFData(built->getValue(PARI::TEMP, true)->getByteArray());
  std::vector<SThread> expected = threads;
  for (SThread& t : expected)
    if (t.number.empty()) t.number = "0";
  vyxfuzz::check(threadsOf(*fresh) == expected);
  return 0;
}

VYX_FUZZ_TARGET(inf_colour_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace inf_colour_fuzz
