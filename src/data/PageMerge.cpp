/*
 * Turns a published command into per-row steps for a paged list. A settings command refreshes
 * formats in every list, while other commands must name the list's view. Changed-row packets are
 * matched to page rows by key, and each step carries its row laid out in the page's own fields.
 */
#include "PageMerge.h"

#include "Command.h"
#include "DataPacket.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "GlobalInfo.h"
#include "PagedList.h"

namespace {

// The rows the command's packets carry; packets that are empty carry none, those that do not
// load are logged.
QList<DataTable> changedRows(const Command &command) {
    QList<DataTable> tables;
    const VariantArray &packets = command.packets;
    for (int p = packets.lowBound(); packets.isArray() && p <= packets.highBound(); ++p) {
        const QVariant packet = packets.value(p);
        // An absent or null packet is a command with nothing to carry, not an error.
        if (!packet.isValid() || packet.isNull())
            continue;
        DataTable table;
        QString error;
        if (!DataPacket::load(packet, table, &error)) {
            writeErrorLog(QStringLiteral("单据列表合并数据时出错：") + error, appPaths().logFile,
                          ErrorNumbers::ReceiverFailed);
            continue;
        }
        tables.append(std::move(table));
    }
    return tables;
}

} // namespace

QList<PageMerge> PageMerge::plan(const Command &command, const PagedList &list, const QString &view,
                                 qintptr handle, bool searchShown) {
    PageMerge m;
    m.own = command.senderHandle == handle;
    // The fallback keeps `own` set, so the caller still knows who published.
    const QList<PageMerge> nothing{m};
    // Checked before the view test, because a settings change concerns every list whatever its
    // param1.
    if (command.messageId == MessageIds::SettingsSaved) {
        m.action = Action::RefreshFormats;
        return {m};
    }
    if (command.param1.toString().compare(view, Qt::CaseInsensitive) != 0)
        return nothing;
    switch (command.messageId) {
    case MessageIds::RecordAdded:
    case MessageIds::RecordChanged: {
        const bool added = command.messageId == MessageIds::RecordAdded;
        QList<PageMerge> steps;
        for (const DataTable &changed : changedRows(command))
            for (int r = 0; r < changed.rowCount(); ++r) {
                PageMerge step = m;
                // The lookup is by key, so a record already on the page is updated rather than
                // appended a second time.
                step.row = list.rowOfKey(changed.value(r, list.keyField()).toString());
                if (step.row >= 0)
                    step.action = Action::Update;
                else if (added && !searchShown)
                    step.action = Action::Append;
                else
                    continue;
                step.values = list.rowFrom(changed, r);
                step.businessDate = changed.value(r, QStringLiteral("ywrq")).toDate();
                steps.append(std::move(step));
            }
        // The result is never empty: when no row applies, it is the single Ignore step.
        return steps.isEmpty() ? nothing : steps;
    }
    case MessageIds::RecordDeleted:
        // Deletion matches param2, the serial key, because this command carries no row. A key not
        // on the page leaves the step as Ignore.
        m.row = list.rowOfKey(command.param2.toString());
        if (m.row >= 0)
            m.action = Action::Remove;
        return {m};
    case MessageIds::BatchSettled:
        m.action = Action::Reload;
        return {m};
    default:
        return nothing;
    }
}
