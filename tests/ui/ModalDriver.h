#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// The watchers still waiting for their dialog.
inline QObject *modalWatchers() {
    static QObject *watchers = new QObject;
    return watchers;
}

// Ends the watchers whose dialog never came (call it in cleanup()), so that none of them acts in
// a later test.
inline void stopModalWatchers() {
    qDeleteAll(modalWatchers()->findChildren<QTimer *>(Qt::FindDirectChildrenOnly));
}

// Runs `action` on the modal dialog with the object name `name` as soon as it is open: the test
// plays the operator while the code under test sits in the dialog's exec().
inline void whenModal(const QString &name, std::function<void(QWidget *)> action) {
    auto *timer = new QTimer(modalWatchers());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action = std::move(action)] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != name || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

template <typename T> T *child(QWidget *parent, const char *name) {
    return parent->findChild<T *>(QLatin1String(name));
}
