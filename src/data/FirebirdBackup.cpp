/*
 * Runs Firebird backup and restore through the services API. Each call attaches to service_mgr
 * with the configured user, builds a request of tagged clumplets, starts the action, then polls
 * the verbose output until the service returns an empty line. Each non-empty line goes to the
 * progress callback, an empty string marks the end, and failing client calls become FirebirdError.
 * The attachment is detached when it leaves scope.
 */
#include "FirebirdBackup.h"

#include "FirebirdConfig.h"
#include "FirebirdError.h"

#include <ibase.h>

namespace {

// char() keeps only the low 8 bits of value.
void addByte(QByteArray &buffer, int value) {
    buffer.append(char(value));
}

// A clumplet with a one-byte length, as the services attach block wants it.
void addShortText(QByteArray &buffer, int tag, const QByteArray &value) {
    addByte(buffer, tag);
    // The length is one byte, so the value has to fit in 255 bytes.
    addByte(buffer, int(value.size()));
    buffer.append(value);
}

// A clumplet with a two-byte little-endian length, as the service actions want it.
void addText(QByteArray &buffer, int tag, const QByteArray &value) {
    addByte(buffer, tag);
    // A 300-byte path gives the length bytes 0x2C, 0x01.
    addByte(buffer, int(value.size() & 0xff));
    addByte(buffer, int((value.size() >> 8) & 0xff));
    buffer.append(value);
}

// Four bytes, least significant first: 4096 gives 00 10 00 00.
void addInteger(QByteArray &buffer, int tag, quint32 value) {
    addByte(buffer, tag);
    for (int shift = 0; shift < 32; shift += 8)
        addByte(buffer, int((value >> shift) & 0xff));
}

// One attachment to the services manager of the engine inside this process.
class ServiceAttachment final {
public:
    // The block starts with the version bytes, then the user name and password.
    ServiceAttachment() {
        QByteArray spb;
        addByte(spb, isc_spb_version);
        addByte(spb, isc_spb_current_version);
        addShortText(spb, isc_spb_user_name, QByteArray(FirebirdConfig::UserName));
        addShortText(spb, isc_spb_password, QByteArray(FirebirdConfig::Password));
        static const char serviceName[] = "service_mgr";
        ISC_STATUS_ARRAY status;
        if (isc_service_attach(status, 0, serviceName, &m_handle, static_cast<unsigned short>(spb.size()),
                               spb.constData()))
            throw FirebirdError::fromStatus(status, QStringLiteral("attach service_mgr"));
    }
    // The detach status is ignored, so the destructor never throws.
    ~ServiceAttachment() {
        ISC_STATUS_ARRAY status;
        isc_service_detach(status, &m_handle);
    }
    ServiceAttachment(const ServiceAttachment &) = delete;
    ServiceAttachment &operator=(const ServiceAttachment &) = delete;

    void start(const QByteArray &request, const QString &context) {
        ISC_STATUS_ARRAY status;
        if (isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(request.size()),
                              request.constData()))
            throw FirebirdError::fromStatus(status, context);
    }

    // Reads the verbose output line by line until the service is done. The engine reports the
    // failure of the task itself in the status of the query that follows it.
    void waitForEnd(const FirebirdBackup::Progress &progress, const QString &context) {
        // Progress gets an empty string at the end both on success and before an error is
        // rethrown, so a listener always sees the end.
        try {
            readLines(progress, context);
        } catch (...) {
            if (progress)
                progress(QString());
            throw;
        }
        if (progress)
            progress(QString());
    }

private:
    void readLines(const FirebirdBackup::Progress &progress, const QString &context) {
        // Each query asks for one line of the verbose output.
        const char request[] = {char(isc_info_svc_line)};
        QByteArray result(16 * 1024, Qt::Uninitialized);
        for (;;) {
            ISC_STATUS_ARRAY status;
            if (isc_service_query(status, &m_handle, nullptr, 0, nullptr, sizeof(request), request,
                                  static_cast<unsigned short>(result.size()), result.data()))
                throw FirebirdError::fromStatus(status, context);
            const char *p = result.constData();
            // The answer is the line tag, a two-byte length read by isc_vax_integer, then the
            // text.
            if (*p != isc_info_svc_line)
                throw FirebirdError(context + QStringLiteral(": unexpected answer of the services manager"));
            ++p;
            const int length = int(isc_vax_integer(p, 2));
            p += 2;
            // A zero length means the service has no more output: the task is over.
            if (length == 0)
                return;
            // Lines are trimmed, and blank ones are not forwarded.
            const QString line = QString::fromUtf8(p, length).trimmed();
            if (progress && !line.isEmpty())
                progress(line);
        }
    }

    isc_svc_handle m_handle = 0;
};

} // namespace

void FirebirdBackup::backup(const QString &databaseFile, const QString &backupFile,
                            const Progress &progress) {
    const QString context = QStringLiteral("backup %1 to %2").arg(databaseFile, backupFile);
    // The attachment stays open until waitForEnd returns and is detached at the end of the
    // function.
    ServiceAttachment service;
    QByteArray request;
    addByte(request, isc_action_svc_backup);
    addText(request, isc_spb_dbname, databaseFile.toUtf8());
    addText(request, isc_spb_bkp_file, backupFile.toUtf8());
    addByte(request, isc_spb_verbose);
    service.start(request, context);
    // Starting only queues the task in the service, so this wait is what makes backup() return
    // after the backup is done.
    service.waitForEnd(progress, context);
}

void FirebirdBackup::restore(const QString &backupFile, const QString &databaseFile, bool replace,
                             int pageSize, const Progress &progress) {
    const QString context = QStringLiteral("restore %1 to %2").arg(backupFile, databaseFile);
    ServiceAttachment service;
    QByteArray request;
    addByte(request, isc_action_svc_restore);
    addText(request, isc_spb_bkp_file, backupFile.toUtf8());
    addText(request, isc_spb_dbname, databaseFile.toUtf8());
    // res_replace lets the restore overwrite an existing databaseFile; res_create does not.
    addInteger(request, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    // The page size is passed on as given.
    addInteger(request, isc_spb_res_page_size, quint32(pageSize));
    addByte(request, isc_spb_verbose);
    service.start(request, context);
    service.waitForEnd(progress, context);
}
