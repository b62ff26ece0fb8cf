#pragma once

#include "FormBase.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class QWidget;

// How windows open one another through the form registry, so that a window library need not
// link the libraries of the windows it opens.

// "“<word>”功能尚未完成，暂时不能使用。": what a command says while its window is not built yet.
void showNotBuilt(const QString &word);

// Opens the list registered as `listClass` ("ProductList", "PartnerList", "EmployeeList")
// modally in selection mode and returns the record the operator chose, by lower-case field name;
// nothing when the operator cancelled. A list that is not built yet says so under `word`.
std::optional<QVariantMap> chooseRecord(const QString &listClass, QWidget *parent,
                                        const QString &word = QStringLiteral("选择"));

// Opens the record or document window `className` for `mode` and `key` on behalf of `opener`:
// as a modal dialog when the boolean "IsShowModal" in the section `settingsName` of the
// account-set INI file is true (its default), otherwise as a tab of the main window. A window that
// views or changes `key` already is brought to the front instead. True when it opened (or came
// to the front); false, with "“<word>”功能尚未完成…" shown, when the class is not registered.
bool openEntryForm(FormBase *opener, const QString &className, const QString &settingsName,
                   FormBase::DisplayMode mode, const QString &key, const QString &word);
