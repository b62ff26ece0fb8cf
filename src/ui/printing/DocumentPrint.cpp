/*
 * Prints or previews one document by its serial key. A template is chosen first, either through
 * the chooser dialog or from the template and printer remembered in the account set's INI file.
 * Then the operator's print permission is checked, the header and any lines are read in one
 * request, and a missing, voided or unaudited header is refused. Only then are both tables handed
 * to a DocumentPrintWindow. The anonymous helpers fill a Choice that printDocument consumes; a
 * cancelled or failed choice returns before any permission check or read.
 */
#include "DocumentPrint.h"

#include "DataModule.h"
#include "DataPacket.h"
#include "DialogService.h"
#include "DocumentPrintWindow.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "Operator.h"
#include "Permissions.h"
#include "PrinterService.h"
#include "TemplateChooser.h"
#include "TemplateCommands.h"

namespace {

// The chosen template's name, its extracted file, and whether the operator asked for a preview;
// the remembered path leaves preview false, so it prints directly.
struct Choice {
    QString name;
    QString file;
    bool preview = false;
};

// Runs the chooser modally; Cancel returns false with the choice untouched, and any other outcome
// fills all three fields, with preview set only for the Preview outcome.
bool chooseInteractively(DataModule &dm, const QString &type, QWidget *parent, Choice &choice) {
    TemplateChooser chooser(dm, type, parent);
    chooser.exec();
    if (chooser.outcome() == TemplateChooser::Outcome::Cancel)
        return false;
    choice.name = chooser.templateName();
    choice.file = chooser.templateFile();
    choice.preview = chooser.outcome() == TemplateChooser::Outcome::Preview;
    return true;
}

// The last template and printer of this type, as the chooser remembered them.
bool chooseRemembered(DataModule &dm, const QString &type, Choice &choice) {
    // A machine without any printer is refused here, before any template is listed.
    const QStringList printers = printerService()->printerNames();
    if (printers.isEmpty()) {
        showInfo(QStringLiteral("本电脑没有安装打印机！"));
        return false;
    }
    TemplateCommands commands(dm, type);
    QStringList names;
    // A failing list returns false without a message from this function.
    if (!commands.list(names))
        return false;
    if (names.isEmpty()) {
        showInfo(QStringLiteral("没有可用打印模板！"));
        return false;
    }
    const IniFile ini(currentAccountSet().iniFile);
    const QString last = ini.readString(TemplateChooser::section(), TemplateChooser::lastTemplateKey(type));
    // A remembered name that is no longer listed falls back to the first listed template, as does
    // an empty or missing INI value.
    choice.name = names.contains(last) ? last : names.first();
    const QString printer = ini.readString(TemplateChooser::section(), TemplateChooser::printerKey());
    // The remembered printer becomes current only while it is still installed; otherwise
    // currentPrinter() keeps its earlier choice or the system default.
    if (printers.contains(printer))
        printerService()->setCurrentPrinter(printer);
    // The choice succeeds only if the chosen template's file can be extracted.
    return commands.extract(choice.name, choice.file);
}

} // namespace

bool printDocument(DataModule &dm, const DocumentPrintRequest &request, QWidget *parent) {
    PrintableDocument kind;
    // An unknown template type is refused with a log warning only; the operator sees no message.
    if (!PrintableDocument::forTemplateType(request.templateType, kind)) {
        qWarning("printDocument: no document is printed with templates of type %s",
                 qPrintable(request.templateType));
        return false;
    }
    Choice choice;
    const bool chosen = request.mode == DocumentPrintMode::Choose
                            ? chooseInteractively(dm, request.templateType, parent, choice)
                            : chooseRemembered(dm, request.templateType, choice);
    if (!chosen)
        return false;

    // With Choose the operator has already been through the chooser before being refused here; a
    // non-empty request.refusal replaces the built message.
    if (!currentOperator().hasPermission(kind.printPermission)) {
        showInfo(!request.refusal.isEmpty()
                     ? request.refusal
                     : QStringLiteral("当前用户没有“") + Permissions::name(kind.printPermission) +
                           QStringLiteral("”权限！"));
        return false;
    }
    // The header query comes first, so results index 0 is the header and index 1 the lines when
    // the kind has them.
    VariantArray queries{kind.headerQuery(request.serialKey)};
    if (kind.hasLines())
        queries = {queries.at(0), kind.linesQuery(request.serialKey)};
    VariantArray results;
    // A failing query was reported there; a refused permission is silent.
    if (!dm.readBinary(queries, results, kind.printPermission))
        return false;
    DataTable header, lines;
    DataPacket::load(results.value(0), header);
    if (kind.hasLines())
        DataPacket::load(results.value(1), lines);

    // Exactly one header row is required; zero rows and several rows both get the "does not exist"
    // message.
    if (header.rowCount() != 1) {
        showInfo(QStringLiteral("此单据不存在！"));
        return false;
    }
    // Any non-zero "yx" passes; only 0 is refused.
    if (header.value(0, QStringLiteral("yx")).toLongLong() == 0) {
        showInfo(QStringLiteral("此单据已被作废！"));
        return false;
    }
    // "ysh" must be exactly 1; 0, 2 or any other value is refused.
    if (header.value(0, QStringLiteral("ysh")).toLongLong() != 1) {
        showInfo(QStringLiteral("此单据未审核，不能打印！"));
        return false;
    }

    DocumentPrintWindow window(dm, kind, parent);
    window.setTemplate(request.templateType, choice.name, choice.file);
    window.setDocument(header, lines);
    // A preview returns true once the modal window closes, whatever the operator did there; a
    // direct print returns the window's own result.
    if (choice.preview) {
        window.showModalForm();
        return true;
    }
    return window.printDirectly();
}
