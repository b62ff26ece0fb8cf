#pragma once

#include "DeliveryNote.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class ColumnSet;
class DataModule;
class MasterDataAdds;
struct Command;

// Reads, stores and audits delivery notes through the data module, with the checks a note
// passes on its way in. Messages go through the dialog service; the one question of a save is
// asked by the window, through the callback it gives.
class NoteStore final {
public:
    // Asks the operator `question`; true for 是.
    using Question = std::function<bool(const QString &question)>;

    // A stored note as a window shows it: the note, the receivable its view adds and its version
    // (xgcs).
    struct StoredNote {
        DeliveryNote note;
        Money receivable;
        qint64 version = 0;
    };

    explicit NoteStore(DataModule &dm) : m_dm(dm) {}

    // The stored note with its lines (read with the columns of `lineColumns`) in their order; the
    // texts of a block out of use are left out. Nothing when a read failed (the data module said
    // why) or when there is no such note ("此记录在数据库中不存在！").
    std::optional<StoredNote> load(const QString &serialKey, const ColumnSet &lineColumns);

    // Checks the note and stores it, adding the handler, partners and products it names that do
    // not exist yet (as the system settings allow) in the same transaction. `serialKey` is empty
    // for a new note and receives its key; for a changed note it names the note, which must
    // still be the `version` (xgcs) the window read. In order, the operator meets:
    // "单据编号不能为空！", "经手人不能为空！", the question whether to add an unknown handler
    // (through `ask`; without it the handler is not added), "客户名称不能为空！", the carrier rule of
    // the logistics block, "第n行商品数量不能为0!", "至少有一个商品条目！", then the save's own
    // failure ("此单据已被修改，请关闭后重新打开再修改！" when the note changed meanwhile) or
    // "保存成功！" - "保存成功！单据编号为：…" when a new note got another number than the one it
    // showed. The names the checks look up are read at once, before the first question.
    // Commands: 1134 (new) or 1135 (changed) with param1 "Shdzbst" and the header row, and 1134
    // per added master record.
    bool save(DeliveryNote note, QString &serialKey, qintptr senderHandle, qint64 version,
              const Question &ask);

    // Audits the stored note; false with `error` set when refused or failed. Command 1135.
    bool audit(const QString &serialKey, qintptr senderHandle, QString &error);

private:
    enum class Found { Yes, No, Unknown };
    struct Product {
        QString name, model, unit;
    };
    // What the checks of one save found, from one read.
    struct Existing {
        Found handler = Found::Unknown;
        Found customer = Found::Unknown;
        Found carrier = Found::Unknown;
        // The products of the lines, each name and model once, and those that exist.
        QList<Product> named;
        bool productsRead = false;
        QSet<QPair<QString, QString>> products;
    };

    // The number a new note was stored under: from the command's header row, else read back.
    QString storedNumber(const Command &cmd, const QString &serialKey);
    Existing readExisting(const DeliveryNote &note);
    bool checkHandler(const QString &name, Found found, const Question &ask, MasterDataAdds &adds);
    void checkPartner(const struct PartnerInfo &partner, Found found, const QString &word,
                      MasterDataAdds &adds);
    bool checkLines(const QList<NoteLine> &lines);
    void checkProducts(const Existing &found, MasterDataAdds &adds);

    DataModule &m_dm;
};
