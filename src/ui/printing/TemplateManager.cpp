/*
 * Shows a working window with the template types on the left and the stored names of the current
 * type on the right, and runs TemplateCommands from its buttons. Changing the current type relists
 * the templates through currentRowChanged. Add needs a type; the other buttons need a selected
 * template, and all but save-as need the management permission. Each action builds a fresh
 * TemplateCommands from currentType(), so nothing is kept between clicks. Designing extracts to
 * the working file, runs the designer on it, and stores the file back only when its bytes changed.
 */
#include "TemplateManager.h"

#include "DataModule.h"
#include "DialogService.h"
#include "ReportDesigner.h"
#include "TemplateCommands.h"
#include "TemplateTypes.h"
#include "TemplateXml.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// Not auto-default, so Enter in a list presses no button.
QPushButton *button(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A file that cannot be opened reads as empty.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TemplateManager::TemplateManager(DataModule &dm, QWidget *parent) : FormBase(parent), m_dm(dm) {
    setWindowTitle(QStringLiteral("打印模板管理"));
    m_types = new QListWidget(this);
    m_types->setObjectName(QStringLiteral("LstLx"));
    for (const TemplateType &t : TemplateTypes::all()) {
        auto *item = new QListWidgetItem(t.caption, m_types);
        // The row shows the caption; the type code is kept in UserRole and is what currentType
        // returns.
        item->setData(Qt::UserRole, t.code);
    }
    m_templates = new QListWidget(this);
    m_templates->setObjectName(QStringLiteral("LstMb"));
    auto *typesLabel = new QLabel(QStringLiteral("打印类别"), this);
    typesLabel->setBuddy(m_types);
    auto *templatesLabel = new QLabel(QStringLiteral("打印模板"), this);
    templatesLabel->setBuddy(m_templates);

    m_addButton = button(this, "BtnAdd", QStringLiteral("加入模板"));
    m_renameButton = button(this, "BtnRename", QStringLiteral("修改名称"));
    m_deleteButton = button(this, "BtnDelete", QStringLiteral("删除模板"));
    m_designButton = button(this, "BtnDesign", QStringLiteral("设计模板"));
    m_saveAsButton = button(this, "BtnSaveAs", QStringLiteral("保存为文件"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_designButton, m_addButton, m_renameButton, m_deleteButton, m_saveAsButton})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto *layout = new QGridLayout(this);
    layout->addWidget(typesLabel, 0, 0);
    layout->addWidget(templatesLabel, 0, 1);
    layout->addWidget(m_types, 1, 0);
    layout->addWidget(m_templates, 1, 1);
    layout->addLayout(buttons, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    // currentRowChanged fires only when the row really changes, so choosing the current type again
    // does not relist.
    connect(m_types, &QListWidget::currentRowChanged, this, &TemplateManager::listTemplates);
    // A double-click opens the designer with the same checks as the design button.
    connect(m_templates, &QListWidget::itemDoubleClicked, this, &TemplateManager::designTemplate);
    connect(m_addButton, &QPushButton::clicked, this, &TemplateManager::addTemplate);
    connect(m_renameButton, &QPushButton::clicked, this, &TemplateManager::renameTemplate);
    connect(m_deleteButton, &QPushButton::clicked, this, &TemplateManager::deleteTemplate);
    connect(m_designButton, &QPushButton::clicked, this, &TemplateManager::designTemplate);
    connect(m_saveAsButton, &QPushButton::clicked, this, &TemplateManager::saveTemplateAs);
}

void TemplateManager::initialize() {
    FormBase::initialize();
    m_settingsName = QStringLiteral("MbGlSname");
}

void TemplateManager::formShown() {
    FormBase::formShown();
    // Only the first show picks the first type, and later shows keep the operator's choice;
    // setting the row emits currentRowChanged, which fills the templates.
    if (m_types->currentRow() < 0)
        m_types->setCurrentRow(0);
    m_templates->setFocus();
}

QString TemplateManager::currentType() const {
    const QListWidgetItem *item = m_types->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QString TemplateManager::currentTemplate() const {
    const QListWidgetItem *item = m_templates->currentItem();
    // An item that is current but not selected counts as no template, so the commands get an empty
    // name and requireTemplate refuses.
    return item && item->isSelected() ? item->text() : QString();
}

void TemplateManager::selectType(const QString &code) {
    // Each matching row is made current in turn, so with duplicate codes the last one wins; an
    // unknown code leaves the type as it was.
    for (int i = 0; i < m_types->count(); ++i)
        if (m_types->item(i)->data(Qt::UserRole).toString() == code)
            m_types->setCurrentRow(i);
}

void TemplateManager::listTemplates() {
    m_templates->clear();
    if (currentType().isEmpty())
        return;
    QStringList names;
    // A failed list was already reported and leaves the list empty; otherwise the first name
    // becomes current.
    if (TemplateCommands(m_dm, currentType()).list(names))
        m_templates->addItems(names);
    if (m_templates->count() > 0)
        m_templates->setCurrentRow(0);
}

bool TemplateManager::requireTemplate() const {
    if (!currentTemplate().isEmpty())
        return true;
    dialogService()->information(QStringLiteral("请选择一个模板"), QStringLiteral("提示"));
    return false;
}

void TemplateManager::addTemplate() {
    if (currentType().isEmpty() || !TemplateCommands::mayManage(m_dm))
        return;
    QString name;
    if (!TemplateCommands(m_dm, currentType()).add(name))
        return;
    listTemplates();
    // Relisting drops the current item, so the added name is looked up by exact text and made
    // current again.
    const QList<QListWidgetItem *> added = m_templates->findItems(name, Qt::MatchExactly);
    if (!added.isEmpty())
        m_templates->setCurrentItem(added.first());
}

void TemplateManager::renameTemplate() {
    if (!requireTemplate() || !TemplateCommands::mayManage(m_dm))
        return;
    QString newName;
    // Only the current item's text changes; the list is not reread.
    if (TemplateCommands(m_dm, currentType()).rename(currentTemplate(), newName))
        m_templates->currentItem()->setText(newName);
}

void TemplateManager::deleteTemplate() {
    if (!requireTemplate() || !TemplateCommands::mayManage(m_dm))
        return;
    if (TemplateCommands(m_dm, currentType()).remove(currentTemplate()))
        delete m_templates->takeItem(m_templates->currentRow());
}

void TemplateManager::designTemplate() {
    if (!requireTemplate() || !TemplateCommands::mayManage(m_dm))
        return;
    const TemplateType *type = TemplateTypes::find(currentType());
    TemplateCommands commands(m_dm, currentType());
    QString file;
    if (!type || !commands.extract(currentTemplate(), file))
        return;
    ReportTemplate report;
    if (!TemplateXml::readFile(file, report)) {
        showInfo(QStringLiteral("载入模板文件失败！请重试。错误号：200909051434"));
        return;
    }
    // Bytes as extracted, to tell afterwards whether the designer saved anything.
    const QByteArray before = readAll(file);
    {
        // No document at hand: the type's fields without rows.
        const ReportData data = TemplateTypes::emptyData(*type);
        // The designer works on `file` and is destroyed at the closing brace, before the file is
        // read back.
        ReportDesigner designer(report, data, TemplateTypes::functions(*type), file, this);
        designer.setWindowTitle(QStringLiteral("设计模板 - ") + currentTemplate());
        designer.exec();
    }
    const QByteArray after = readAll(file);
    // Equal MD5 digests mean nothing was saved, so closing the designer without saving writes
    // nothing to the store; a file unreadable both times gives two empty arrays, which also
    // compare equal.
    if (QCryptographicHash::hash(after, QCryptographicHash::Md5) !=
        QCryptographicHash::hash(before, QCryptographicHash::Md5))
        commands.update(currentTemplate(), after);
}

void TemplateManager::saveTemplateAs() {
    // A copy to a file needs a selected template but not the management permission.
    if (!requireTemplate())
        return;
    QByteArray content;
    if (!TemplateCommands(m_dm, currentType()).fetch(currentTemplate(), content))
        return;
    QString path =
        dialogService()->saveFileName(QStringLiteral("保存为文件"), QStringLiteral("打印模板文件(*.fr3)"),
                                      QDir::home().filePath(currentTemplate() + QStringLiteral(".fr3")));
    if (path.isEmpty())
        return;
    // The check ignores case: "a.FR3" stays as it is, while "a" becomes "a.fr3".
    if (!path.endsWith(QStringLiteral(".fr3"), Qt::CaseInsensitive))
        path += QStringLiteral(".fr3");
    // An existing target is overwritten only after the operator confirms.
    if (QFile::exists(path) && !askYesNo(QStringLiteral("目标文件已存在，确认覆盖目标文件吗？")))
        return;
    // Written beside the target and renamed over it: a failed overwrite keeps the old file whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit())
        showInfo(
            QStringLiteral("不能写入文件“%1”：%2").arg(QDir::toNativeSeparators(path), out.errorString()));
}
