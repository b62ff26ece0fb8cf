#pragma once

#include "NoteHeader.h"
#include "NoteLines.h"

#include <QString>

class ColumnSet;
class DataModule;
class DataTable;
class MasterDataAdds;
struct Command;

// Reads, stores and audits delivery notes through the data module, with the checks a note
// passes on its way in. Messages and the question about a new handler go through the dialog
// service.
class NoteStore final {
public:
    explicit NoteStore(DataModule &dm) : m_dm(dm) {}

    // The stored note: its header as the lists show it and its lines (the columns of
    // `lineColumns`) in their order. False when a read failed (the data module said why) or
    // when there is no such note ("此记录在数据库中不存在！").
    bool load(const QString &serialKey, const ColumnSet &lineColumns, DataTable &header, DataTable &lines);

    // Checks the note and stores it, adding the handler, partners and products it names that do
    // not exist yet (as the system settings allow) in the same transaction. `serialKey` is empty
    // for a new note and receives its key; for a changed note it names the note, which must
    // still be the `version` (xgcs) the window read. In order, the operator meets:
    // "请输入正确的数字类型！" for a number that does not read, "单据编号不能为空！", "经手人不能为空！",
    // the question whether to add an unknown handler, "客户名称不能为空！", the carrier rule of the
    // logistics block, "第n行商品数量不能为0!", "至少有一个商品条目！", then the save's own failure
    // ("此单据已被修改，请关闭后重新打开再修改！" when the note changed meanwhile) or "保存成功！" -
    // "保存成功！单据编号为：…" when a new note got another number than the one it showed.
    // Commands: 1134 (new) or 1135 (changed) with param1 "Shdzbst" and the header row, and 1134
    // per added master record.
    bool save(NoteHeader header, const NoteLines &lines, QString &serialKey, qintptr senderHandle,
              qint64 version);

    // Audits the stored note; false with `error` set when refused or failed. Command 1135.
    bool audit(const QString &serialKey, qintptr senderHandle, QString &error);

private:
    // The number a new note was stored under: from the command's header row, else read back.
    QString storedNumber(const Command &cmd, const QString &serialKey);
    enum class Found { Yes, No, Unknown };
    Found exists(const QString &query);
    bool checkHandler(const QString &name, MasterDataAdds &adds);
    void checkPartner(const struct PartnerInfo &partner, const QString &word, MasterDataAdds &adds);
    bool checkLines(const NoteLines &lines);
    void checkProducts(const NoteLines &lines, MasterDataAdds &adds);

    DataModule &m_dm;
};
