#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `action` on the modal dialog with the object name `name` as soon as it is open: the test
// plays the operator while the code under test sits in the dialog's exec().
inline void whenModal(const QString &name, std::function<void(QWidget *)> action) {
    auto *timer = new QTimer;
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
