#pragma once

// Include once per test executable; the thread sanitizer reads these on top
// of tests/tsan.supp. Both accesses are ordered by Qt's own, uninstrumented
// locks, which the sanitizer cannot see.
#if defined(__SANITIZE_THREAD__)
#define HELP_TSAN_SUPPRESSIONS
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HELP_TSAN_SUPPRESSIONS
#endif
#endif

#ifdef HELP_TSAN_SUPPRESSIONS
extern "C" const char *__tsan_default_suppressions()
{
    // QThread's end emits finished() after run() returned and looks at the
    // index provider's meta-object; the GUI thread's wait() comes after that.
    return "race:QHelpIndexProvider::metaObject\n"
           // The database count is guarded by a QMutex.
           "race:Utils::SqliteDatabase::SqliteDatabase\n"
           "race:Utils::SqliteDatabase::~SqliteDatabase\n";
}
#endif
