/*
 * Converts a DataTable to and from two packet forms: a QDataStream binary stream and a compact
 * JSON document. load accepts either form inside a QVariant. Every cell passes through normalized
 * first, so a value of the wrong type is written as its column's type or, if it does not convert,
 * as null. writeCell and cellToJson then encode the cell, and readCell and cellFromJson decode it
 * and check it against the column kind. Both readers build a separate DataTable and assign it to
 * the caller's table only after the whole packet has been checked, so any refusal leaves the
 * target unchanged and sets the optional error text.
 */
#include "DataPacket.h"

#include "Money.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Written raw as exactly four bytes with no length prefix, and fromBinary compares exactly these
// four bytes, so the array's terminating zero never enters the packet.
constexpr char BinaryMagic[] = "LUMP";
// fromBinary accepts only this exact value, as fromText does with TextVersion; any other number
// refuses the packet before its columns are read.
constexpr quint16 BinaryVersion = 1;
constexpr int TextVersion = 1;
const QString TextTag = QStringLiteral("lumora-table");
// 2^53 = 9007199254740992, and every integer of at most this magnitude is exact in a double, so
// cellToJson writes it as a JSON number. 9007199254740993 would round, so it goes out as the
// string "9007199254740993", and cellFromJson refuses JSON numbers beyond this bound.
constexpr qint64 LargestExactDouble = qint64(1) << 53;
// Upper limit on the column count read from a binary packet, checked before any column definition
// is read.
constexpr int MaxFields = 100000;
// The writer and the reader share these formats, so a cell parses back with the format it was
// written in, and the zzz part keeps times to the millisecond.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString TimeFormat = QStringLiteral("HH:mm:ss.zzz");
const QString DateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

// Maps each kind to the name used in the "type" member of a text packet's column objects.
struct KindName {
    FieldKind kind;
    const char *name;
};

constexpr KindName KindNames[] = {
    {FieldKind::Text, "text"},   {FieldKind::Integer, "integer"}, {FieldKind::Decimal, "decimal"},
    {FieldKind::Float, "float"}, {FieldKind::Date, "date"},       {FieldKind::DateTime, "datetime"},
    {FieldKind::Time, "time"},   {FieldKind::Blob, "blob"},
};

// Linear search of KindNames. A kind missing from the table gives an empty name, which
// kindFromName refuses when the packet is loaded.
QString kindName(FieldKind kind) {
    for (const KindName &k : KindNames)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    return {};
}

// Reverse of kindName. For a name not in KindNames it returns false and leaves kind untouched.
bool kindFromName(const QString &name, FieldKind &kind) {
    for (const KindName &k : KindNames)
        if (name == QLatin1String(k.name)) {
            kind = k.kind;
            return true;
        }
    return false;
}

// Treats every integer from Text to Blob inclusive as a kind, which is what lets fromBinary cast
// the stored byte to FieldKind.
bool isKnownKind(int value) {
    return value >= int(FieldKind::Text) && value <= int(FieldKind::Blob);
}

// An invalid QVariant and a valid but null one both count as a null cell.
bool isNullCell(const QVariant &v) {
    return !v.isValid() || v.isNull();
}

