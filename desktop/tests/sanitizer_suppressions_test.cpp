// The SVG renderer's font library keeps its font caches for the life of the
// process and never frees them; the leak checker is told so that it still
// reports every leak of our own code.
namespace sanitizer_suppressions_test {

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

}  // namespace sanitizer_suppressions_test
