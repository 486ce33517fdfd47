/*
 * Writes a printf-style line to standard error once; an atomic exchange picks the first caller.
 */
#include "platform/core/say_once.h"

#include <cstdarg>
#include <cstdio>

namespace tlb {

bool SayOnce::operator()(const char* format, ...) {
  if (said_.exchange(true)) return false;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  return true;
}

}  // namespace tlb
