// The needle position's last state message, kept for readers, outlives the
// process's other statics in the right order: a message still kept when the
// process ends goes back into a pool that still exists.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "axes/npxi/npx_messages.h"
#include "core/msgi/last_message.h"

namespace npx_kept_state_test {
namespace {

// In a fresh process the slot is asked for before any message of the class
// was ever made, so without care the slot would be made before the pool and
// would release its message into a pool already gone at exit.
TEST(KeptStateMessage, AMessageKeptAtExitGoesBackToALivePool) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::forget();
        auto* state = new NPXI::CMsgNPXStateChanged();
        state->addRef();
        MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::remember(*state);
        state->release();
        const bool kept = MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::get().get() == state;
        std::fprintf(stderr, "kept %d\n", kept ? 1 : 0);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "kept 1");
}

}  // namespace
}  // namespace npx_kept_state_test
