/*
 * Defines the mock's constructor and destructor and instantiates the mock and its NiceMock once,
 * for test programs to link.
 */
#include "support/universal_sewing_processor_mock.h"

namespace vyxtest {

template <int N>
CUniversalSewingProcessorMockOf<N>::CUniversalSewingProcessorMockOf() = default;

template <int N>
CUniversalSewingProcessorMockOf<N>::~CUniversalSewingProcessorMockOf() = default;

template class CUniversalSewingProcessorMockOf<>;

}  // namespace vyxtest

template class ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock>;
