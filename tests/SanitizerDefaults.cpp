// What the sanitized tree's test programs start with, built in so that a
// program run by hand reports as it does under ctest.

extern "C" {

const char* __asan_default_options()
{
    // Leaks found at exit fail the program like any other report.
    return "detect_leaks=1";
}

const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

}
