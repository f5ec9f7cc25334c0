// Everything a procedure computation needs of the framework.
#pragma once

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
