// Regular expressions: everything at once.
#pragma once

#include <zv/pyre/compiled_pattern.hpp>
#include <zv/pyre/pattern_methods.hpp>
#include <zv/pyre/regex_match.hpp>
#include <zv/pyre/substitution.hpp>
