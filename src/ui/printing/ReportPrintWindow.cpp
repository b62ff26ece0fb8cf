/*
 * Hosts one printout. The caller names the template and adds data sets; the window reads the
 * template file, builds a ReportDocument from it with the data and functions, and hands that
 * document to the preview, the printer service or an exporter. rebuild does nothing until a
 * loadTemplate has succeeded, and m_loaded stays set afterwards, so later commands rebuild from
 * the template last read. Designing works on the template file itself: when the file's MD5
 * changes, the new content is stored through TemplateCommands and the report is shown again.
 */
#include "ReportPrintWindow.h"

#include "CompanyDataSet.h"
#include "DataModule.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "PrinterService.h"
#include "ReportBuilder.h"
#include "ReportDesigner.h"
#include "ReportPreview.h"
#include "TemplateCommands.h"
#include "TemplateXml.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A template names fields or functions the printout does not offer: logged, printed empty.
constexpr qint64 UnknownNamesLogged = 201111070910;

// Returns an empty digest when the file cannot be opened, so two failed reads compare equal.
QByteArray fileDigest(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash md5(QCryptographicHash::Md5);
    // addData reads the whole device from its current position.
    md5.addData(&f);
    return md5.result();
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

} // namespace

ReportPrintWindow::ReportPrintWindow(DataModule &dm, QWidget *parent)
    : FormBase(parent), m_dm(dm), m_functions(ReportFunctions::standard()) {
    setObjectName(QStringLiteral("FrmDaYinBase"));
    setWindowTitle(QStringLiteral("打印基础窗口"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The company data set is added first, so every printout has it before the caller adds its own
    // sets.
    m_data.add(companyDataSet(systemSettings(), currentOperator().name));

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setFrameShape(QFrame::StyledPanel);
    m_toolBar = new QHBoxLayout(bar);
    m_toolBar->setContentsMargins(4, 2, 4, 2);
    m_reshowButton = toolButton(bar, "BtnReShow", QStringLiteral("重显报表"));
    m_printButton = toolButton(bar, "BtnPrint", QStringLiteral("打印"));
    auto *zoomLabel = new QLabel(QStringLiteral("显示比例"), bar);
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("CbbZoom"));
    m_zoom->setEditable(true);
    // NoInsert keeps typed zoom values out of the list. Both a picked entry and typed text end in
    // setZoomText.
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    m_zoom->addItems({QStringLiteral("10%"), QStringLiteral("25%"), QStringLiteral("50%"),
                      QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                      QStringLiteral("200%"), QStringLiteral("250%"), QStringLiteral("500%")});
    m_zoom->setCurrentText(QStringLiteral("100%"));
    zoomLabel->setBuddy(m_zoom);
    m_designButton = toolButton(bar, "BtnDesign", QStringLiteral("设计模板"));
    m_exportButton = toolButton(bar, "BtnExport", QStringLiteral("导出文件"));
    m_exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *exportMenu = new QMenu(m_exportButton);
    exportMenu->setObjectName(QStringLiteral("PopupExport"));
    // Creates one menu action per export format. Each action is named after its format's extension
    // and calls exportReport with that format.
    for (ReportExport::Format format : ReportExport::formats()) {
        QAction *action = exportMenu->addAction(ReportExport::menuText(format));
        action->setObjectName(QStringLiteral("actExport") + ReportExport::extension(format));
        connect(action, &QAction::triggered, this, [this, format] { exportReport(format); });
    }
    m_exportButton->setMenu(exportMenu);
    m_toolBar->addWidget(m_reshowButton);
    m_toolBar->addWidget(m_printButton);
    m_toolBar->addSpacing(8);
    m_toolBar->addWidget(zoomLabel);
    m_toolBar->addWidget(m_zoom);
    m_toolBar->addSpacing(8);
    m_toolBar->addWidget(m_designButton);
    m_toolBar->addWidget(m_exportButton);
    m_toolBar->addStretch(1);

    m_preview = new ReportPreview(this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_preview, 1);

    connect(m_reshowButton, &QToolButton::clicked, this, &ReportPrintWindow::showReport);
    connect(m_printButton, &QToolButton::clicked, this, &ReportPrintWindow::printFromPreview);
    connect(m_designButton, &QToolButton::clicked, this, &ReportPrintWindow::designTemplate);
    // textActivated handles choices from the list, and editingFinished handles text typed and
    // confirmed with Enter or by leaving the field.
    connect(m_zoom, &QComboBox::textActivated, this, &ReportPrintWindow::setZoomText);
    connect(m_zoom->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { setZoomText(m_zoom->currentText()); });
}

ReportPrintWindow::~ReportPrintWindow() = default;

void ReportPrintWindow::setTemplate(const QString &type, const QString &name, const QString &file) {
    m_type = type;
    m_name = name;
    m_file = file;
}

void ReportPrintWindow::initialize() {
    FormBase::initialize();
    // If no subclass has set a settings name, the window's own object name is used.
    if (m_settingsName.isEmpty())
        m_settingsName = QStringLiteral("FrmDaYinBase");
    // Maximised; where no window manager does that, as large as the screen allows.
    if (const QScreen *s = screen())
        resize(s->availableSize() * 0.9);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void ReportPrintWindow::formShown() {
    FormBase::formShown();
    // The report is loaded and built each time the form is shown. The preview then takes focus so
    // the keys scroll it.
    showReport();
    m_preview->setFocus();
}

bool ReportPrintWindow::loadTemplate() {
    // The file is read into a local template, so a failed read leaves the last loaded template and
    // m_loaded as they were. The reader's error text is not shown, only the fixed message.
    ReportTemplate report;
    QString error;
    if (!TemplateXml::readFile(m_file, report, &error)) {
        showInfo(loadFailedMessage());
        return false;
    }
    m_template = report;
    m_loaded = true;
    return true;
}

void ReportPrintWindow::rebuild() {
    if (!m_loaded)
        return;
    // The document the preview points to is replaced, and setDocument then returns the preview to
    // the first page at the same zoom.
    m_document = ReportBuilder(m_template, m_data, m_functions).build();
    // Once per window, not at every rebuild.
    if (!m_document.warnings.isEmpty() && m_document.warnings != m_loggedWarnings) {
        m_loggedWarnings = m_document.warnings;
        writeErrorLog(QStringLiteral("模板“%1”：").arg(m_name) +
                          m_document.warnings.join(QStringLiteral("；")),
                      appPaths().logFile, UnknownNamesLogged);
    }
    m_preview->setDocument(&m_document);
}

bool ReportPrintWindow::showReport() {
    if (!loadTemplate())
        return false;
    rebuild();
    return true;
}

bool ReportPrintWindow::printDirectly() {
    // The subclass's settings are read before the template. If either read fails, the method
    // returns here without building.
    if (!loadSettings())
        return false;
    if (!loadTemplate())
        return false;
    rebuild();
    QString error;
    // No dialog is shown; the service's current printer is used. A cancelled result returns false
    // without a message.
    const PrinterService::Result result =
        printerService()->print(m_document, printerService()->currentPrinter(), false, this, &error);
    if (result == PrinterService::Result::Failed)
        showInfo(error);
    return result == PrinterService::Result::Printed;
}

void ReportPrintWindow::printFromPreview() {
    if (printerService()->printerNames().isEmpty()) {
        showInfo(QStringLiteral("您电脑中没有安装打印机！"));
        return;
    }
    // The file is read here only if no template has been loaded yet. Otherwise the loaded template
    // is rebuilt, so fresh data is printed but changes to the file need "重显报表".
    if (!m_loaded && !loadTemplate())
        return;
    rebuild();
    QString error;
    const PrinterService::Result result =
        printerService()->print(m_document, printerService()->currentPrinter(), true, this, &error);
    // A successful print closes the window as accepted; a cancelled dialog leaves it open.
    if (result == PrinterService::Result::Failed)
        showInfo(error);
    else if (result == PrinterService::Result::Printed)
        accept();
}

void ReportPrintWindow::exportReport(ReportExport::Format format) {
    if (!m_loaded)
        return;
    const QString extension = ReportExport::extension(format);
    // The suggested file is in the home directory, named after the template with the format's
    // extension.
    QString path = dialogService()->saveFileName(QStringLiteral("导出文件"), ReportExport::filter(format),
                                                 QDir::home().filePath(m_name + u'.' + extension));
    if (path.isEmpty())
        return;
    // The extension is appended when the chosen name lacks it, compared without regard to case.
    // For a format with extension "pdf", "报表.txt" becomes "报表.txt.pdf", while "报表.PDF" is kept as
    // it is.
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) != 0)
        path += u'.' + extension;
    // A format may write several files depending on the page count. One question covers all of
    // them and is asked at the first file that exists.
    for (const QString &target : ReportExport::targetFiles(format, path, m_document.pageCount()))
        if (QFileInfo::exists(target)) {
            if (!askYesNo(QStringLiteral("目标文件已存在，确认覆盖目标文件吗？")))
                return;
            break;
        }
    QString error;
    // The wait cursor is restored before any message, so the message box does not show it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = ReportExport::write(format, m_document, path, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!written) {
        showInfo(error);
        return;
    }
    // After a successful export, the template is read and built again, which also returns the
    // preview to its first page.
    showReport();
}

