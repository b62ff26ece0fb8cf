/* The statements a program sends to Firebird, written to a log as they pass through the client
 * library: preloaded, it stands between the program and libfbclient and notes every statement
 * prepared or executed at once, every execution of a prepared statement and every commit and
 * rollback, then hands the call on unchanged.
 *
 *     LUMORA_STATEMENT_LOG=/tmp/save.log LD_PRELOAD=build/tools/liblumora-statement-log.so build/bin/lumora
 *
 * Lines: "prepare <sql>", "execute", "immediate <sql>", "commit", "rollback". Count the lines
 * written while one command runs to know what it costs the database. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <ibase.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static void note(const char *what, const char *sql, unsigned short length) {
    const char *path = getenv("LUMORA_STATEMENT_LOG");
    if (!path)
        return;
    pthread_mutex_lock(&lock);
    FILE *log = fopen(path, "a");
    if (log) {
        if (sql)
            fprintf(log, "%s %.*s\n", what, length ? (int)length : (int)strlen(sql), sql);
        else
            fprintf(log, "%s\n", what);
        fclose(log);
    }
    pthread_mutex_unlock(&lock);
}

#define NEXT(name) ((name##_t)dlsym(RTLD_NEXT, #name))

typedef ISC_STATUS (*isc_dsql_prepare_t)(ISC_STATUS *, isc_tr_handle *, isc_stmt_handle *, unsigned short,
                                         const ISC_SCHAR *, unsigned short, XSQLDA *);
ISC_STATUS isc_dsql_prepare(ISC_STATUS *status, isc_tr_handle *tr, isc_stmt_handle *stmt, unsigned short length,
                            const ISC_SCHAR *sql, unsigned short dialect, XSQLDA *out) {
    note("prepare", sql, length);
    return NEXT(isc_dsql_prepare)(status, tr, stmt, length, sql, dialect, out);
}

typedef ISC_STATUS (*isc_dsql_execute_t)(ISC_STATUS *, isc_tr_handle *, isc_stmt_handle *, unsigned short,
                                         const XSQLDA *);
ISC_STATUS isc_dsql_execute(ISC_STATUS *status, isc_tr_handle *tr, isc_stmt_handle *stmt, unsigned short dialect,
                            const XSQLDA *in) {
    note("execute", NULL, 0);
    return NEXT(isc_dsql_execute)(status, tr, stmt, dialect, in);
}

typedef ISC_STATUS (*isc_dsql_execute2_t)(ISC_STATUS *, isc_tr_handle *, isc_stmt_handle *, unsigned short,
                                          const XSQLDA *, const XSQLDA *);
ISC_STATUS isc_dsql_execute2(ISC_STATUS *status, isc_tr_handle *tr, isc_stmt_handle *stmt, unsigned short dialect,
                             const XSQLDA *in, const XSQLDA *out) {
    note("execute", NULL, 0);
    return NEXT(isc_dsql_execute2)(status, tr, stmt, dialect, in, out);
}

typedef ISC_STATUS (*isc_dsql_execute_immediate_t)(ISC_STATUS *, isc_db_handle *, isc_tr_handle *, unsigned short,
                                                   const ISC_SCHAR *, unsigned short, const XSQLDA *);
ISC_STATUS isc_dsql_execute_immediate(ISC_STATUS *status, isc_db_handle *db, isc_tr_handle *tr,
                                      unsigned short length, const ISC_SCHAR *sql, unsigned short dialect,
                                      const XSQLDA *in) {
    note("immediate", sql, length);
    return NEXT(isc_dsql_execute_immediate)(status, db, tr, length, sql, dialect, in);
}

typedef ISC_STATUS (*isc_commit_transaction_t)(ISC_STATUS *, isc_tr_handle *);
ISC_STATUS isc_commit_transaction(ISC_STATUS *status, isc_tr_handle *tr) {
    note("commit", NULL, 0);
    return NEXT(isc_commit_transaction)(status, tr);
}

typedef ISC_STATUS (*isc_rollback_transaction_t)(ISC_STATUS *, isc_tr_handle *);
ISC_STATUS isc_rollback_transaction(ISC_STATUS *status, isc_tr_handle *tr) {
    note("rollback", NULL, 0);
    return NEXT(isc_rollback_transaction)(status, tr);
}
