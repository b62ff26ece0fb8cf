/*
 * Keeps a table from class name to factory that windows are made from. add replaces an earlier
 * entry, and create returns a new window, or null for an unknown name.
 */
#include "FormRegistry.h"

#include <QHash>

namespace {

QHash<QString, FormRegistry::Factory> &factories() {
    // A function-local static is built on first use, so registrations made while other libraries
    // initialize find it ready.
    static QHash<QString, FormRegistry::Factory> map;
    return map;
}

} // namespace

void FormRegistry::add(const QString &className, Factory factory) {
    factories().insert(className, std::move(factory));
}

void FormRegistry::remove(const QString &className) {
    factories().remove(className);
}

bool FormRegistry::contains(const QString &className) {
    return factories().contains(className);
}

FormBase *FormRegistry::create(const QString &className, QWidget *parent) {
    const auto it = factories().constFind(className);
    return it == factories().constEnd() ? nullptr : (*it)(parent);
}

QStringList FormRegistry::classNames() {
    return factories().keys();
}
