/*
 * Checks indexed access to the components an owner holds: they come back in the order they were
 * created, and an index outside the range raises the list error with that index in its text.
 */
#include "platform/rtl/Component.h"

#include "tests/support/MessageOf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TThing : public TComponent {
public:
    using TComponent::TComponent;
    std::string ClassName() const override { return "TThing"; }
};

TEST(Component, OwnedComponentsByIndexAndTheListErrorOutside) {
    TThing owner(nullptr);
    auto* first = new TThing(&owner);
    auto* second = new TThing(&owner);
    EXPECT_EQ(owner.Components(0), first);
    EXPECT_EQ(owner.Components(1), second);
    // With two components the valid indices are 0 and 1, so -1 and 2 are the nearest misses on
    // either side.
    for (Integer index : {-1, 2}) {
        EXPECT_EQ(MessageOf<EListError>([&] { owner.Components(index); }),
                  "List index out of bounds (" + std::to_string(index) + ")")
            << "index " << index;
    }
}

} // namespace
