// The printing windows on a small account set of their own, to look at and to try (not a test,
// not installed). Prints go to PDF files in the temporary program folder when the machine has
// no printer.
//   demo_printing [launcher|chooser|preview|designer|manager] [LINES]
#include "DataModule.h"
#include "DataPacket.h"
#include "DesignerScene.h"
#include "DocumentPrint.h"
#include "DocumentPrintWindow.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "PdfPrinterService.h"
#include "QtDialogService.h"
#include "ReportDesigner.h"
#include "StringUtils.h"
#include "SystemPrinterService.h"
#include "TemplateChooser.h"
#include "TemplateCommands.h"
#include "TemplateManager.h"
#include "TemplateTypes.h"
#include "TemplateXml.h"
#include "TestHome.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

namespace {

void exec(DataModule &dm, const QString &sql) {
    // Each statement is committed on its own, so the rows are visible to the windows opened later
    // in main.
    FirebirdTransaction tr(dm.accountSetConnection());
    tr.execute(sql);
    tr.commit();
}

// The serial key of the one demo note. Every window and button below opens this note.
const QString Note = QStringLiteral("20111107093623123");

void addNote(DataModule &dm, int lines) {
    // This is the customer record for the name the header row uses. A second addNote call in the
    // same run would insert W1 again.
    exec(dm, QStringLiteral("insert into wldwzl (id, dwmc) values ('W1', '北京甲乙丙商贸有限公司')"));
    // The lines are built first so the header's djje can carry their total. The header row is then
    // inserted before them.
    QStringList statements;
    Money total;
    for (int i = 1; i <= lines; ++i) {
        const Money price = Money::fromUnits(125000 + 37500 * (i % 5));
        // The quantity cycles from 1 to 4: i = 1 gives 2, and i = 4 gives 1.
        const Money quantity = Money::fromInteger(i % 4 + 1);
        const Money amount = price.times(quantity, 2);
        total += amount;
        // The spec size cycles M6 to M11 (i = 1 gives M7). Every third line (i % 3 == 0) gets the
        // remark 加急, and the others get null.
        statements << QStringLiteral("insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je, bz) values "
                                     "(%1, %2, %3, %4, '箱', %5, %6, %7, %8)")
                          .arg(sqlQuote(Note))
                          .arg(i)
                          .arg(sqlQuote(QStringLiteral("不锈钢六角螺栓%1号").arg(i)),
                               sqlQuote(QStringLiteral("M%1×40").arg(i % 6 + 6)), price.toPlainString(),
                               quantity.toPlainString(), amount.toPlainString(),
                               i % 3 ? QStringLiteral("null") : sqlQuote(QStringLiteral("加急")));
    }
    exec(dm, QStringLiteral(
                 "insert into shdzb (lsh, djbh, ddh, wldw, jsr, ywrq, djje, yx, ysh, lrsj, lry, dflxr, dfdh, "
                 "dfdz) values (%1, 'No-2011110001', 'PO-88', '北京甲乙丙商贸有限公司', '默认员工', "
                 "'2011-11-7', %2, 1, 1, current_timestamp, '默认员工', '王先生', '13800138000', "
                 "'北京市海淀区中关村大街27号')")
                 .arg(sqlQuote(Note), total.toPlainString()));
    // The lines go in after their header row.
    for (const QString &statement : std::as_const(statements))
        exec(dm, statement);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // argv[1] picks the window and defaults to the launcher; any unmatched word also falls through
    // to the launcher. argv[2] is the line count and defaults to 5; a non-number gives 0 lines
    // because toInt returns 0.
    const QString window = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("launcher");
    const int lines = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    QtDialogService dialogs;
    setDialogService(&dialogs);

    // The temporary folder is removed when main returns, so each run starts again from the build's
    // data/main.mdb, defzt (copied as account set "demo") and templates.
    QTemporaryDir home;
    const QString bin = TestHome::builtProgramFolder();
    QDir(home.path()).mkpath(QStringLiteral("data"));
    QFile::copy(bin + QStringLiteral("data/main.mdb"), home.filePath(QStringLiteral("data/main.mdb")));
    copyFolder(bin + QStringLiteral("defzt"), home.filePath(QStringLiteral("data/demo")));
    copyFolder(bin + QStringLiteral("templates"), home.filePath(QStringLiteral("templates")));
    QDir(home.path()).mkpath(QStringLiteral("set"));
    initAppPaths({QStringLiteral("demo"), QStringLiteral("--home"), home.path()});
    setCurrentAccountSet(QStringLiteral("演示"), QStringLiteral("demo"));

    DataModule dm;
    QString error;
    // The run stops if either the login or the settings load fails. Only a login failure fills
    // error.
    if (!dm.logIn(QStringLiteral("默认员工"), passwordDigest(QString()), error) || !dm.loadSystemSettings()) {
        std::fprintf(stderr, "cannot open the account set: %s\n", qPrintable(error));
        return 1;
    }
    // These company fields are set in memory only, so the printed header shows them without
    // touching the account set's stored settings.
    systemSettings().companyName = QStringLiteral("Lumora示范商贸有限公司");
    systemSettings().companyAddress = QStringLiteral("上海市浦东新区世纪大道100号");
    systemSettings().phone = QStringLiteral("021-12345678");
    systemSettings().fax = QStringLiteral("021-87654321");
    addNote(dm, lines);

    SystemPrinterService system;
    std::unique_ptr<PdfPrinterService> pdf;
    // With no system printer, a one-printer PDF service writes jobs into the temporary home. It is
    // held in pdf until main returns.
    if (system.printerNames().isEmpty())
        pdf =
            std::make_unique<PdfPrinterService>(QStringList{QStringLiteral("演示打印机(PDF)")}, home.path());

    if (window == QLatin1String("chooser")) {
        TemplateChooser chooser(dm, QStringLiteral("ShdMb"));
        // The exit code is 0 only when the chooser is accepted.
        return chooser.exec() ? 0 : 1;
    }
    if (window == QLatin1String("preview") || window == QLatin1String("designer")) {
        // argv[3] names the template to open; A4送货单 is the default.
        const QString name = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("A4送货单");
        QString file;
        // extract writes the stored template to a working file and returns its path in file. The
        // demo exits with 1 if that fails.
        if (!TemplateCommands(dm, QStringLiteral("ShdMb")).extract(name, file))
            return 1;
        if (window == QLatin1String("designer")) {
            ReportTemplate report;
            TemplateXml::readFile(file, report);
            ReportDesigner designer(
                report, TemplateTypes::emptyData(*TemplateTypes::find(QStringLiteral("ShdMb"))),
                TemplateTypes::functions(*TemplateTypes::find(QStringLiteral("ShdMb"))), file);
            // Preselects the page header object at index 2, so the designer opens with that object
            // selected.
            designer.scene()->selectObjects({{BandType::PageHeader, 2}});
            return designer.exec();
        }
        // Straight to the preview, where the chooser's "预览" leads.
        VariantArray results;
        // One call returns two result sets: the note's header and its lines in xh order.
        dm.readBinary({QStringLiteral("select * from shdzbst where lsh = ") + sqlQuote(Note),
                       QStringLiteral("select * from shdcb where lsh = ") + sqlQuote(Note) +
                           QStringLiteral(" order by xh")},
                      results, 2);
        DataTable header, noteLines;
        DataPacket::load(results.value(0), header);
        DataPacket::load(results.value(1), noteLines);
        DocumentPrintWindow preview(dm, PrintableDocument::deliveryNote());
        preview.setTemplate(QStringLiteral("ShdMb"), name, file);
        preview.setDocument(header, noteLines);
        return preview.showModalForm();
    }
    if (window == QLatin1String("manager")) {
        TemplateManager manager(dm);
        return manager.showModalForm();
    }

    QWidget launcher;
    launcher.setWindowTitle(QStringLiteral("打印演示"));
    auto *layout = new QVBoxLayout(&launcher);
    auto *choose = new QPushButton(QStringLiteral("打印送货单（选择模板）"), &launcher);
    auto *direct = new QPushButton(QStringLiteral("直接打印送货单"), &launcher);
    auto *manage = new QPushButton(QStringLiteral("打印模板管理"), &launcher);
    layout->addWidget(choose);
    layout->addWidget(direct);
    layout->addWidget(manage);
    // The handlers capture dm and launcher by reference. This is sound because app.exec() keeps
    // main's frame alive while they can run.
    QObject::connect(choose, &QPushButton::clicked, [&] {
        DocumentPrintRequest request;
        request.serialKey = Note;
        printDocument(dm, request, &launcher);
    });
    QObject::connect(direct, &QPushButton::clicked, [&] {
        DocumentPrintRequest request;
        request.serialKey = Note;
        request.mode = DocumentPrintMode::PrintDirectly;
        // The notice is shown only when printDocument reports success.
        if (printDocument(dm, request, &launcher))
            showInfo(QStringLiteral("已打印。"));
    });
    QObject::connect(manage, &QPushButton::clicked, [&] {
        TemplateManager manager(dm, &launcher);
        manager.showModalForm();
    });
    launcher.show();
    return app.exec();
}
