// The document an explanation template is filled from: the form's inputs as
// typed values with their units, and the answer's outputs as the answer has
// them. The request itself always carries texts; only the explanation reads
// numbers and booleans out of them.
#pragma once

#include <zv/json/json.hpp>

#include <string_view>

namespace desktop {

// The typed value of a trimmed value text, by the first rule that applies:
// a "boolean" row's text that typed input reading takes as a boolean ("1",
// "yes", "true", "0", "no", "false", white space around allowed, letter case
// as written; "True" and "YES" are not) as that boolean; a whole number
// (optional sign, ASCII digits) as a number literal without leading zeros and
// without "+" (so -000 gives -0); a decimal (optional sign, then a digit or
// point first, only digits, signs, points and e/E) that reads as a finite
// double, as that double; otherwise the text as a string.
zv::JsonValue typed_input_value(std::string_view value_text, std::string_view input_type);

// {"inputs": {}, "outputs": {}} filled by the two adders below.
class ExplanationDocument {
public:
    ExplanationDocument();
    void add_input(std::string name, zv::JsonValue value, std::string unit);
    void add_output(std::string name, zv::JsonValue value, std::string unit);
    const zv::JsonValue& value() const { return document_; }

private:
    zv::JsonValue document_;
};

}  // namespace desktop
