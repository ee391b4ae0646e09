#pragma once

// KB_SANITIZED is defined when this build runs under the address or the thread sanitizer. The report reader program
// and the program that starts it both ask, so they agree on it: the reader sets no address-space limit then (the
// sanitizers reserve terabytes for their shadow memory), and its error output, a sanitizer's report, is kept.
// GCC names its sanitizers by macros, clang by __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KB_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KB_SANITIZED 1
#endif
#endif
