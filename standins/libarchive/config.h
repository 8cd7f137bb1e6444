/* The build settings of the RAR reading part of libarchive as the stand-ins compile it: the
   mingw-w64 cross compiler for 32-bit Windows, and a native compiler for the fuzzers. Only
   what the RAR 4 and RAR 5 readers and the read core use; no optional library but zlib. */
#ifndef VELMORA_LIBARCHIVE_CONFIG_H
#define VELMORA_LIBARCHIVE_CONFIG_H

#define HAVE_ERRNO_H 1
#define HAVE_FCNTL_H 1
#define HAVE_INTTYPES_H 1
#define HAVE_LIMITS_H 1
#define HAVE_STDARG_H 1
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define HAVE_SYS_STAT_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_TIME_H 1
#define HAVE_UNISTD_H 1
#define HAVE_WCHAR_H 1
#define HAVE_ZLIB_H 1

#define HAVE_DECL_SIZE_MAX 1
#define HAVE_DECL_INT32_MAX 1
#define HAVE_DECL_INT32_MIN 1
#define HAVE_DECL_UINT32_MAX 1
#define HAVE_DECL_INT64_MAX 1
#define HAVE_DECL_INT64_MIN 1
#define HAVE_DECL_UINT64_MAX 1
#define HAVE_DECL_INTMAX_MAX 1
#define HAVE_DECL_INTMAX_MIN 1
#define HAVE_DECL_UINTMAX_MAX 1
#define HAVE_EILSEQ 1
#define HAVE_WCSCPY 1
#define HAVE_WCSLEN 1
#define HAVE_WMEMCMP 1
#define HAVE_WMEMCPY 1
#define HAVE_WMEMMOVE 1
#define HAVE_MBRTOWC 1
#define HAVE_WCRTOMB 1
#define HAVE_WCTOMB 1

#if defined(_WIN32)
#define HAVE_DECL_SSIZE_MAX 1
#define HAVE_LOCALTIME_S 1
#define HAVE_BCRYPT_H 1
#define HAVE_WINCRYPT_H 1
#define HAVE_SYS_UTIME_H 1
#define uid_t short
#define gid_t short
#define id_t short
#else
#define HAVE_DECL_SSIZE_MAX 1
#define HAVE_LOCALTIME_R 1
#define HAVE_PTHREAD_H 1
#define HAVE_SYS_TIME_H 1
#define HAVE_FCNTL 1
#endif

#endif