// A cell as its column's C++ type; invalid for null and for values that do not convert (a
// window that put the wrong type into a cell).
QVariant normalized(const QVariant &v, FieldKind kind) {
    if (isNullCell(v))
        return {};
    switch (kind) {
    case FieldKind::Text:
        return v.typeId() == QMetaType::QString ? v : QVariant(v.toString());
    // For an Integer column the string "42" becomes qint64 42, while "4x" fails toLongLong and
    // becomes invalid, which both writers then store as null.
    case FieldKind::Integer: {
        if (v.typeId() == QMetaType::LongLong)
            return v;
        bool ok = false;
        const qint64 i = v.toLongLong(&ok);
        return ok ? QVariant::fromValue(i) : QVariant();
    }
    case FieldKind::Decimal: {
        // A Decimal cell that is not already Money goes through Money::parse of its text. If the
        // parse fails, the result is invalid, and the cell is written as null.
        if (v.metaType() == QMetaType::fromType<Money>())
            return v;
        const std::optional<Money> m = Money::parse(v.toString());
        return m ? QVariant::fromValue(*m) : QVariant();
    }
    case FieldKind::Float: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case FieldKind::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldKind::DateTime: {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldKind::Time: {
        const QTime t = v.toTime();
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldKind::Blob:
        return v.typeId() == QMetaType::QByteArray ? v : QVariant(v.toByteArray());
    }
    return {};
}

void setError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

// Binary --------------------------------------------------------------------------------------

void writeCell(QDataStream &out, const QVariant &cell, FieldKind kind) {
    const QVariant v = normalized(cell, kind);
    // The flag byte is 0 when a value follows and 1 for null, with nothing after it; readCell
    // refuses any other flag value.
    out << quint8(v.isValid() ? 0 : 1);
    if (!v.isValid())
        return;
    switch (kind) {
    case FieldKind::Text:
        out << v.toString();
        break;
    case FieldKind::Integer:
        out << v.toLongLong();
        break;
    case FieldKind::Decimal:
        // Money is stored as its raw units count rather than as text, so Money::fromUnits gives
        // back the exact amount.
        out << qint64(v.value<Money>().units());
        break;
    case FieldKind::Float:
        out << v.toDouble();
        break;
    // Dates go out as Julian day numbers, and date-times as that day plus milliseconds since
    // midnight, so only the date and the clock time are kept.
    case FieldKind::Date:
        out << qint64(v.toDate().toJulianDay());
        break;
    case FieldKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        out << qint64(dt.date().toJulianDay()) << qint32(dt.time().msecsSinceStartOfDay());
        break;
    }
    case FieldKind::Time:
        out << qint32(v.toTime().msecsSinceStartOfDay());
        break;
    case FieldKind::Blob:
        out << v.toByteArray();
        break;
    }
}

// Reads one cell laid out by writeCell. After the reads, the stream status catches a packet that
// ends in the middle of a value.
bool readCell(QDataStream &in, FieldKind kind, QVariant &cell) {
    quint8 isNull = 0;
    in >> isNull;
    if (isNull > 1)
        return false;
    if (isNull) {
        cell = QVariant();
        return in.status() == QDataStream::Ok;
    }
    switch (kind) {
    case FieldKind::Text: {
        QString s;
        in >> s;
        // A null QString from the stream is replaced by a non-null empty string, so a cell whose
        // flag said a value follows is never left holding a null string.
        cell = s.isNull() ? QString(QLatin1String("")) : s;
        break;
    }
    case FieldKind::Integer: {
        qint64 i;
        in >> i;
        cell = QVariant::fromValue(i);
        break;
    }
    case FieldKind::Decimal: {
        qint64 units;
        in >> units;
        cell = QVariant::fromValue(Money::fromUnits(units));
        break;
    }
    case FieldKind::Float: {
        double d;
        in >> d;
        cell = d;
        break;
    }
    case FieldKind::Date: {
        qint64 day;
        in >> day;
        // An invalid Julian day refuses the packet instead of loading an invalid date; the time
        // checks below do the same for milliseconds outside a day.
        const QDate d = QDate::fromJulianDay(day);
        if (!d.isValid())
            return false;
        cell = d;
        break;
    }
    case FieldKind::DateTime: {
        qint64 day;
        qint32 ms;
        in >> day >> ms;
        const QDate d = QDate::fromJulianDay(day);
        const QTime t = QTime::fromMSecsSinceStartOfDay(ms);
        if (!d.isValid() || !t.isValid())
            return false;
        cell = QDateTime(d, t);
        break;
    }
    case FieldKind::Time: {
        qint32 ms;
        in >> ms;
        const QTime t = QTime::fromMSecsSinceStartOfDay(ms);
        if (!t.isValid())
            return false;
        cell = t;
        break;
    }
    case FieldKind::Blob: {
        QByteArray b;
        in >> b;
        // Same rule as for text: a null array becomes an empty, non-null one, so only the flag
        // byte makes a cell null.
        cell = b.isNull() ? QByteArray("") : b;
        break;
    }
    }
    return in.status() == QDataStream::Ok;
}

// Text ----------------------------------------------------------------------------------------

QJsonValue cellToJson(const QVariant &cell, FieldKind kind) {
    // Cells that fail normalized become JSON null, exactly like real nulls.
    const QVariant v = normalized(cell, kind);
    if (!v.isValid())
        return QJsonValue(QJsonValue::Null);
    switch (kind) {
    case FieldKind::Text:
        return v.toString();
    case FieldKind::Integer: {
        const qint64 i = v.toLongLong();
        if (i >= -LargestExactDouble && i <= LargestExactDouble)
            return QJsonValue(i);
        return QString::number(i);
    }
    case FieldKind::Decimal:
        return v.value<Money>().toPlainString();
    case FieldKind::Float: {
        const double d = v.toDouble();
        // JSON has no NaN or infinity, so these values, and the negative zero below, go out as the
        // strings that cellFromJson looks for.
        if (std::isnan(d))
            return QStringLiteral("nan");
        if (std::isinf(d))
            return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
        if (d == 0 && std::signbit(d)) // JSON numbers lose the sign of zero
            return QStringLiteral("-0");
        return d;
    }
    case FieldKind::Date:
        return v.toDate().toString(DateFormat);
    case FieldKind::DateTime:
        return v.toDateTime().toString(DateTimeFormat);
    case FieldKind::Time:
        return v.toTime().toString(TimeFormat);
    case FieldKind::Blob:
        // Base64 output is plain ASCII, so reading it as Latin-1 leaves it unchanged.
        return QString::fromLatin1(v.toByteArray().toBase64());
    }
    return QJsonValue(QJsonValue::Null);
}

// Returns false for a value that does not fit the column kind. A JSON null is accepted for every
// kind and becomes an invalid QVariant.
bool cellFromJson(const QJsonValue &json, FieldKind kind, QVariant &cell) {
    if (json.isNull()) {
        cell = QVariant();
        return true;
    }
    switch (kind) {
    case FieldKind::Text:
        if (!json.isString())
            return false;
        cell = json.toString();
        return true;
    case FieldKind::Integer: {
        if (json.isDouble()) {
            const double d = json.toDouble();
            // A number must be whole and within ±2^53: 12.5 and 1e17 are refused, while 42.0
            // becomes 42.
            if (d != std::floor(d) || std::fabs(d) > double(LargestExactDouble))
                return false;
            cell = QVariant::fromValue(qint64(d));
            return true;
        }
        bool ok = false;
        // Otherwise the value must be a string holding a 64-bit integer, which is the form
        // cellToJson uses beyond 2^53; the isString test refuses a bool, array or object.
        const qint64 i = json.toString().toLongLong(&ok);
        if (!json.isString() || !ok)
            return false;
        cell = QVariant::fromValue(i);
        return true;
    }
    case FieldKind::Decimal: {
        // Amounts are accepted only as strings, so no digit ever passes through a double.
        if (!json.isString())
            return false;
        const std::optional<Money> m = Money::parse(json.toString());
        if (!m)
            return false;
        cell = QVariant::fromValue(*m);
        return true;
    }
    case FieldKind::Float:
        if (json.isDouble()) {
            cell = json.toDouble();
            return true;
        }
        // Apart from plain numbers, only the four special strings that cellToJson writes are
        // accepted; any other string refuses the packet.
        if (json.toString() == QLatin1String("nan"))
            cell = std::numeric_limits<double>::quiet_NaN();
        else if (json.toString() == QLatin1String("inf"))
            cell = std::numeric_limits<double>::infinity();
        else if (json.toString() == QLatin1String("-inf"))
            cell = -std::numeric_limits<double>::infinity();
        else if (json.toString() == QLatin1String("-0"))
            cell = -0.0;
        else
            return false;
        return true;
    case FieldKind::Date: {
        // Parsed with the same format the writer uses. A non-string, or a text not in that format,
        // fails the isString or validity test and is refused.
        const QDate d = QDate::fromString(json.toString(), DateFormat);
        if (!json.isString() || !d.isValid())
            return false;
        cell = d;
        return true;
    }
    case FieldKind::DateTime: {
        const QDateTime d = QDateTime::fromString(json.toString(), DateTimeFormat);
        if (!json.isString() || !d.isValid())
            return false;
        cell = d;
        return true;
    }
    case FieldKind::Time: {
        const QTime t = QTime::fromString(json.toString(), TimeFormat);
        if (!json.isString() || !t.isValid())
            return false;
        cell = t;
        return true;
    }
    case FieldKind::Blob: {
        if (!json.isString())
            return false;
        // AbortOnBase64DecodingErrors makes a character outside the base64 alphabet fail the
        // decode instead of being skipped.
        const auto decoded = QByteArray::fromBase64Encoding(json.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        // A null decode result becomes an empty array, so an empty blob is not taken for a null
        // cell.
        cell = decoded.decoded.isNull() ? QByteArray("") : decoded.decoded;
        return true;
    }
    }
    return false;
}

} // namespace

// Layout: magic, quint16 version and qint32 column count; then name, kind byte, size and scale for
// each column; then a qint32 row count and the cells row by row.
QByteArray DataPacket::toBinary(const DataTable &table) {
    QByteArray packet;
    QDataStream out(&packet, QIODevice::WriteOnly);
    // fromBinary pins the same stream version, so QString, QByteArray and double are encoded
    // identically on both sides.
    out.setVersion(QDataStream::Qt_6_4);
    out.writeRawData(BinaryMagic, 4);
    out << BinaryVersion << qint32(table.fieldCount());
    for (const FieldDef &f : table.fields())
        out << f.name << quint8(f.kind) << qint32(f.size) << qint32(f.scale);
    out << qint32(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.fieldCount(); ++c)
            writeCell(out, table.value(r, c), table.fields()[c].kind);
    return packet;
}

bool DataPacket::fromBinary(const QByteArray &packet, DataTable &table, QString *error) {
    QDataStream in(packet);
    in.setVersion(QDataStream::Qt_6_4);
    char magic[4] = {};
    quint16 version = 0;
    // readRawData returns fewer than 4 on a shorter packet, which is refused in the same way as
    // wrong magic bytes.
    if (in.readRawData(magic, 4) != 4 || std::memcmp(magic, BinaryMagic, 4) != 0) {
        setError(error, QStringLiteral("not a binary data packet"));
        return false;
    }
    in >> version;
    if (version != BinaryVersion) {
        setError(error, QStringLiteral("binary data packet of unknown version %1").arg(version));
        return false;
    }
    // Preset to -1 so that a failed read, besides setting the stream status, also leaves a count
    // that the range test refuses.
    qint32 fieldCount = -1;
    in >> fieldCount;
    if (in.status() != QDataStream::Ok || fieldCount < 0 || fieldCount > MaxFields) {
        setError(error, QStringLiteral("binary data packet: bad column count"));
        return false;
    }
    QList<FieldDef> fields;
    for (int i = 0; i < fieldCount; ++i) {
        FieldDef f;
        quint8 kind = 0;
        qint32 size = 0, scale = 0;
        in >> f.name >> kind >> size >> scale;
        // The status test catches a packet cut off inside the column list. Size and scale are
        // taken as read, with no range check.
        if (in.status() != QDataStream::Ok || !isKnownKind(kind)) {
            setError(error, QStringLiteral("binary data packet: bad column %1").arg(i + 1));
            return false;
        }
        f.kind = FieldKind(kind);
        f.size = size;
        f.scale = scale;
        fields.append(f);
    }
    qint32 rowCount = -1;
    in >> rowCount;
    // Every row takes at least one byte per column: a larger count is damage, not data.
    const qint64 remaining = packet.size() - in.device()->pos();
    // With 10 bytes left and 3 columns, at most 3 rows can fit. A zero-column table skips this
    // bound, since its rows take no bytes.
    if (in.status() != QDataStream::Ok || rowCount < 0 ||
        (fieldCount > 0 && rowCount > remaining / fieldCount)) {
        setError(error, QStringLiteral("binary data packet: bad row count"));
        return false;
    }
    // Rows go into a separate table, and table is assigned only after the trailing-bytes check, so
    // any failure leaves the caller's table as it was.
    DataTable result(fields);
    QVariantList row;
    for (int r = 0; r < rowCount; ++r) {
        // row is reused for each row. resize keeps it at fieldCount entries, and each entry is
        // overwritten before appendRow.
        row.resize(fieldCount);
        for (int c = 0; c < fieldCount; ++c)
            if (!readCell(in, fields[c].kind, row[c])) {
                setError(error, QStringLiteral("binary data packet: bad value in row %1, column %2")
                                    .arg(r + 1)
                                    .arg(c + 1));
                return false;
            }
        result.appendRow(row);
    }
    // Bytes left after the last row mean the counts did not describe the packet, so it is refused
    // rather than partly loaded.
    if (!in.atEnd()) {
        setError(error, QStringLiteral("binary data packet: data after the last row"));
        return false;
    }
    table = std::move(result);
    return true;
}

// Each column becomes an object with name, type, size and scale, and each row becomes an array of
// cellToJson values in column order.
QString DataPacket::toText(const DataTable &table) {
    QJsonArray fields;
    for (const FieldDef &f : table.fields())
        fields.append(QJsonObject{{QStringLiteral("name"), f.name},
                                  {QStringLiteral("type"), kindName(f.kind)},
                                  {QStringLiteral("size"), f.size},
                                  {QStringLiteral("scale"), f.scale}});
    QJsonArray rows;
    for (int r = 0; r < table.rowCount(); ++r) {
        QJsonArray row;
        for (int c = 0; c < table.fieldCount(); ++c)
            row.append(cellToJson(table.value(r, c), table.fields()[c].kind));
        rows.append(row);
    }
    const QJsonObject root{{QStringLiteral("packet"), TextTag},
                           {QStringLiteral("version"), TextVersion},
                           {QStringLiteral("fields"), fields},
                           {QStringLiteral("rows"), rows}};
    // The compact JSON bytes are UTF-8, decoded back to a QString so the packet can be kept and
    // passed around as text.
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

bool DataPacket::fromText(const QString &packet, DataTable &table, QString *error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(packet.toUtf8(), &parseError);
    // The error text carries Qt's parse message and the byte offset where parsing stopped.
    if (parseError.error != QJsonParseError::NoError) {
        setError(error, QStringLiteral("text data packet does not parse: %1 at offset %2")
                            .arg(parseError.errorString())
                            .arg(parseError.offset));
        return false;
    }
    // doc.object() is empty for a document that is not an object, so either the isObject test or
    // the tag test refuses it.
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value(QStringLiteral("packet")).toString() != TextTag) {
        setError(error, QStringLiteral("not a text data packet"));
        return false;
    }
    // toInt(-1) yields -1 for a missing or non-integer version, which never equals TextVersion.
    if (root.value(QStringLiteral("version")).toInt(-1) != TextVersion) {
        setError(error, QStringLiteral("text data packet of unknown version"));
        return false;
    }
    const QJsonValue fieldsValue = root.value(QStringLiteral("fields"));
    const QJsonValue rowsValue = root.value(QStringLiteral("rows"));
    if (!fieldsValue.isArray() || !rowsValue.isArray()) {
        setError(error, QStringLiteral("text data packet without columns or rows"));
        return false;
    }
    QList<FieldDef> fields;
    const QJsonArray fieldArray = fieldsValue.toArray();
    for (int i = 0; i < fieldArray.size(); ++i) {
        // toObject on a non-object gives an empty object, so the lookups can run before the
        // isObject check refuses the entry.
        const QJsonObject o = fieldArray[i].toObject();
        FieldDef f;
        const QJsonValue name = o.value(QStringLiteral("name"));
        const QJsonValue size = o.value(QStringLiteral("size"));
        const QJsonValue scale = o.value(QStringLiteral("scale"));
        // Each column needs a string name, a type found in KindNames, and numeric size and scale.
        if (!fieldArray[i].isObject() || !name.isString() ||
            !kindFromName(o.value(QStringLiteral("type")).toString(), f.kind) || !size.isDouble() ||
            !scale.isDouble()) {
            setError(error, QStringLiteral("text data packet: bad column %1").arg(i + 1));
            return false;
        }
        f.name = name.toString();
        f.size = size.toInt();
        f.scale = scale.toInt();
        fields.append(f);
    }
    DataTable result(fields);
    const QJsonArray rowArray = rowsValue.toArray();
    QVariantList cells;
    for (int r = 0; r < rowArray.size(); ++r) {
        const QJsonArray row = rowArray[r].toArray();
        // Each row must be an array with exactly one value per column; a short or long row is
        // refused with its 1-based row number.
        if (!rowArray[r].isArray() || row.size() != fields.size()) {
            setError(error, QStringLiteral("text data packet: row %1 does not have %2 values")
                                .arg(r + 1)
                                .arg(fields.size()));
            return false;
        }
        // cells is reused for each row, and every entry is overwritten before appendRow.
        cells.resize(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            if (!cellFromJson(row[c], fields[c].kind, cells[c])) {
                setError(
                    error,
                    QStringLiteral("text data packet: bad value in row %1, column %2").arg(r + 1).arg(c + 1));
                return false;
            }
        result.appendRow(cells);
    }
    table = std::move(result);
    return true;
}

// Dispatches only on the stored type, so a QByteArray holding JSON is still read as binary and
// refused by the magic check.
bool DataPacket::load(const QVariant &packet, DataTable &table, QString *error) {
    if (packet.typeId() == QMetaType::QByteArray)
        return fromBinary(packet.toByteArray(), table, error);
    if (packet.typeId() == QMetaType::QString)
        return fromText(packet.toString(), table, error);
    setError(error, QStringLiteral("not a data packet"));
    return false;
}
