// The measurement stop on its own: 'J' after a reset of the point, the three
// accepted answers (the bootloader's traced), wrong answers, evaluation in
// its own dispatch, and no evaluation once termination is prepared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sewing_fixture.h"

namespace stop_measurement_test {
namespace {

using Texts = std::vector<std::string>;

class StopMeasurement : public vyxtest::asl::KlvSewing {};

struct SAnswerCase {
  std::string answer;
  Texts writes;
  Texts reports;
  std::size_t resetLines;
};

TEST_F(StopMeasurement, AcceptsTheAcknowledgeTheApplicationAndTheBootloader) {
  const std::vector<SAnswerCase> table = {
      {"\x06", {"J"}, {"done"}, 0},
      {"a", {"J"}, {"done"}, 0},
      {"p", {"J"}, {"done"}, 1},
      {"\x15", {"J", "J", "J"}, {"failed"}, 0},
      {"s", {"J", "J", "J"}, {"failed"}, 0},
  };
  for (const SAnswerCase& c : table) {
    SCOPED_TRACE(c.answer);
    clearLines();
    uart.respondWith([&c](const std::string&) { return c.answer; });
    queue(*stopMeasurement);
    EXPECT_EQ(uart.takeWrites(), c.writes);
    EXPECT_EQ(foot.log.take(), c.reports);
    EXPECT_EQ(countLines("2 KLV-FOOT reset."), c.resetLines);
  }
}

TEST_F(StopMeasurement, BytesLeftOnTheLineAreDroppedBeforeTheRequest) {
  uart.feed("s\x01\x02");
  uart.respondWith([](const std::string&) { return std::string("a"); });
  queue(*stopMeasurement);
  EXPECT_EQ(foot.log.take(), Texts{"done"});
}

TEST_F(StopMeasurement, OnceTerminationIsPreparedAnAnswerIsNotEvaluated) {
  vyxtest::CPhaseRecorder terminate;
  onAsl([&] { stopMeasurement->prepareTerminate(terminate.token()); });
  EXPECT_TRUE(stopMeasurement->isTerminationPrepared());
  EXPECT_EQ(terminate.done, 1);
  uart.respondWith([](const std::string&) { return std::string("a"); });
  queue(*stopMeasurement);
  EXPECT_EQ(uart.takeWrites(), Texts{"J"});
  EXPECT_TRUE(foot.log.take().empty());
}

}  // namespace
}  // namespace stop_measurement_test
