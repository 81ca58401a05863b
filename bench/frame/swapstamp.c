// Preloaded into a game run by side_by_side.py: writes the time of every buffer
// swap (CLOCK_MONOTONIC, in ms), then the CPU time of the swapping thread so far
// (in ms), to the file named by SWAP_TIMES. It wraps
// SDL 2's swap and SDL 1.2's, so games on either are timed the same way.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* out;

static void Stamp(void) {
  if (!out) {
    const char* file = getenv("SWAP_TIMES");
    if (!file || !(out = fopen(file, "w"))) return;
  }
  struct timespec t, cpu;
  clock_gettime(CLOCK_MONOTONIC, &t);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);  // the swapping thread's own work, unmoved by other processes
  fprintf(out, "%.4f %.4f\n", (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6,
          (double)cpu.tv_sec * 1e3 + (double)cpu.tv_nsec / 1e6);
  fflush(out);
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  real(window);
  Stamp();
}

void SDL_GL_SwapBuffers(void) {
  static void (*real)(void);
  if (!real) real = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
  real();
  Stamp();
}
