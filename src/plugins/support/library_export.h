// Marks the one export of a plug-in library. Everything else in a library
// stays hidden (it is built with hidden visibility and, where the linker
// takes one, a version script that names the export alone).
#pragma once

#ifdef _WIN32
#define YB_LIBRARY_EXPORT extern "C" __declspec(dllexport)
#else
#define YB_LIBRARY_EXPORT extern "C" __attribute__((visibility("default")))
#endif
