/*
 * Prepares and runs one DSQL statement inside a transaction and turns its rows into QVariants. The
 * constructor prepares the statement, grows the output and input XSQLDAs to what the engine
 * describes, refuses transaction control and lays out one aligned output buffer with null
 * indicators. execute() binds each parameter as UTF8 text or as a blob written beforehand, then
 * opens a cursor or, for a procedure with outputs, takes its single row at once. fetch() hands out
 * that row or the next cursor row, converting each column, with scaled integers becoming exact
 * Money.
 */
#include "FirebirdStatement.h"

#include "FirebirdError.h"
#include "Money.h"

#include <QDateTime>

#include <ibase.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Character set and blob subtype numbers as the engine reports them in sqlsubtype; octets marks
// binary text columns.
constexpr int CharsetOctets = 1;
constexpr int CharsetUnicodeFss = 3;
constexpr int CharsetUtf8 = 4;
constexpr int BlobSubtypeText = 1;
constexpr int FirstJulianDay = 2400001; // day 0 of the engine's dates: 17 November 1858
constexpr qint64 TimeUnitsPerMs = 10;   // the engine counts time in 1/10000 s

// XSQLDAs come from calloc, so they are released with free.
struct SqldaDeleter {
    void operator()(XSQLDA *p) const { std::free(p); }
};
using Sqlda = std::unique_ptr<XSQLDA, SqldaDeleter>;

Sqlda allocateSqlda(int count) {
    // A count below 1 still gets room for one column; sqln records the capacity that describe()
    // compares with sqld.
    const int n = count < 1 ? 1 : count;
    auto *p = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    if (!p)
        throw std::bad_alloc();
    p->version = SQLDA_VERSION1;
    p->sqln = short(n);
    return Sqlda(p);
}

int baseType(const XSQLVAR &var) {
    // The low bit of sqltype only marks a nullable column; clearing it leaves the type, so
    // SQL_LONG | 1 becomes SQL_LONG.
    return var.sqltype & ~1;
}

