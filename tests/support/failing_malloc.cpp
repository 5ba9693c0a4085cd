// Preloaded into a program (LD_PRELOAD) to fail its allocations, for the
// tests of running out of memory. malloc, calloc and realloc are counted
// from the first call after the loader has started the program (operator
// new comes through malloc). ZDX_FAIL_ALLOCATION=N fails the Nth call alone;
// with ZDX_FAIL_FROM_THEN_ON=1 every call from the Nth on fails. At exit the
// count goes to the file that ZDX_ALLOCATION_COUNT names, so that a test
// knows when a run no longer reaches its Nth call.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

unsigned long failAt = 0;  // 0: none fails
bool failFromThenOn = false;
bool counting = false;
unsigned long calls = 0;

// getenv and a hand-made reading: neither allocates.
unsigned long numberIn(const char* name) {
  const char* text = std::getenv(name);
  unsigned long value = 0;
  for (; text != nullptr && *text >= '0' && *text <= '9'; ++text)
    value = value * 10 + static_cast<unsigned long>(*text - '0');
  return value;
}

bool fails() {
  if (!counting)
    return false;
  ++calls;
  return failAt != 0 && (failFromThenOn ? calls >= failAt : calls == failAt);
}

void* refused() {
  errno = ENOMEM;
  return nullptr;
}

__attribute__((constructor)) void startCounting() {
  failAt = numberIn("ZDX_FAIL_ALLOCATION");
  failFromThenOn = numberIn("ZDX_FAIL_FROM_THEN_ON") != 0;
  counting = true;
}

__attribute__((destructor)) void reportCount() {
  counting = false;
  const char* path = std::getenv("ZDX_ALLOCATION_COUNT");
  if (path == nullptr)
    return;
  char digits[24];
  std::size_t at = sizeof digits;
  unsigned long left = calls;
  do {
    digits[--at] = static_cast<char>('0' + left % 10);
    left /= 10;
  } while (left != 0);
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0)
    return;
  const ssize_t written = ::write(fd, digits + at, sizeof digits - at);
  static_cast<void>(written);
  ::close(fd);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  return fails() ? refused() : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  return fails() ? refused() : __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
  return fails() ? refused() : __libc_realloc(block, size);
}

// Aligned operator new comes here.
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return fails() ? refused() : __libc_memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  if (fails())
    return ENOMEM;
  *block = __libc_memalign(alignment, size);
  return *block == nullptr ? ENOMEM : 0;
}
}
