#include "parameters/pari/nullable_value.h"

namespace PARI {

template class CNullableValue<bool>;
template class CNullableValue<std::int32_t>;
template class CNullableValue<std::uint32_t>;
template class CNullableValue<float>;
template class CNullableValue<double>;

}  // namespace PARI
