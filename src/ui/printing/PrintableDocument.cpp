#include "PrintableDocument.h"

#include "Permissions.h"
#include "TemplateTypes.h"

PrintableDocument PrintableDocument::deliveryNote() {
    PrintableDocument d;
    d.templateType = TemplateTypes::deliveryNote();
    d.caption = QStringLiteral("送货单打印");
    d.settingsSection = QStringLiteral("FrmSonHuoDanDaYin");
    d.headerView = QStringLiteral("shdzbst");
    d.lineTable = QStringLiteral("shdcb");
    d.headerColumns = defaultNoteColumns;
    d.lineColumns = defaultNoteLineColumns;
    d.printPermission = Permissions::DeliveryNotePrint;
    return d;
}

bool PrintableDocument::forTemplateType(const QString &templateType, PrintableDocument &document) {
    if (templateType != TemplateTypes::deliveryNote())
        return false;
    document = deliveryNote();
    return true;
}
