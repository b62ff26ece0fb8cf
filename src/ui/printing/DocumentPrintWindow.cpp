/*
 * Builds the print window of one document on top of ReportPrintWindow. It adds a minimum-rows spin
 * box to the toolbar and, for kinds with lines, two report functions. setDocument publishes the
 * header as "主表" and the lines as "从表", with the kind's column formats and captions. The minimum
 * is kept per template type and name in the account set's INI file: loadSettings reads it when the
 * form is shown, and formClosing writes it back after the base class has closed.
 */
#include "DocumentPrintWindow.h"

#include "ColumnSet.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "ReportValue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// The spin box's start value and the fallback when the INI file has no key for the template.
constexpr int DefaultMinimumRows = 10;

} // namespace

DocumentPrintWindow::DocumentPrintWindow(DataModule &dm, const PrintableDocument &document, QWidget *parent)
    : ReportPrintWindow(dm, parent), m_kind(document) {
    setObjectName(document.settingsSection);
    setWindowTitle(document.caption);
    auto *label = new QLabel(QStringLiteral("最少条目数"), this);
    m_minimumRows = new QSpinBox(this);
    m_minimumRows->setObjectName(QStringLiteral("SpinMinNum"));
    m_minimumRows->setRange(1, 50);
    m_minimumRows->setValue(DefaultMinimumRows);
    label->setBuddy(m_minimumRows);
    // Before the stretch at the end of the toolbar.
    const int at = toolBarLayout()->count() - 1;
    // Each insert at the same index pushes the earlier ones right, so the toolbar ends with
    // spacing, label, spin box, then the stretch.
    toolBarLayout()->insertWidget(at, m_minimumRows);
    toolBarLayout()->insertWidget(at, label);
    toolBarLayout()->insertSpacing(at, 8);
    // Every change rebuilds the report, so f最少打印行 returns the new value; loadSettings blocks this
    // signal while it sets the stored value.
    connect(m_minimumRows, &QSpinBox::valueChanged, this, [this] { rebuild(); });

    // The lambdas read m_lineCount and the spin box when a template calls them, so they see the
    // values setDocument and the operator set later.
    if (document.hasLines()) {
        functions().add(QStringLiteral("f细项记录数"), QStringLiteral("function f细项记录数(): Integer;"),
                        QStringLiteral("当前单据明细记录数"),
                        [this](const QVariantList &) { return ReportValue::number(m_lineCount); });
        functions().add(QStringLiteral("f最少打印行"), QStringLiteral("function f最少打印行(): Integer;"),
                        QStringLiteral("欲打印最少行数(不足则用空行补上)"),
                        [this](const QVariantList &) { return ReportValue::number(m_minimumRows->value()); });
    }
}

void DocumentPrintWindow::setDocument(DataTable header, DataTable lines) {
    ColumnSet headerColumns;
    m_kind.headerColumns(headerColumns);
    headerColumns.applyDisplayFormats(header);
    addDataSet(ReportDataSet(QStringLiteral("主表"), header, headerColumns.fieldAliases()));
    // A kind without lines stops after the header, leaving m_lineCount at 0.
    if (!m_kind.hasLines())
        return;
    ColumnSet lineColumns;
    m_kind.lineColumns(lineColumns);
    lineColumns.applyDisplayFormats(lines);
    m_lineCount = lines.rowCount();
    addDataSet(ReportDataSet(QStringLiteral("从表"), lines, lineColumns.fieldAliases()));
}

int DocumentPrintWindow::minimumRows() const {
    return m_minimumRows->value();
}

void DocumentPrintWindow::setMinimumRows(int rows) {
    m_minimumRows->setValue(rows);
}

QString DocumentPrintWindow::minimumRowsKey() const {
    // For example, type "ShdMb" and template "A" give "ShdMbAMinNum", so each template keeps its
    // own minimum; the type and name are read at the time of the call.
    return templateType() + templateName() + QStringLiteral("MinNum");
}

void DocumentPrintWindow::initialize() {
    // The section is stored before the base initialize() runs.
    m_settingsName = m_kind.settingsSection;
    ReportPrintWindow::initialize();
}

bool DocumentPrintWindow::loadSettings() {
    // Blocks valueChanged so that loading the stored value does not trigger a rebuild.
    const QSignalBlocker quiet(m_minimumRows);
    // A missing key gives DefaultMinimumRows, and the spin box clamps any stored value outside
    // 1..50.
    m_minimumRows->setValue(IniFile(currentAccountSet().iniFile)
                                .readInteger(m_kind.settingsSection, minimumRowsKey(), DefaultMinimumRows));
    return true;
}

void DocumentPrintWindow::formShown() {
    // The stored minimum is in place before the base class handles the show.
    loadSettings();
    ReportPrintWindow::formShown();
}

void DocumentPrintWindow::formClosing() {
    // The base class closes first; the current minimum is then written and saved.
    ReportPrintWindow::formClosing();
    IniFile ini(currentAccountSet().iniFile);
    ini.writeInteger(m_kind.settingsSection, minimumRowsKey(), m_minimumRows->value());
    ini.save();
}
