#include "support/universal_sewing_processor_mock.h"

namespace vyxtest {

CUniversalSewingProcessorMock::CUniversalSewingProcessorMock() = default;

CUniversalSewingProcessorMock::~CUniversalSewingProcessorMock() = default;

}  // namespace vyxtest

template class ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock>;
