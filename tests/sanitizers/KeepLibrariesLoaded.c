// Preloaded by ./test --sanitize. A graphics driver unloaded before the process ends leaves LeakSanitizer
// with allocations it cannot name, so no suppression can match them; kept loaded, they are named and the
// suppressions in lsan.supp apply. Nothing else changes: a library's memory stays until exit either way.
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
