#pragma once

#include "FormBase.h"
#include "ReportData.h"
#include "ReportDocument.h"
#include "ReportExport.h"
#include "ReportFunctions.h"
#include "ReportTemplate.h"

class DataModule;
class QComboBox;
class QHBoxLayout;
class QToolButton;
class ReportPreview;

// The print window every printout uses: a toolbar ("重显报表", "打印", "显示比例", "设计模板",
// "导出文件") over the preview of the report built from the working template file and the data
// sets the caller hands in. Shown modally it previews; printDirectly() prints without showing.
//
//     ReportPrintWindow window(dm, parent);
//     window.setTemplate("XstjAnRMb", chosenName, chosenFile);
//     window.addDataSet(ReportDataSet("主表", result, columns.fieldAliases()));
//     window.showModalForm();                 // or window.printDirectly()
//
// "系统设置" (the company) and the standard functions are there from creation.
class ReportPrintWindow : public FormBase {
    Q_OBJECT

public:
    explicit ReportPrintWindow(DataModule &dm, QWidget *parent = nullptr);
    ~ReportPrintWindow() override;

    void setTemplate(const QString &type, const QString &name, const QString &file);
    const QString &templateType() const { return m_type; }
    const QString &templateName() const { return m_name; }
    const QString &templateFile() const { return m_file; }

    void addDataSet(const ReportDataSet &dataSet) { m_data.add(dataSet); }
    const ReportData &data() const { return m_data; }
    ReportFunctions &functions() { return m_functions; }

    // Loads the working file and shows the built report; on failure says so and keeps the
    // preview as it was.
    bool showReport();
    // Loads, builds and prints on the current printer without a dialog; false when it could
    // not (the reason was shown).
    bool printDirectly();
    // The toolbar commands.
    void printFromPreview();
    void exportReport(ReportExport::Format format);
    void designTemplate();
    void setZoomText(const QString &text);

    const ReportDocument &document() const { return m_document; }
    ReportPreview *preview() const { return m_preview; }

    static QString loadFailedMessage() {
        return QStringLiteral("载入模板文件失败！请重试。错误号：200909051434");
    }

protected:
    void initialize() override;
    void formShown() override;
    // Reads what a direct print needs from the settings; the base has nothing to read.
    virtual bool loadSettings() { return true; }
    // Builds the report again from the loaded template (the data or a setting changed).
    void rebuild();
    // Where subclasses add their own controls, right of the standard ones.
    QHBoxLayout *toolBarLayout() const { return m_toolBar; }

private:
    bool loadTemplate();

    DataModule &m_dm;
    QString m_type;
    QString m_name;
    QString m_file;
    ReportData m_data;
    ReportFunctions m_functions;
    ReportTemplate m_template;
    bool m_loaded = false;
    ReportDocument m_document;
    QStringList m_loggedWarnings;

    QHBoxLayout *m_toolBar;
    QToolButton *m_reshowButton;
    QToolButton *m_printButton;
    QComboBox *m_zoom;
    QToolButton *m_designButton;
    QToolButton *m_exportButton;
    ReportPreview *m_preview;
};
