// The statics of the embroidery component that the start-up series builds
// before `main`: its trace source.
#pragma once

namespace UICEby {

void buildStatics();

}  // namespace UICEby
