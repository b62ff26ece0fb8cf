#pragma once

#include "DefaultColumnSets.h"

#include <QString>

// What the print path needs to know about a kind of document: the reads of its header and its
// lines (owned by the document's own code), their columns, which permission prints it and where
// its print window keeps its settings. Today the delivery note is the only kind.
struct PrintableDocument {
    // A read of one document by its serial key.
    using Read = QString (*)(const QString &serialKey);

    QString templateType;    // "ShdMb"
    QString caption;         // of the print window
    QString settingsSection; // INI section of the print window
    Read headerQuery = nullptr;
    Read linesQuery = nullptr; // null: no lines
    DefaultColumns headerColumns = nullptr;
    DefaultColumns lineColumns = nullptr;
    quint8 printPermission = 0;

    bool hasLines() const { return linesQuery != nullptr; }

    static PrintableDocument deliveryNote();
    // The kind printed through templates of `templateType`; false for an unknown type.
    static bool forTemplateType(const QString &templateType, PrintableDocument &document);
};
