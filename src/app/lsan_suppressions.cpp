// The font library keeps a small cache for the whole process and never frees it; the leak
// checker of sanitizer builds is told so, and still reports every leak of our own.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
