// What the web toolchain's libraries lack, given to every file of the web
// build (platform/web/platform.cmake) in the standard's and Linux's own
// names: std::bit_cast, and statx (missing.c), which the page's file
// system answers as a system without it would.
#pragma once

#ifdef __cplusplus
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
#endif

#include <stdint.h>
#include <sys/stat.h>

#ifndef STATX_ATTR_APPEND
#define AT_STATX_SYNC_AS_STAT 0x0000
#define STATX_ATTR_APPEND 0x00000020

// Only the fields this project reads, for a statx that always fails.
struct statx {
  uint32_t stx_mask;
  uint64_t stx_attributes;
  uint64_t stx_attributes_mask;
};

#ifdef __cplusplus
extern "C"
#endif
int statx(int dirfd, const char* path, int flags, unsigned mask, struct statx* buf);
#endif
