// The container family's rows of the kind table.
#include "objects/containers.h"

namespace orv::objects {

// Each of the six container kinds' rows, indexed by the kind's integer value, gets that kind's
// factory; anything already there is replaced.
void AddContainerKinds(KindRows& rows) {
    using K = TAuObjectKind;
    rows[static_cast<int>(K::Panel)] = {&MakeKind<TAuPanel>};
    rows[static_cast<int>(K::TabNotebook)] = {&MakeKind<TAuTabNotebook>};
    rows[static_cast<int>(K::TabSheet)] = {&MakeKind<TAuTabSheet>};
    rows[static_cast<int>(K::GroupBox)] = {&MakeKind<TAuGroupBox>};
    rows[static_cast<int>(K::ScrollBox)] = {&MakeKind<TAuScrollBox>};
    rows[static_cast<int>(K::Splitter)] = {&MakeKind<TAuSplitter>};
}

} // namespace orv::objects
