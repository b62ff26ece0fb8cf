#pragma once

#include <QString>

// What the online update says to the operator, in one place for the session and the dialog.
namespace UpdateTexts {

inline QString dialogCaption() {
    return QStringLiteral("软件在线升级");
}
inline QString checkButton() {
    return QStringLiteral("检测更新");
}
inline QString stopButton() {
    return QStringLiteral("停止更新");
}
inline QString checking() {
    return QStringLiteral("正在检测是否有新版本。。。");
}
inline QString downloaded(qint64 count, qint64 maximum) {
    return QStringLiteral("已下载") + QString::number(count) + QStringLiteral("bytes   / ") +
           QString::number(maximum) + QStringLiteral("bytes。 ");
}
inline QString askCancel() {
    return QStringLiteral("您真的要取消本操作吗？");
}
inline QString askUpgrade() {
    return QStringLiteral("检测到新版本，是否升级？");
}
inline QString succeeded() {
    return QStringLiteral("软件升级成功，软件将自动关闭！");
}

// Outcomes of the version check.
inline QString checkFailed() {
    return QStringLiteral("检测新版本时失败！请确认您的电脑可以正常访问互联网");
}
inline QString serverBusy() {
    return QStringLiteral("服务器忙，请稍候再试！");
}
inline QString upToDate() {
    return QStringLiteral("当前已是最新版本！");
}

// A build installed by the system's package manager never replaces itself.
inline QString installedByPackage() {
    return QStringLiteral("本软件由系统软件包安装，请通过系统的软件更新升级到新版本。");
}

// Outcomes of the download; the reason follows the first text directly.
inline QString downloadFailed() {
    return QStringLiteral("出现意外错误，升级停止！");
}
inline QString cancelled() {
    return QStringLiteral("操作已取消");
}
inline QString timedOut() {
    return QStringLiteral("连接超时");
}

// Outcomes of the replacement.
inline QString checkOfFileFailed() {
    return QStringLiteral("文件较验失败！");
}
inline QString keepOldFailed() {
    return QStringLiteral("文件更新失败！1");
}
inline QString putNewFailed() {
    return QStringLiteral("文件更新失败！2");
}

} // namespace UpdateTexts