qint64 pow10(int n) {
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Buffer bytes a value of this column needs.
int bufferSize(const XSQLVAR &var) {
    switch (baseType(var)) {
    case SQL_TEXT:
        // CHAR fills sqllen bytes; VARCHAR puts a two-byte length before its text.
        return var.sqllen;
    case SQL_VARYING:
        return var.sqllen + 2;
    case SQL_SHORT:
        return sizeof(ISC_SHORT);
    case SQL_LONG:
        return sizeof(ISC_LONG);
    case SQL_INT64:
        return sizeof(ISC_INT64);
    case SQL_FLOAT:
        return sizeof(float);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return sizeof(double);
    case SQL_TIMESTAMP:
        return sizeof(ISC_TIMESTAMP);
    case SQL_TYPE_DATE:
        return sizeof(ISC_DATE);
    case SQL_TYPE_TIME:
        return sizeof(ISC_TIME);
    case SQL_BLOB:
    case SQL_ARRAY:
    case SQL_QUAD:
        // Blobs and arrays arrive as an id, read separately by readBlob.
        return sizeof(ISC_QUAD);
    case SQL_BOOLEAN:
        return sizeof(FB_BOOLEAN);
    default:
        return 0;
    }
}

int charsetOf(const XSQLVAR &var) {
    // The low byte of sqlsubtype is the character set id; the upper bits are dropped.
    return var.sqlsubtype & 0xff;
}

// sqllen counts bytes, so it is divided by the most bytes a character can take; a UTF8 VARCHAR(10)
// has sqllen 40 and gives 10.
int charactersOf(const XSQLVAR &var) {
    switch (charsetOf(var)) {
    case CharsetUtf8:
        return var.sqllen / 4;
    case CharsetUnicodeFss:
        return var.sqllen / 3;
    default:
        return var.sqllen;
    }
}

FieldDef fieldOf(const XSQLVAR &var) {
    FieldDef f;
    // The alias is preferred; without one the column's own name is used.
    f.name = QString::fromUtf8(var.aliasname, var.aliasname_length);
    if (f.name.isEmpty())
        f.name = QString::fromUtf8(var.sqlname, var.sqlname_length);
    switch (baseType(var)) {
    case SQL_TEXT:
    case SQL_VARYING:
        // Octets text is raw bytes, so it is reported as a blob of sqllen bytes.
        if (charsetOf(var) == CharsetOctets) {
            f.kind = FieldKind::Blob;
            f.size = var.sqllen;
        } else {
            f.kind = FieldKind::Text;
            f.size = charactersOf(var);
        }
        break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A negative scale marks NUMERIC/DECIMAL; the scale is capped at Money::Scale because
        // moneyOf rounds extra digits away, and size is the most digits the storage holds: 4, 9 or
        // 18.
        if (var.sqlscale < 0) {
            f.kind = FieldKind::Decimal;
            f.scale = qMin(-int(var.sqlscale), Money::Scale);
            f.size = baseType(var) == SQL_SHORT ? 4 : baseType(var) == SQL_LONG ? 9 : 18;
        } else {
            f.kind = FieldKind::Integer;
        }
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        f.kind = FieldKind::Float;
        break;
    case SQL_TIMESTAMP:
        f.kind = FieldKind::DateTime;
        break;
    case SQL_TYPE_DATE:
        f.kind = FieldKind::Date;
        break;
    case SQL_TYPE_TIME:
        f.kind = FieldKind::Time;
        break;
    case SQL_BLOB:
        // Only blob subtype 1 is decoded as text; other blobs stay bytes.
        f.kind = var.sqlsubtype == BlobSubtypeText ? FieldKind::Text : FieldKind::Blob;
        break;
    case SQL_BOOLEAN:
        f.kind = FieldKind::Integer;
        break;
    default: // SQL_NULL, arrays: nothing the program reads
        f.kind = FieldKind::Text;
        break;
    }
    return f;
}

QDate dateOf(ISC_DATE d) {
    // Engine dates count days from its day 0, so adding that day's Julian number gives QDate's; 0
    // becomes 17 November 1858.
    return QDate::fromJulianDay(qint64(d) + FirstJulianDay);
}

QTime timeOf(ISC_TIME t) {
    // Dividing by 10 drops the sub-millisecond digit: 360000000 units are 36000000 ms, which is
    // 10:00:00.
    return QTime::fromMSecsSinceStartOfDay(int(qint64(t) / TimeUnitsPerMs));
}

Money moneyOf(qint64 value, int scale) {
    // scale < 0: the value counts 10^scale
    const int decimals = -scale;
    // Few enough decimals: scaled up exactly. With a Money::Scale of 4, 12345 at scale -2 (123.45)
    // becomes 1234500 units.
    if (decimals <= Money::Scale) {
        // The product goes through 128 bits so a large INT64 scaled up is range-checked rather
        // than wrapping.
        const __int128 units = __int128(value) * pow10(Money::Scale - decimals);
        if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
            throw FirebirdError(QStringLiteral("numeric value out of the range of amounts"));
        return Money::fromUnits(qint64(units));
    }
    // More decimals than Money keeps: the magnitude is rounded half away from zero. With
    // Money::Scale 4, -1234565 at scale -6 gives (1234565 + 50) / 100 = 12346, so -12346 units.
    const qint64 divisor = pow10(decimals - Money::Scale);
    const bool negative = value < 0;
    // Negating the smallest INT64 does not fit in 64 bits, hence the 128-bit magnitude.
    const unsigned __int128 magnitude = negative ? -__int128(value) : __int128(value);
    const qint64 q = qint64((magnitude + divisor / 2) / divisor);
    return Money::fromUnits(negative ? -q : q);
}

// Text handed to the engine for a parameter that is not a blob.
QByteArray parameterText(const QVariant &value, int type) {
    // Each case spells the value in a form the engine can parse from text, since bind() sends
    // every non-blob parameter as CHAR.
    switch (value.typeId()) {
    case QMetaType::Bool:
        // A BOOLEAN target takes TRUE/FALSE; any other gets 1/0.
        if (type == SQL_BOOLEAN)
            return value.toBool() ? "TRUE" : "FALSE";
        return value.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits keep a double exact through the text round trip.
        return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QDate:
        // Fixed layouts with milliseconds, not dependent on the locale.
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
    case QMetaType::QByteArray:
        return value.toByteArray();
    default:
        break;
    }
    // Money is a custom metatype, so it is matched after the switch; its plain text keeps every
    // digit.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toPlainString().toLatin1();
    return value.toString().toUtf8();
}

bool isNullValue(const QVariant &value) {
    // Both an invalid QVariant and a typed null bind as SQL NULL.
    return !value.isValid() || value.isNull();
}

} // namespace

