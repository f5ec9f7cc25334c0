// How a computation rejects its input: ensure, with messages joined by
// concat_texts. A rejection is a runtime error of kind Value whose text is a
// sentence fragment without a final full stop ("weight_decay must be >= 0");
// the engine answers it with "INVALID_INPUT", the procedure's name, a colon,
// the message and a full stop.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>
#include <zv/base/text_lists.hpp>

#include <string>
#include <string_view>

namespace orbista {

// Nothing when the condition is true by the runtime's truthiness (a NaN is
// true), else the Value error with the text of the message (str() of it).
// Use with TRY_STATUS.
zv::Status ensure(const zv::RuntimeValue& condition, const zv::RuntimeValue& message);
// The same with a plain condition and message text.
zv::Status ensure(bool condition, std::string_view message);

// The pieces joined in order with nothing between them (zv/base/text_lists.hpp).
using zv::concat_texts;

}  // namespace orbista
