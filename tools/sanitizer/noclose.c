/* Preloaded into the sanitizer runs: shared libraries opened at run time
 * (Mesa's driver, Qt's plugins) are never unloaded, so LeakSanitizer can still
 * name where their blocks came from, and tools/sanitizer/lsan.supp can match them. */
int dlclose(void *handle)
{
    (void)handle;
    return 0;
}