// Owned by the statement: out and in describe result columns and parameters, and the buffers hold
// the data their sqldata and sqlind pointers refer to, so they must not be reallocated between
// binding or allocating and using them.
struct FirebirdStatement::Private {
    FirebirdTransaction *transaction = nullptr;
    FirebirdHandle statement = 0;
    int type = 0;
    Sqlda out;
    Sqlda in;
    QList<FieldDef> fields;
    // max_align_t elements give every slot an alignment fit for any engine type.
    std::vector<std::max_align_t> outBuffer;
    std::vector<short> outNulls;
    std::vector<std::max_align_t> inBuffer;
    std::vector<short> inNulls;
    // Set by execute() when result columns exist, cleared by closeCursor().
    bool cursorOpen = false;
    bool singletonPending = false; // a procedure's output row waiting for fetch()

    ~Private() {
        if (statement) {
            ISC_STATUS_ARRAY status;
            // DSQL_drop frees the handle entirely; errors are ignored in a destructor.
            isc_dsql_free_statement(status, &statement, DSQL_drop);
        }
    }

    [[noreturn]] void fail(const ISC_STATUS *status) const { throw FirebirdError::fromStatus(status); }

    void describe(Sqlda &sqlda, bool bind) {
        ISC_STATUS_ARRAY status;
        // The first describe fills at most sqln entries but sets sqld to the real count; when that
        // is larger, a big enough XSQLDA replaces the old one and is described again.
        if (sqlda->sqld > sqlda->sqln) {
            sqlda = allocateSqlda(sqlda->sqld);
            const bool failed = bind ? isc_dsql_describe_bind(status, &statement, SQL_DIALECT_V6, sqlda.get())
                                     : isc_dsql_describe(status, &statement, SQL_DIALECT_V6, sqlda.get());
            if (failed)
                fail(status);
        }
    }

    // The reply is the item tag, a two-byte little-endian length and the value, read with
    // isc_vax_integer.
    int statementType() {
        const char items[] = {isc_info_sql_stmt_type};
        char buffer[16] = {};
        ISC_STATUS_ARRAY status;
        if (isc_dsql_sql_info(status, &statement, sizeof items, items, sizeof buffer, buffer))
            fail(status);
        // An unexpected reply counts as type 0, which matches none of the checked types.
        if (buffer[0] != isc_info_sql_stmt_type)
            return 0;
        const short length = short(isc_vax_integer(buffer + 1, 2));
        return int(isc_vax_integer(buffer + 3, length));
    }

    void allocateOutput() {
        size_t offset = 0;
        std::vector<size_t> offsets(out->sqld);
        for (int i = 0; i < out->sqld; ++i) {
            // Each slot is rounded up to the alignment; with 16-byte alignment an INT64, a UTF8
            // VARCHAR(10) of 42 bytes and a DATE land at 0, 16 and 64.
            offsets[i] = offset;
            const size_t size = size_t(bufferSize(out->sqlvar[i]));
            offset += (size + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                      alignof(std::max_align_t);
        }
        // Dividing by sizeof rounds down, so one more element keeps every offset inside the buffer
        // and the vector is never empty.
        outBuffer.assign(offset / sizeof(std::max_align_t) + 1, std::max_align_t{});
        outNulls.assign(size_t(out->sqld), 0);
        char *base = reinterpret_cast<char *>(outBuffer.data());
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR &var = out->sqlvar[i];
            var.sqldata = base + offsets[i];
            var.sqlind = &outNulls[size_t(i)];
            // Every column is made nullable so the engine always writes its indicator, which
            // value() reads first.
            var.sqltype = short(var.sqltype | 1);
            // fields is built once, in column order, and is what fields() and fetchAll() report.
            fields.append(fieldOf(var));
        }
    }

    // Reads the blob on the statement's attachment and transaction, segment by segment, into one
    // array.
    QByteArray readBlob(ISC_QUAD id) {
        ISC_STATUS_ARRAY status;
        FirebirdHandle blob = 0;
        if (isc_open_blob2(status, transaction->connection().handle(), transaction->handle(), &blob, &id, 0,
                           nullptr))
            fail(status);
        QByteArray bytes;
        char segment[32768];
        for (;;) {
            unsigned short length = 0;
            const ISC_STATUS rc = isc_get_segment(status, &blob, &length, sizeof segment, segment);
            if (rc == isc_segstr_eof)
                break;
            // isc_segment means the segment filled the buffer and more follows; its bytes are
            // still appended, and isc_segstr_eof ends the loop.
            if (rc != 0 && rc != isc_segment) {
                // The error is taken before isc_cancel_blob reuses the status vector.
                const FirebirdError error = FirebirdError::fromStatus(status);
                isc_cancel_blob(status, &blob);
                throw error;
            }
            bytes.append(segment, length);
        }
        isc_close_blob(status, &blob);
        return bytes;
    }

