// Mesa's GL driver leaves small allocations behind when it unloads, which the leak checker would
// report as failures of the window tests; the rest of ASan's checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
