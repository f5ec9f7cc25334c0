// solve on the built-in model for every documented answered question of every
// procedure: one benchmark per SOLVED form of the model data, named after the
// procedure key and the form's place among that key's forms
// (BM_DocumentedForm/<key>/<n>). Each solve includes the checked second run.
// The inputs that make a procedure work hard are in the programs named after
// what they measure.
#include "solve_benchmarks.hpp"
#include "support/documented_forms.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <string>
#include <utility>

namespace {

bool register_documented_forms() {
    for (zv_test::DocumentedForm& form : zv_test::documented_solved_forms(orbista::builtin_model())) {
        solve_benchmarks::register_solve("BM_DocumentedForm/" + form.key + "/" + std::to_string(form.number),
                                         std::move(form.request))
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}

const bool documented_forms_registered = register_documented_forms();

}  // namespace
