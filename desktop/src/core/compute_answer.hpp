// The one place where the desktop asks the engine for an answer: a filled
// form written as a request text, passed through the engine's request path
// (read back, solved, kept for the figures of this thread, written as the
// answer text), and the answer text read back into the record the capability
// page shows, with its explanation. Runs on worker threads only.
#pragma once

#include "core/capability_form.hpp"
#include "core/explanation_document.hpp"
#include "core/job_work.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <zv/descriptor/model_descriptor.hpp>

#include <string>
#include <string_view>

namespace desktop {

struct FormRequest {
    std::string text;  // {"key","inputs","target"}, compact
    ExplanationDocument explanation;  // its "inputs" filled, typed
};

// Every non-blank row but the target's, its trimmed value as a JSON string,
// with the trimmed unit after one space when the row's kind takes a unit;
// the same rows typed into the explanation document.
FormRequest form_request(const CapabilityForm& form);
std::string form_request_text(const CapabilityForm& form);

// The engine's request path on the calling thread: the request text read
// back, solved, the answer kept in the thread's answer cache when solved
// (cleared otherwise), and written as the answer text. A text that is no
// JSON gives an "UNRECOGNIZED_FORMAT" answer text and leaves the cache alone.
std::string solve_request_text(const zv::ModelPack& pack, std::string_view request_text);

// The answer text read back into the page's record (without elapsed_ms):
// outcome, message and, when solved, the value lines, heading, assumptions
// and the explanation filled from `descriptor`'s templates (none when it is
// null). The document's "outputs" are added here.
ComputedAnswer read_answer_text(std::string_view answer_text, const CapabilityForm& form,
                                const zv::ModelDescriptor* descriptor, ExplanationDocument explanation);

// The built-in model's descriptor when its id is the model's, else null.
const zv::ModelDescriptor* descriptor_of(const orbista::BuiltinModel& model);

// Solves the form and reads the answer back; elapsed_ms covers the request
// path only. Never fails: every outcome of the engine is an answer.
ComputeResult compute_answer(const orbista::BuiltinModel& model, const CapabilityForm& form);

}  // namespace desktop
