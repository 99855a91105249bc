// A tiny plug-in library for the loader tests. Its one export counts the
// calls since the library was loaded, so a test can tell a fresh load (the
// count starts again at 1) from a library that was never unloaded.
#ifdef _WIN32
#define YB_TEST_EXPORT __declspec(dllexport)
#else
#define YB_TEST_EXPORT __attribute__((visibility("default")))
#endif

namespace {
int calls = 0;
}

extern "C" YB_TEST_EXPORT int yb_test_count()
{
    return ++calls;
}
