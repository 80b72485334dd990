#include "sewing/execution/swc/swc_lms_updater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "sewing/execution/swc/execution_journal_support.h"
#include "support/assertion_catcher.h"

namespace {

using SWC::CSwcLMSUpdater;

class SwcLMSUpdater : public ::testing::Test {
 protected:
  void TearDown() override { CSwcLMSUpdater::deleteInstance(); }

  vyxtest::CExecutionJournalScope journal;
  oxf::OMThread thread{"SWC"};
  oxf::OMThread other{"Other"};
};

TEST_F(SwcLMSUpdater, OneInstanceExistsFromCreationToDeletion) {
  EXPECT_FALSE(CSwcLMSUpdater::hasInstance());
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CSwcLMSUpdater::getInstance(); }),
            "swc/defaultconfig/cswclmsupdater");
  CSwcLMSUpdater::createInstance(&thread);
  CSwcLMSUpdater* first = CSwcLMSUpdater::getInstance();
  EXPECT_EQ(first->getThread(), &thread);
  CSwcLMSUpdater::createInstance(&other);
  EXPECT_EQ(CSwcLMSUpdater::getInstance(), first) << "a second creation keeps the first";
  EXPECT_EQ(CSwcLMSUpdater::getInstance()->getThread(), &thread);
  CSwcLMSUpdater::deleteInstance();
  EXPECT_FALSE(CSwcLMSUpdater::hasInstance());
  CSwcLMSUpdater::deleteInstance();
  EXPECT_FALSE(CSwcLMSUpdater::hasInstance()) << "deleting none is harmless";
}

TEST_F(SwcLMSUpdater, RecordsWhatItIsAsked) {
  CSwcLMSUpdater::createInstance(&thread);
  CSwcLMSUpdater* updater = CSwcLMSUpdater::getInstance();
  updater->activate();
  updater->enterRecordableSegment();
  updater->requestUpdateLMSValue(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SEW_LMS_CURRENT_LENGTH, new PARI::CVariant(1.5F))));
  updater->exitRecordableSegment();
  updater->deactivate();
  EXPECT_EQ(journal.lines(), (std::vector<std::string>{
                                 "CSwcLMSUpdater::activate()",
                                 "CSwcLMSUpdater::enterRecordableSegment()",
                                 "CSwcLMSUpdater::requestUpdateLMSValue(118)",
                                 "CSwcLMSUpdater::exitRecordableSegment()",
                                 "CSwcLMSUpdater::deactivate()"}));
}

}  // namespace
