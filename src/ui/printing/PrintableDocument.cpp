/*
 * Describes the delivery note as a PrintableDocument: its template type, window caption, settings
 * section, header and line queries, column sets and print permission. forTemplateType maps only
 * the delivery-note template type to this description.
 */
#include "PrintableDocument.h"

#include "ColumnSet.h"
#include "NoteQueries.h"
#include "Permissions.h"
#include "TemplateTypes.h"

PrintableDocument PrintableDocument::deliveryNote() {
    PrintableDocument d;
    d.templateType = TemplateTypes::deliveryNote();
    d.caption = QStringLiteral("送货单打印");
    d.settingsSection = QStringLiteral("FrmSonHuoDanDaYin");
    // The header and the lines in their order, in all the columns of the layouts.
    d.headerQuery = [](const QString &serialKey) {
        ColumnSet columns;
        defaultNoteColumns(columns);
        return NoteQueries::headerSql(columns, serialKey);
    };
    d.linesQuery = [](const QString &serialKey) {
        ColumnSet columns;
        defaultNoteLineColumns(columns);
        return NoteQueries::linesSql(columns, serialKey);
    };
    d.headerColumns = defaultNoteColumns;
    d.lineColumns = defaultNoteLineColumns;
    d.printPermission = Permissions::DeliveryNotePrint;
    return d;
}

bool PrintableDocument::forTemplateType(const QString &templateType, PrintableDocument &document) {
    // Any other type returns false and leaves `document` unchanged.
    if (templateType != TemplateTypes::deliveryNote())
        return false;
    document = deliveryNote();
    return true;
}
