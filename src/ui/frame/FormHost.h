#pragma once

#include <QSize>
#include <QString>

#include <functional>

class FormBase;

// What a window running inside the main window asks of it: a tab of its own in the tab bar,
// activating and removing that tab, and the size of the working area it fills.
class FormHost {
public:
    virtual ~FormHost() = default;

    // Adds a tab named `tabName` with the caption `caption` and makes it the active one.
    virtual void addTab(const QString &tabName, const QString &caption) = 0;
    // Makes the first tab named `name` active; nothing when there is none.
    virtual void activateTab(const QString &name) = 0;
    // Removes the first tab named `tabName`; nothing when there is none.
    virtual void removeTab(const QString &tabName) = 0;
    // Shows or hides the close button of the first tab named `tabName`.
    virtual void setTabClosable(const QString & /*tabName*/, bool /*closable*/) {}
    // The size of the area child windows fill.
    virtual QSize childAreaSize() const = 0;
    // The program is ending: its windows close without a question (they were asked, or the
    // program must end).
    virtual bool isClosing() const { return false; }
    // Opens the registered window `className` as another child after the permission test;
    // `prepare` sets it up before it initializes. Null when refused (message shown) or when the
    // class is not registered.
    virtual FormBase *createMdiChild(const QString &className, quint8 permission,
                                     const std::function<void(FormBase *)> &prepare = {}) = 0;
};
