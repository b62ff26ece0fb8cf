#pragma once

#include "DataTable.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// Data packets: a self-describing copy of a DataTable (column names, kinds, sizes, scales and
// every row) that a window loads into its own in-memory table. Both forms round-trip exactly:
// money to the last 1/10000, 64-bit integers, doubles bit for bit, nulls as nulls, empty texts
// as empty texts.
//
// The binary form (what readBinary returns) is compact and quick. The text form (what readText
// returns and command records carry) is JSON, so that it can be kept in a string, passed
// between windows and read by a person:
//
//   {"packet":"lumora-table","version":1,
//    "fields":[{"name":"DJBH","type":"text","size":21,"scale":0}, ...],
//    "rows":[["No-1","12.5",null,"2011-11-07"], ...]}
//
// Cells: text as strings, amounts as exact decimal strings, integers as numbers (as strings
// beyond 2^53), doubles as numbers ("nan", "inf", "-inf" and "-0" as strings), dates "yyyy-MM-dd", date-times
// "yyyy-MM-ddTHH:mm:ss.zzz", times "HH:mm:ss.zzz", blobs as base64.
//
// Loading checks the whole packet first: a packet that does not parse, or whose cells do not
// fit their columns, is refused with an error and leaves the target table as it was.
namespace DataPacket {

QByteArray toBinary(const DataTable &table);
bool fromBinary(const QByteArray &packet, DataTable &table, QString *error = nullptr);

QString toText(const DataTable &table);
bool fromText(const QString &packet, DataTable &table, QString *error = nullptr);

// Either form as it comes out of a result list: a QByteArray is a binary packet, a QString a
// text packet; anything else is refused.
bool load(const QVariant &packet, DataTable &table, QString *error = nullptr);

} // namespace DataPacket
