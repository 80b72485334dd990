// The statics of the service component that the start-up series builds
// before `main`: its trace source.
#pragma once

namespace UICSrc {

void buildStatics();

}  // namespace UICSrc
