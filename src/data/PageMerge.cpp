#include "PageMerge.h"

#include "Command.h"
#include "DataPacket.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "GlobalInfo.h"
#include "PagedList.h"

namespace {

// The changed row the command carries (the first row of its first packet); false when there is
// none. A packet that does not load is logged.
bool changedRow(const Command &command, DataTable &table) {
    QString error;
    const QVariant packet = command.packets.value(command.packets.lowBound());
    if (!packet.isValid() || packet.isNull())
        return false;
    if (!DataPacket::load(packet, table, &error)) {
        writeErrorLog(QStringLiteral("单据列表合并数据时出错：") + error, appPaths().logFile,
                      ErrorNumbers::ReceiverFailed);
        return false;
    }
    return table.rowCount() > 0;
}

} // namespace

PageMerge PageMerge::plan(const Command &command, const PagedList &list, const QString &view, qintptr handle,
                          bool searchShown) {
    PageMerge m;
    m.own = command.senderHandle == handle;
    if (command.messageId == MessageIds::SettingsSaved) {
        m.action = Action::RefreshFormats;
        return m;
    }
    if (command.param1.toString().compare(view, Qt::CaseInsensitive) != 0)
        return m;
    switch (command.messageId) {
    case MessageIds::RecordAdded:
    case MessageIds::RecordChanged: {
        DataTable changed;
        if (!changedRow(command, changed))
            return m;
        m.row = list.rowOfKey(changed.value(0, list.keyField()).toString());
        const bool added = command.messageId == MessageIds::RecordAdded;
        if (m.row >= 0)
            m.action = Action::Update;
        else if (added && !searchShown)
            m.action = Action::Append;
        else
            return m;
        m.values = list.rowFrom(changed, 0);
        m.businessDate = changed.value(0, QStringLiteral("ywrq")).toDate();
        return m;
    }
    case MessageIds::RecordDeleted:
        m.row = list.rowOfKey(command.param2.toString());
        if (m.row >= 0)
            m.action = Action::Remove;
        return m;
    case MessageIds::BatchSettled:
        m.action = Action::Reload;
        return m;
    default:
        return m;
    }
}
