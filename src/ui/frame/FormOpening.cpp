/*
 * Opens windows by their registered class name on behalf of other windows. It covers three cases:
 * a message when the class is not built, a modal pick list that returns the chosen record, and
 * record or document windows shown either modally or as tabs of the main window. Before opening a
 * record window, openEntryForm looks for an open window already on the same settings name and key
 * and brings that one forward instead.
 */
#include "FormOpening.h"

#include "DialogService.h"
#include "FormHost.h"
#include "FormRegistry.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "Permissions.h"

#include <memory>

void showNotBuilt(const QString &word) {
    showInfo(QStringLiteral("“") + word + QStringLiteral("”功能尚未完成，暂时不能使用。"));
}

std::optional<QVariantMap> chooseRecord(const QString &listClass, QWidget *parent, const QString &word) {
    // The list is owned here and deleted when the function returns, after its selection has been
    // read.
    std::unique_ptr<FormBase> list(FormRegistry::create(listClass, parent));
    if (!list) {
        showNotBuilt(word);
        return std::nullopt;
    }
    list->setSelectionMode(true);
    list->showModalForm();
    // An empty map means the operator closed the list without choosing.
    if (list->selectedRecord().isEmpty())
        return std::nullopt;
    return list->selectedRecord();
}

namespace {

// The open window of `settingsName` that shows or changes the record `key`, if any.
FormBase *windowHolding(const QString &settingsName, const QString &key) {
    // Scans every command receiver. Only visible forms in View or Edit mode match, so a form
    // adding a new record never takes the place of another.
    for (CommandReceiver *receiver : CommandReceiver::receivers()) {
        auto *form = dynamic_cast<FormBase *>(receiver);
        if (form && form->isVisible() && form->settingsName() == settingsName && form->recordKey() == key &&
            (form->displayMode() == FormBase::DisplayMode::View ||
             form->displayMode() == FormBase::DisplayMode::Edit))
            return form;
    }
    return nullptr;
}

void bringToFront(FormBase *form) {
    // Inside the main window the tab is activated, and that brings its sub-window forward; a
    // free-standing window is raised instead.
    if (FormHost *host = form->host()) {
        host->activateTab(form->tabName());
        return;
    }
    form->raise();
    form->activateWindow();
}

} // namespace

bool openEntryForm(FormBase *opener, const QString &className, const QString &settingsName,
                   FormBase::DisplayMode mode, const QString &key, const QString &word) {
    if (!FormRegistry::contains(className)) {
        showNotBuilt(word);
        return false;
    }
    // One window per document: a second would save over the first one's work.
    if (mode != FormBase::DisplayMode::Add && !key.isEmpty())
        if (FormBase *open = windowHolding(settingsName, key)) {
            bringToFront(open);
            return true;
        }
    // Runs before the form initializes, in both paths. Add always gets an empty key, and the
    // opener handle is 0 when there is no opener.
    const auto prepare = [opener, mode, &key](FormBase *form) {
        form->setDisplayMode(mode);
        form->setRecordKey(mode == FormBase::DisplayMode::Add ? QString() : key);
        form->setOpenerHandle(opener ? opener->handle() : 0);
    };
    // The setting is read on every call, so a change applies to the next window opened.
    const bool modal =
        iniReadBool(QStringLiteral("IsShowModal"), settingsName, currentAccountSet().iniFile, true);
    FormHost *host = opener ? opener->host() : nullptr;
    // Without a host (no opener, or an opener outside the main window) the form is modal whatever
    // the setting says; it is deleted when its modal run ends.
    if (modal || !host) {
        std::unique_ptr<FormBase> form(FormRegistry::create(className, opener));
        prepare(form.get());
        form->showModalForm();
        return true;
    }
    // The opener has tested the command's permission already.
    return host->createMdiChild(className, Permissions::NoneNeeded, prepare) != nullptr;
}