void ReportPrintWindow::designTemplate() {
    // Only when TemplateCommands::mayManage allows it does the designer open.
    if (!TemplateCommands::mayManage(m_dm))
        return;
    ReportTemplate report;
    // The designer starts from the file as it is on disk, not from the template held in memory.
    if (!TemplateXml::readFile(m_file, report)) {
        showInfo(loadFailedMessage());
        return;
    }
    const QByteArray before = fileDigest(m_file);
    {
        // The designer lives in its own scope, so it is destroyed, along with any save it made,
        // before the file's digest is taken again.
        ReportDesigner designer(report, m_data, m_functions, m_file, this);
        designer.setWindowTitle(QStringLiteral("设计模板 - ") + m_name);
        designer.exec();
    }
    // An unchanged digest means nothing was written, so only the preview is refreshed.
    if (fileDigest(m_file) == before) {
        showReport();
        return;
    }
    QFile f(m_file);
    // The changed file content is stored through TemplateCommands under the template's name. If
    // that fails, the preview is left as it was.
    const QByteArray content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (!TemplateCommands(m_dm, m_type).update(m_name, content))
        return;
    showReport();
}

void ReportPrintWindow::setZoomText(const QString &text) {
    bool ok = false;
    // "150%" and " 75 %" give 150 and 75, which become zooms of 1.5 and 0.75. Text that is not a
    // number, or is zero or negative, is ignored. setZoom clamps the rest, so "2000%" shows at 10.
    const double percent = QString(text).remove(u'%').trimmed().toDouble(&ok);
    if (ok && percent > 0)
        m_preview->setZoom(percent / 100);
    // Focus returns to the preview even when the text was rejected.
    m_preview->setFocus();
}
