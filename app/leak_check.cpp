/*
 * Runs LeakSanitizer's check on request in builds with AddressSanitizer or, under Clang,
 * LeakSanitizer alone; in other builds the function is empty.
 */
#include "app/leak_check.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define HW_LEAK_CHECKING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define HW_LEAK_CHECKING 1
#endif
#endif

#ifdef HW_LEAK_CHECKING
#include <sanitizer/lsan_interface.h>
#endif

namespace app {

void CheckLeaksBeforeGraphicsDriver() {
#ifdef HW_LEAK_CHECKING
    __lsan_do_leak_check();
#endif
}

}  // namespace app
