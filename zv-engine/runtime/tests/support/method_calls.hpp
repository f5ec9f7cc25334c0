// Calls through call_method for the method tests, and the check of one call
// on a List, Set or Dict receiver: its outcome, the receiver afterwards, and
// its borrow flag given back.
#pragma once

#include "outcome_text.hpp"
#include "value_builders.hpp"

#include <zv/py/call_method.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace zv_test {

inline std::string call(const RuntimeValue& receiver, const std::string& name, const Args& args) {
    return outcome(zv::call_method(receiver, name, args));
}

// The borrow flag of a List, Set or Dict receiver (0 when it is free).
inline std::int64_t borrow_state(const RuntimeValue& v) {
    if (v.is(zv::ValueKind::Dict)) return v.dict_cell().borrow.state;
    return v.list_cell().borrow.state;
}

// receiver.name(*args) gives `result` (the repr or the error, as outcome
// writes it) and leaves the receiver as `after`, with its borrow given back.
inline void check_call(const RuntimeValue& receiver, const std::string& name, const Args& args,
                       const std::string& result, const std::string& after) {
    SCOPED_TRACE(zv::value_repr(receiver) + "." + name + " with " + zv::value_repr(list(args)));
    EXPECT_EQ(call(receiver, name, args), result);
    EXPECT_EQ(zv::value_repr(receiver), after);
    EXPECT_EQ(borrow_state(receiver), 0);
}

}  // namespace zv_test
