// Preloaded into the program by bench/memory/run for the "kept" run: the
// heap keeps the large top pad it starts with (later mallopt(M_TOP_PAD) and
// malloc_trim calls do nothing), as before the pad was restored.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <malloc.h>

int mallopt(int param, int value) {
  static int (*real)(int, int);
  static int padSet;
  if (!real) real = (int (*)(int, int))dlsym(RTLD_NEXT, "mallopt");
  if (param == M_TOP_PAD) {
    if (padSet) return 1;
    padSet = 1;
  }
  return real(param, value);
}

int malloc_trim(size_t pad) {
  (void)pad;
  return 0;
}
