#pragma once

#include "DefaultColumnSets.h"

#include <QString>

// What the print path needs to know about a kind of document: where its header and lines are
// read, under which columns, which permission prints it and where its print window keeps its
// settings. Today the delivery note is the only kind.
struct PrintableDocument {
    QString templateType;    // "ShdMb"
    QString caption;         // of the print window
    QString settingsSection; // INI section of the print window
    QString headerView;      // "shdzbst"
    QString lineTable;       // "shdcb"; empty: no lines
    DefaultColumns headerColumns = nullptr;
    DefaultColumns lineColumns = nullptr;
    quint8 printPermission = 0;

    static PrintableDocument deliveryNote();
    // The kind printed through templates of `templateType`; false for an unknown type.
    static bool forTemplateType(const QString &templateType, PrintableDocument &document);
};
