#include "support/sewing_controller_mock.h"

namespace vyxtest {

CSewingControllerMock::CSewingControllerMock() {
  mySecuring.emplace(this, nullptr);
  myBackKick.emplace(this, nullptr);
  ON_CALL(*this, getItsFunctionChainSecuring()).WillByDefault(::testing::Return(&*mySecuring));
  ON_CALL(*this, getItsFunctionChainFootControllerBackKick()).WillByDefault(::testing::Return(&*myBackKick));
}

CSewingControllerMock::~CSewingControllerMock() {
  mySecuring.reset();
  myBackKick.reset();
  takeChainEvents();
}

}  // namespace vyxtest

template class ::testing::NiceMock<vyxtest::CSewingControllerMock>;
template class ::testing::StrictMock<vyxtest::CSewingControllerMock>;
