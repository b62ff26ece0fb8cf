#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class FormBase;

// The working windows the main window and the start page open, by class name
// ("DeliveryNoteList"). Each window library registers its windows once at start-up, so the
// frame, which every window builds on, does not depend on them; a menu item whose window is not
// registered tells the operator so instead of doing nothing.
class FormRegistry final {
public:
    // Makes a new window; the caller sets it up (setShownModally, initialize) and shows it.
    using Factory = std::function<FormBase *(QWidget *parent)>;

    FormRegistry() = delete;

    // Replaces an earlier factory of the same name.
    static void add(const QString &className, Factory factory);
    static void remove(const QString &className);
    static bool contains(const QString &className);
    // A new window of the class, or null when it is not registered.
    static FormBase *create(const QString &className, QWidget *parent);
    static QStringList classNames();
};