    // Creates a blob in the current transaction and returns its id, which bind() passes as the
    // parameter; an empty array makes an empty blob.
    ISC_QUAD writeBlob(const QByteArray &bytes) {
        ISC_STATUS_ARRAY status;
        FirebirdHandle blob = 0;
        ISC_QUAD id{};
        if (isc_create_blob2(status, transaction->connection().handle(), transaction->handle(), &blob, &id, 0,
                             nullptr))
            fail(status);
        // Segment lengths are unsigned short, so 70000 bytes go as 32000, 32000 and 6000.
        constexpr qsizetype Chunk = 32000;
        for (qsizetype at = 0; at < bytes.size(); at += Chunk) {
            const qsizetype length = qMin(Chunk, bytes.size() - at);
            if (isc_put_segment(status, &blob, static_cast<unsigned short>(length), bytes.constData() + at)) {
                const FirebirdError error = FirebirdError::fromStatus(status);
                isc_cancel_blob(status, &blob);
                throw error;
            }
        }
        if (isc_close_blob(status, &blob))
            fail(status);
        return id;
    }

    QVariant value(int i) {
        const XSQLVAR &var = out->sqlvar[i];
        // The indicator is checked first, so NULL of any type is an invalid QVariant.
        if (*var.sqlind < 0)
            return QVariant();
        const FieldDef &field = fields[i];
        const char *data = var.sqldata;
        switch (baseType(var)) {
        case SQL_TEXT: {
            if (field.kind == FieldKind::Blob)
                return QByteArray(data, var.sqllen);
            int length = var.sqllen;
            // CHAR arrives padded with spaces to sqllen bytes; the padding is cut off.
            while (length > 0 && data[length - 1] == ' ')
                --length;
            return QString::fromUtf8(data, length);
        }
        case SQL_VARYING: {
            short length;
            // The first two bytes hold the actual length; the text follows.
            std::memcpy(&length, data, sizeof length);
            if (field.kind == FieldKind::Blob)
                return QByteArray(data + 2, length);
            return QString::fromUtf8(data + 2, length);
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            qint64 v;
            if (baseType(var) == SQL_SHORT) {
                ISC_SHORT s;
                std::memcpy(&s, data, sizeof s);
                v = s;
            } else if (baseType(var) == SQL_LONG) {
                ISC_LONG l;
                std::memcpy(&l, data, sizeof l);
                v = l;
            } else {
                ISC_INT64 w;
                std::memcpy(&w, data, sizeof w);
                v = w;
            }
            // Scaled integers become Money so NUMERIC(18,4) stays exact; plain integers of each
            // width become qint64.
            if (field.kind == FieldKind::Decimal)
                return QVariant::fromValue(moneyOf(v, var.sqlscale));
            return QVariant::fromValue(v);
        }
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, data, sizeof f);
            return double(f);
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double f;
            std::memcpy(&f, data, sizeof f);
            return f;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, data, sizeof ts);
            // Date and time are combined with no zone given, so QDateTime takes local time.
            return QDateTime(dateOf(ts.timestamp_date), timeOf(ts.timestamp_time));
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, data, sizeof d);
            return dateOf(d);
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, data, sizeof t);
            return timeOf(t);
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, data, sizeof id);
            // Each blob column means a separate read of the whole blob during fetch().
            const QByteArray bytes = readBlob(id);
            if (field.kind == FieldKind::Text)
                return QString::fromUtf8(bytes);
            return bytes;
        }
        case SQL_BOOLEAN: {
            FB_BOOLEAN b;
            std::memcpy(&b, data, sizeof b);
            // qint64 0 or 1, matching the Integer kind fieldOf gave booleans.
            return QVariant::fromValue(qint64(b ? 1 : 0));
        }
        default:
            return QVariant();
        }
    }

    void bind(const QVariantList &parameters) {
        // Two passes follow: the first turns each value into text or a written blob id and sets
        // the null indicators, the second copies them into inBuffer and points each XSQLVAR at its
        // slot.
        if (parameters.size() != in->sqld)
            throw FirebirdError(QStringLiteral("the statement takes %1 parameters, %2 were given")
                                    .arg(in->sqld)
                                    .arg(parameters.size()));
        // Describe again: a previous bind replaced the types.
        if (in->sqld > 0) {
            ISC_STATUS_ARRAY status;
            if (isc_dsql_describe_bind(status, &statement, SQL_DIALECT_V6, in.get()))
                fail(status);
        }
        std::vector<QByteArray> texts(size_t(in->sqld));
        std::vector<ISC_QUAD> blobs(size_t(in->sqld));
        inNulls.assign(size_t(in->sqld), 0);
        for (int i = 0; i < in->sqld; ++i) {
            XSQLVAR &var = in->sqlvar[i];
            const QVariant &v = parameters[i];
            const int type = baseType(var);
            var.sqlind = &inNulls[size_t(i)];
            if (isNullValue(v)) {
                inNulls[size_t(i)] = -1;
                // sqldata is left unset; the -1 indicator is all the engine reads.
                var.sqltype = short(type | 1);
                continue;
            }
            if (type == SQL_BLOB) {
                // Bytes go into the blob as they are, anything else as UTF-8; the blob is written
                // now, before the statement runs, in the same transaction.
                const QByteArray bytes =
                    v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                blobs[size_t(i)] = writeBlob(bytes);
                var.sqltype = short(SQL_BLOB | 1);
                continue;
            }
            texts[size_t(i)] = parameterText(v, type);
            // sqllen is a short, so text over 32767 bytes is refused, naming the 1-based
            // parameter.
            if (texts[size_t(i)].size() > std::numeric_limits<short>::max())
                throw FirebirdError(QStringLiteral("parameter %1 is too long").arg(i + 1));
        }
        // Copy into one buffer only now: the texts and blob ids above must stay put.
        size_t total = 0;
        // Each slot reserves at least a blob id's size plus one max_align_t, covering the rounding
        // up in the copy loop.
        for (int i = 0; i < in->sqld; ++i)
            total +=
                size_t(qMax(texts[size_t(i)].size(), qsizetype(sizeof(ISC_QUAD)))) + sizeof(std::max_align_t);
        inBuffer.assign(total / sizeof(std::max_align_t) + 1, std::max_align_t{});
        char *cursor = reinterpret_cast<char *>(inBuffer.data());
        for (int i = 0; i < in->sqld; ++i) {
            XSQLVAR &var = in->sqlvar[i];
            if (inNulls[size_t(i)] < 0)
                continue;
            if (baseType(var) == SQL_BLOB) {
                // The blob id keeps the described blob type, so the engine takes it as a blob
                // reference.
                std::memcpy(cursor, &blobs[size_t(i)], sizeof(ISC_QUAD));
                var.sqldata = cursor;
                cursor += sizeof(std::max_align_t) *
                          ((sizeof(ISC_QUAD) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
                continue;
            }
            const QByteArray &text = texts[size_t(i)];
            std::memcpy(cursor, text.constData(), size_t(text.size()));
            var.sqldata = cursor;
            // Other parameters are described anew as nullable UTF8 CHAR of exactly the text's
            // length; the engine converts that to the column's type.
            var.sqltype = SQL_TEXT | 1;
            var.sqlsubtype = CharsetUtf8;
            var.sqlscale = 0;
            var.sqllen = short(text.size());
            const size_t used = size_t(text.size());
            cursor +=
                sizeof(std::max_align_t) * ((used + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
        }
    }

    void closeCursor() {
        if (!cursorOpen)
            return;
        cursorOpen = false;
        ISC_STATUS_ARRAY status;
        // DSQL_close ends the cursor but keeps the statement prepared for the next execute().
        isc_dsql_free_statement(status, &statement, DSQL_close);
    }
};

FirebirdStatement::FirebirdStatement(FirebirdTransaction &transaction, const QString &sql)
    : d(std::make_unique<Private>()) {
    d->transaction = &transaction;
    // d already exists, so a throw from here on still runs ~Private, which drops an allocated
    // statement handle.
    if (!transaction.isActive())
        throw FirebirdError(QStringLiteral("the transaction is no longer active"));
    ISC_STATUS_ARRAY status;
    if (isc_dsql_allocate_statement(status, transaction.connection().handle(), &d->statement))
        d->fail(status);
    // Room for 16 columns first; describe() grows it when there are more.
    d->out = allocateSqlda(16);
    const QByteArray text = sql.toUtf8();
    // The prepare call takes the length as an unsigned short, so longer SQL is refused first.
    if (text.size() > std::numeric_limits<unsigned short>::max())
        throw FirebirdError(QStringLiteral("the statement is longer than 65535 bytes"));
    if (isc_dsql_prepare(status, transaction.handle(), &d->statement,
                         static_cast<unsigned short>(text.size()), text.constData(), SQL_DIALECT_V6,
                         d->out.get()))
        d->fail(status);
    d->describe(d->out, false);
    d->type = d->statementType();
    // Statements that start, commit or roll back a transaction are refused; the SQL goes into the
    // message.
    if (d->type == isc_info_sql_stmt_start_trans || d->type == isc_info_sql_stmt_commit ||
        d->type == isc_info_sql_stmt_rollback)
        throw FirebirdError(QStringLiteral("transaction control is not allowed in a statement: ") + sql);
    d->in = allocateSqlda(16);
    if (isc_dsql_describe_bind(status, &d->statement, SQL_DIALECT_V6, d->in.get()))
        d->fail(status);
    d->describe(d->in, true);
    // The buffers are laid out only once the final output XSQLDA exists, since its sqlvar entries
    // point into them.
    d->allocateOutput();
}

FirebirdStatement::~FirebirdStatement() = default;

int FirebirdStatement::parameterCount() const {
    // execute() requires a list of exactly this length.
    return d->in->sqld;
}

const QList<FieldDef> &FirebirdStatement::fields() const {
    return d->fields;
}

bool FirebirdStatement::hasResultSet() const {
    return d->out->sqld > 0;
}

void FirebirdStatement::execute(const QVariantList &parameters) {
    if (!d->transaction->isActive())
        throw FirebirdError(QStringLiteral("the transaction is no longer active"));
    // A cursor left open by an earlier run, or an unfetched procedure row, is dropped before the
    // new run.
    d->closeCursor();
    d->singletonPending = false;
    d->bind(parameters);
    // With no parameters a null input XSQLDA is passed.
    XSQLDA *in = d->in->sqld > 0 ? d->in.get() : nullptr;
    ISC_STATUS_ARRAY status;
    // EXECUTE PROCEDURE with outputs returns its one row in this call through execute2, with no
    // cursor; fetch() hands it out once.
    if (d->type == isc_info_sql_stmt_exec_procedure && d->out->sqld > 0) {
        if (isc_dsql_execute2(status, d->transaction->handle(), &d->statement, SQL_DIALECT_V6, in,
                              d->out.get()))
            d->fail(status);
        d->singletonPending = true;
        return;
    }
    if (isc_dsql_execute(status, d->transaction->handle(), &d->statement, SQL_DIALECT_V6, in))
        d->fail(status);
    // Statements without result columns leave no cursor, so fetch() returns false at once.
    d->cursorOpen = d->out->sqld > 0;
}

bool FirebirdStatement::fetch(QVariantList &row) {
    if (d->singletonPending) {
        d->singletonPending = false;
    } else {
        if (!d->cursorOpen)
            return false;
        ISC_STATUS_ARRAY status;
        const ISC_STATUS rc = isc_dsql_fetch(status, &d->statement, SQL_DIALECT_V6, d->out.get());
        // 100 is the engine's end of rows; closing the cursor makes further calls return false
        // without asking the engine.
        if (rc == 100) {
            d->closeCursor();
            return false;
        }
        if (rc != 0)
            d->fail(status);
    }
    // Resizing to the column count keeps a reused list free of stale values.
    row.resize(d->out->sqld);
    for (int i = 0; i < d->out->sqld; ++i)
        row[i] = d->value(i);
    return true;
}

DataTable FirebirdStatement::fetchAll() {
    // Only rows not yet fetched are included.
    DataTable table(d->fields);
    QVariantList row;
    while (fetch(row))
        table.appendRow(row);
    return table;
}

int FirebirdStatement::rowsAffected() const {
    // Sums inserts, updates and deletes; selected rows are not counted.
    const char items[] = {isc_info_sql_records};
    char buffer[64] = {};
    ISC_STATUS_ARRAY status;
    if (isc_dsql_sql_info(status, &d->statement, sizeof items, items, sizeof buffer, buffer))
        d->fail(status);
    if (buffer[0] != isc_info_sql_records)
        return 0;
    int count = 0;
    // The reply opens with the tag and a two-byte length, so the counts start 3 bytes in, each a
    // tag, a two-byte length and a value.
    const char *p = buffer + 3;
    // The bound keeps a whole tag, length and 4-byte value, 7 bytes, inside the buffer.
    while (*p != isc_info_end && p < buffer + sizeof buffer - 7) {
        const char item = *p++;
        const short length = short(isc_vax_integer(p, 2));
        p += 2;
        const long value = isc_vax_integer(p, length);
        p += length;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count ||
            item == isc_info_req_delete_count)
            count += int(value);
    }
    return count;
}
