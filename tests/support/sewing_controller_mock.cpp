/*
 * Builds and tears down the two function chains the mock owns, then compiles the mock and its nice
 * and strict wrappers once for all tests. The explicit instantiations must follow the member
 * definitions, or the constructor and destructor would be missing at link.
 */
#include "support/sewing_controller_mock.h"

namespace vyxtest {

template <int N>
CSewingControllerMockOf<N>::CSewingControllerMockOf() {
  mySecuring.emplace(this, nullptr);
  myBackKick.emplace(this, nullptr);
  ON_CALL(*this, getItsFunctionChainSecuring()).WillByDefault(::testing::Return(&*mySecuring));
  ON_CALL(*this, getItsFunctionChainFootControllerBackKick()).WillByDefault(::testing::Return(&*myBackKick));
}

template <int N>
CSewingControllerMockOf<N>::~CSewingControllerMockOf() {
  mySecuring.reset();
  myBackKick.reset();
  takeChainEvents();
}

template class CSewingControllerMockOf<>;

}  // namespace vyxtest

template class ::testing::NiceMock<vyxtest::CSewingControllerMock>;
template class ::testing::StrictMock<vyxtest::CSewingControllerMock>;
