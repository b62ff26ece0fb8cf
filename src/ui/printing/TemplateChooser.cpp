/*
 * Lets the user pick a template of one type and a printer before a printout, and add, rename or
 * delete templates. The list and the printers are filled by load after the first show, behind a
 * loading panel in the stacked widget. choose extracts the picked template to a file through
 * TemplateCommands, remembers the printer and the template name in the account set's ini file, and
 * accepts with Print or Preview. done records Cancel for any other close and stores the dialog
 * size in the same section.
 */
#include "TemplateChooser.h"

#include "DataModule.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "PrinterService.h"
#include "TemplateCommands.h"
#include "TemplateTypes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Without auto-default, a focused button would take Enter; this way only the preview button
    // stays the default.
    b->setAutoDefault(false);
    return b;
}

QLabel *redBold(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: red;"));
    return label;
}

const QString WidthKey = QStringLiteral("FormWidth");
const QString HeightKey = QStringLiteral("FormHeight");

} // namespace

TemplateChooser::TemplateChooser(DataModule &dm, const QString &templateType, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_type(templateType),
      m_commands(std::make_unique<TemplateCommands>(dm, templateType)) {
    setObjectName(QStringLiteral("frmDanJuMuBanXuanZe"));
    setWindowTitle(QStringLiteral("请选择打印模板"));

    auto *printerLabel = redBold(QStringLiteral("打印机"), this);
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("Cbb1"));
    m_printers->setMinimumContentsLength(24);
    printerLabel->setBuddy(m_printers);

    m_templates = new QListWidget(this);
    m_templates->setObjectName(QStringLiteral("LstMb"));
    m_loadingPanel = redBold(QStringLiteral("正在取得模板列表"), this);
    m_loadingPanel->setObjectName(QStringLiteral("PnlLoading"));
    m_loadingPanel->setAlignment(Qt::AlignCenter);
    m_middle = new QStackedWidget(this);
    m_middle->addWidget(m_templates);
    m_middle->addWidget(m_loadingPanel);

    m_printButton = button(this, "BtnPrint", QStringLiteral("打印"));
    m_previewButton = button(this, "BtnPreview", QStringLiteral("预览"));
    m_cancelButton = button(this, "BtnCancel", QStringLiteral("取消"));
    m_renameButton = button(this, "BtnRename", QStringLiteral("修改名称"));
    m_deleteButton = button(this, "BtnDelete", QStringLiteral("删除模板"));
    m_addButton = button(this, "BtnAdd", QStringLiteral("加入模板"));
    // Enter previews: the harmless choice.
    m_previewButton->setDefault(true);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_previewButton);
    buttons->addWidget(m_cancelButton);
    buttons->addSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_renameButton);
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(m_addButton);

    auto *layout = new QGridLayout(this);
    layout->addWidget(printerLabel, 0, 0);
    layout->addWidget(m_printers, 0, 1);
    layout->addWidget(m_middle, 1, 0, 1, 2);
    layout->addLayout(buttons, 0, 2, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    setTabOrder(m_printers, m_templates);
    setTabOrder(m_templates, m_printButton);
    setTabOrder(m_printButton, m_previewButton);
    setTabOrder(m_previewButton, m_cancelButton);
    setTabOrder(m_cancelButton, m_renameButton);
    setTabOrder(m_renameButton, m_deleteButton);
    setTabOrder(m_deleteButton, m_addButton);

    const IniFile ini(currentAccountSet().iniFile);
    // The size saved in the ini file is restored, with 460 × 340 as the default.
    resize(ini.readInteger(section(), WidthKey, 460), ini.readInteger(section(), HeightKey, 340));

    connect(m_printButton, &QPushButton::clicked, this, [this] { choose(Outcome::Print); });
    connect(m_previewButton, &QPushButton::clicked, this, [this] { choose(Outcome::Preview); });
    connect(m_templates, &QListWidget::itemDoubleClicked, this, [this] { choose(Outcome::Preview); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        // Cancelling clears the file, so no extracted file is left as the result.
        m_file.clear();
        reject();
    });
    connect(m_renameButton, &QPushButton::clicked, this, &TemplateChooser::renameCurrent);
    connect(m_deleteButton, &QPushButton::clicked, this, &TemplateChooser::deleteCurrent);
    connect(m_addButton, &QPushButton::clicked, this, &TemplateChooser::addTemplate);
}

TemplateChooser::~TemplateChooser() = default;

void TemplateChooser::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only the first show loads; the flag stops later shows from reloading.
    if (m_loaded)
        return;
    m_loaded = true;
    m_middle->setCurrentWidget(m_loadingPanel);
    // After the window has painted.
    QTimer::singleShot(0, this, &TemplateChooser::load);
}

