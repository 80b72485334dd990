/*
 * Gives the global factory a creator for each of six test classes, under the name its getClassName
 * returns. A local static runs the registration on the first call only, so fixtures and tests can
 * call it repeatedly.
 */
#include "test_types.h"

namespace seritest {
namespace {
template <class T>
SERI::IComplexType* make() {
  return new T;
}
}  // namespace

void registerTestTypes() {
  static const bool registered = [] {
    SERI::CGlobalFactory& factory = SERI::CGlobalFactory::getInstance();
    factory.registerCreator("TST::CPoint", &make<CPoint>);
    factory.registerCreator("TST::CNamedPoint", &make<CNamedPoint>);
    factory.registerCreator("TST::CStranger", &make<CStranger>);
    factory.registerCreator("TST::CEmpty", &make<CEmpty>);
    factory.registerCreator("TST::CTreeNode", &make<CTreeNode>);
    factory.registerCreator("TST::CContainer", &make<CContainer>);
    return true;
  }();
  (void)registered;
}

}  // namespace seritest
