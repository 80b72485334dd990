// The module link's callback events: their ids, the code a line error
// carries, and the pool of its own that each class takes its objects from.
#include "embroidery/emm/emm_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace emm_events_test {
namespace {

// Checks the ids through the base class pointer, which is how a receiver that knows only
// oxf::OMEvent tells the two apart.
TEST(ModuleLinkEvents, CarryTheirIdsAndTheLineErrorItsCode) {
  struct SCase {
    const char* name;
    std::unique_ptr<oxf::OMEvent> event;
    oxf::OMEventId id;
  };
  // A plain array, because the unique_ptr members cannot be copied out of an initializer list.
  SCase cases[] = {
      {"reception", std::make_unique<EMM::evEMMUartReceive>(), 26801},
      {"line error", std::make_unique<EMM::evEMMUartError>(3), 26802},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.event->getId(), c.id);
    EXPECT_TRUE(c.event->isTypeOf(c.id));
  }
  EXPECT_FALSE(cases[0].event->isTypeOf(26802));
  // Negative and large codes come back unchanged, so the event itself does not limit them to a
  // range.
  for (const std::int32_t code : {0, 3, 5, -1, 99}) {
    EXPECT_EQ(EMM::evEMMUartError(code).getErrorCode(), code);
  }
}

TEST(ModuleLinkEvents, EachClassHasAPoolOfEightNamedAfterIt) {
  // Compared with the counts at the start, since other users of the pools may hold events already.
  const std::int32_t receivesBefore = EMM::evEMMUartReceive::getUsedCount();
  const std::int32_t errorsBefore = EMM::evEMMUartError::getUsedCount();
  {
    const auto receive = std::make_unique<EMM::evEMMUartReceive>();
    const auto error = std::make_unique<EMM::evEMMUartError>(2);
    // Each count rises by one although two events exist; a pool shared by both classes would show
    // two.
    EXPECT_EQ(EMM::evEMMUartReceive::getUsedCount(), receivesBefore + 1);
    EXPECT_EQ(EMM::evEMMUartError::getUsedCount(), errorsBefore + 1);
  }
  // Both events went at the end of the block, and their places are back in the pools.
  EXPECT_EQ(EMM::evEMMUartReceive::getUsedCount(), receivesBefore);
  EXPECT_EQ(EMM::evEMMUartError::getUsedCount(), errorsBefore);
  EXPECT_EQ(std::string(EMM::evEMMUartReceive::getPool().getName()), "evEMMUartReceive");
  EXPECT_EQ(std::string(EMM::evEMMUartError::getPool().getName()), "evEMMUartError");
  EXPECT_EQ(EMM::evEMMUartReceive::getPool().getCapacity(), 8);
  EXPECT_EQ(EMM::evEMMUartError::getPool().getCapacity(), 8);
}

}  // namespace
}  // namespace emm_events_test