void TemplateChooser::load() {
    // load sets the flag and shows the panel itself, so it can also be called again to refill both
    // lists.
    m_loaded = true;
    m_middle->setCurrentWidget(m_loadingPanel);
    m_templates->clear();
    m_printers->clear();
    const IniFile ini(currentAccountSet().iniFile);
    QStringList names;
    // If listing fails, the list stays empty and no "no templates" message is shown.
    if (m_commands->list(names)) {
        m_templates->addItems(names);
        if (names.isEmpty()) {
            showInfo(QStringLiteral("没有可用打印模板！"));
        } else {
            const QString last = ini.readString(section(), lastTemplateKey(m_type));
            // The template remembered for this type must match a listed name exactly; if it is
            // gone, the first row is chosen.
            const qsizetype at = names.indexOf(last);
            m_templates->setCurrentRow(at >= 0 ? int(at) : 0);
        }
    }
    const QStringList printers = printerService()->printerNames();
    m_printers->addItems(printers);
    if (printers.isEmpty()) {
        showInfo(QStringLiteral("您电脑未安装打印机！"));
    } else {
        const QString remembered = ini.readString(section(), printerKey());
        // The remembered printer is used only while it is still installed; otherwise the service's
        // current printer is chosen.
        m_printers->setCurrentText(printers.contains(remembered) ? remembered
                                                                 : printerService()->currentPrinter());
    }
    m_middle->setCurrentWidget(m_templates);
    m_templates->setFocus();
}

QString TemplateChooser::selectedTemplate() const {
    const QListWidgetItem *item = m_templates->currentItem();
    // A current item that is not selected, as after Ctrl-click has deselected it, counts as no
    // choice.
    return item && item->isSelected() ? item->text() : QString();
}

bool TemplateChooser::requireSelection() const {
    if (!selectedTemplate().isEmpty())
        return true;
    dialogService()->information(QStringLiteral("请选择一个模板"), QStringLiteral("提示"));
    return false;
}

void TemplateChooser::choose(Outcome outcome) {
    const bool print = outcome == Outcome::Print;
    // The checks run in this order: a printer must exist for printing, a template must be
    // selected, and for printing a printer must be chosen.
    if (print && m_printers->count() == 0) {
        showInfo(QStringLiteral("本电脑没有安装打印机！"));
        return;
    }
    if (!requireSelection())
        return;
    if (print && m_printers->currentIndex() < 0) {
        showInfo(QStringLiteral("请选择打印机!"));
        return;
    }
    const QString name = selectedTemplate();
    QString file;
    // If extraction fails, the dialog stays open and nothing is remembered.
    if (!m_commands->extract(name, file))
        return;
    IniFile ini(currentAccountSet().iniFile);
    // The chosen printer becomes current and is remembered for a preview too, not only for
    // printing.
    if (m_printers->currentIndex() >= 0) {
        printerService()->setCurrentPrinter(m_printers->currentText());
        ini.writeString(section(), printerKey(), m_printers->currentText());
    }
    ini.writeString(section(), lastTemplateKey(m_type), name.trimmed());
    ini.save();
    m_name = name;
    m_file = file;
    // m_name, m_file and m_outcome hold the result once the dialog is accepted.
    m_outcome = outcome;
    accept();
}

void TemplateChooser::renameCurrent() {
    if (!requireSelection() || !TemplateCommands::mayManage(m_dm))
        return;
    QString newName;
    // The list item is renamed only when the command succeeds and returns the new name.
    if (m_commands->rename(selectedTemplate(), newName))
        m_templates->currentItem()->setText(newName);
}

void TemplateChooser::deleteCurrent() {
    if (!requireSelection() || !TemplateCommands::mayManage(m_dm))
        return;
    if (m_commands->remove(selectedTemplate()))
        delete m_templates->takeItem(m_templates->currentRow());
}

void TemplateChooser::addTemplate() {
    if (!TemplateCommands::mayManage(m_dm))
        return;
    QString name;
    // A new template is appended at the end of the list and is not selected.
    if (m_commands->add(name))
        m_templates->addItem(name);
}

void TemplateChooser::done(int result) {
    // Every close that is not an accept, such as Esc, the window's close button or "取消", ends with
    // Cancel. The size is saved on every close.
    if (result != Accepted)
        m_outcome = Outcome::Cancel;
    IniFile ini(currentAccountSet().iniFile);
    ini.writeInteger(section(), WidthKey, width());
    ini.writeInteger(section(), HeightKey, height());
    ini.save();
    QDialog::done(result);
}
