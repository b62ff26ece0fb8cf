#pragma once

#include <QString>

// The longest text each typed field of a note may hold: the width of its column in the account
// set, so that an edit never takes more than the database stores.
namespace NoteFieldLengths {

inline constexpr int Number = 21;        // shdzb.djbh
inline constexpr int Handler = 20;       // shdzb.jsr, ygzl.ygxm
inline constexpr int Partner = 100;      // shdzb.wldw, shdzb.cydw, wldwzl.dwmc
inline constexpr int OrderNumber = 50;   // shdzb.ddh
inline constexpr int Address = 200;      // shdzb.dfdz
inline constexpr int Person = 50;        // shdzb.dflxr, shdzb.cyr
inline constexpr int Phone = 50;         // shdzb.dfdh, shdzb.cydh
inline constexpr int Waybill = 50;       // shdzb.ydhm
inline constexpr int InvoiceNumber = 50; // shdzb.fphm
inline constexpr int Remarks = 500;      // shdzb.bz, shdcb.bz
// A NUMERIC(18,4) value as text: sign, 14 digits, point, 4 decimals.
inline constexpr int Number18 = 20;

// The length of a line field (lower-case field name); 0 when the field has none of its own.
inline int lineField(const QString &field) {
    if (field == u"spmc" || field == u"xhgg")
        return 100;
    if (field == u"dw")
        return 20;
    if (field == u"bz")
        return Remarks;
    if (field == u"dj" || field == u"sl" || field == u"je")
        return Number18;
    return 0;
}

} // namespace NoteFieldLengths
