#!/usr/bin/env bash
# The core makes no system call, starts no thread and links no image
# library: its archive may not import a file, process, thread or libpng
# function. Run by CTest with the archive's path.
set -eu
archive=$1
forbidden='^(open|open64|openat|fopen|fopen64|freopen|read|write|pread|pwrite|close|fclose|fread|fwrite|rename|renameat|unlink|mkstemp|mkstemp64|stat|fstat|lstat|stat64|fstat64|chmod|fchmod|fsync|umask|getenv|time|clock_gettime|fork|exec.*|system|pthread_create|thrd_create|png_.*|jpeg_.*)$'
imports=$(nm -u --format=just-symbols "$archive" | sort -u)
if [ -z "$imports" ]; then
  echo "nm listed no imports of $archive; cannot tell" >&2
  exit 1
fi
bad=$(grep -E "$forbidden" <<<"$imports" || true)
# File streams and threads, by their demangled names.
streams=$(nm -uC "$archive" |
    grep -E 'basic_(i|o)?fstream|basic_filebuf|std::thread::_M_start_thread' ||
    true)
if [ -n "$bad$streams" ]; then
  echo "the core imports what only the I/O layer may use:" >&2
  printf '%s\n' $bad "$streams" >&2
  exit 1
fi
echo "core imports no system call: $(wc -l <<<"$imports") symbols checked"
