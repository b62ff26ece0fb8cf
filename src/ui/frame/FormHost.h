#pragma once

#include <QSize>
#include <QString>

// What a window running inside the main window asks of it: a tab of its own in the tab bar,
// activating and removing that tab, and the size of the working area it fills.
class FormHost {
public:
    virtual ~FormHost() = default;

    // Adds a tab named `vName` with the caption `tsCaption` and makes it the active one.
    virtual void tsAdd(const QString &vName, const QString &tsCaption) = 0;
    // Makes the first tab named `name` active; nothing when there is none.
    virtual void TsActive(const QString &name) = 0;
    // Removes the first tab named `tsName`; nothing when there is none.
    virtual void TsFree(const QString &tsName) = 0;
    // The size of the area child windows fill.
    virtual QSize childAreaSize() const = 0;
};
