// The expect-raises helper: the message of the error an action raises, for comparing with the
// exact text, e.g.
//   EXPECT_EQ(MessageOf<EReadError>([&] { stream.ReadBuffer(buffer, 4); }), "Stream read error");
#pragma once

#include "platform/rtl/Exception.h"

#include <string>
#include <type_traits>

// The message of the E (or a class derived from it) that the action raises; where it raises
// nothing or an error of another class, a note in parentheses that no real message matches.
template <class E = Exception, class TAction>
std::string MessageOf(TAction&& action) {
    try {
        action();
    } catch (const Exception& e) {
        if constexpr (std::is_same_v<E, Exception>)
            return e.Message();
        else if (dynamic_cast<const E*>(&e))
            return e.Message();
        return "(another class raised: " + e.Message() + ")";
    }
    return "(nothing raised)";
}
