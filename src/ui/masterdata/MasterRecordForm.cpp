/*
 * Base dialog for one master-data record: it builds the caption banner, a grid of fields that
 * subclasses fill through addField, and the continue, save and cancel row. initialize takes the
 * category handed over by the list and sets up tab order and Enter handling once; formShown sets
 * the caption for the mode and, in every mode but Add, loads the record after the dialog appears.
 * save trims, checks, collects the subclass's values plus the category code, and adds or changes
 * the record through MasterDataStore. Subclasses supply fillFields, checkRequired, values,
 * firstField, clearFields and saved.
 */
#include "MasterRecordForm.h"

#include "CategoryChooser.h"
#include "CategoryTree.h"
#include "DataModule.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "EnterMovesFocus.h"
#include "FormTexts.h"
#include "GlobalInfo.h"
#include "IniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// INI key for the continue box, read and written under the kind's settings section.
const QString ContinueKey = QStringLiteral("chkAfterSaveAdd");

bool isAdding(FormBase::DisplayMode mode) {
    return mode == FormBase::DisplayMode::Add || mode == FormBase::DisplayMode::CopyAdd;
}

} // namespace

MasterRecordForm::MasterRecordForm(const Kind &kind, QWidget *parent) : FormBase(parent), m_kind(kind) {
    setWindowTitle(kind.caption);
    auto *banner = makeCaptionBanner(this, "pnlTitle", "lblTitle", kind.caption, 20);
    // The label is found by the objectName given to makeCaptionBanner, so formShown can retitle
    // it.
    m_title = banner->findChild<QLabel *>(QStringLiteral("lblTitle"));

    auto *fieldsPanel = new QWidget(this);
    fieldsPanel->setObjectName(QStringLiteral("pnlClient"));
    m_fields = new QGridLayout(fieldsPanel);
    m_fields->setContentsMargins(16, 14, 16, 8);
    m_fields->setHorizontalSpacing(8);
    m_fields->setVerticalSpacing(8);

    m_continueCheck = new QCheckBox(QStringLiteral("保存后不关闭继续添加新记录"), this);
    m_continueCheck->setObjectName(QStringLiteral("chkAfterSaveAdd"));
    m_continueCheck->setChecked(true);
    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    // Enter on a focused button clicks it; in the fields it moves on.
    m_saveButton->setAutoDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));
    m_cancelButton->setAutoDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 6, 16, 12);
    bottom->addWidget(m_continueCheck);
    bottom->addStretch(1);
    bottom->addWidget(m_saveButton);
    bottom->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(banner);
    layout->addWidget(fieldsPanel);
    layout->addLayout(bottom);
    // SetFixedSize pins the dialog to its layout's size hint, so the fields decide its size and
    // the operator cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_saveButton, &QPushButton::clicked, this, &MasterRecordForm::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void MasterRecordForm::addField(int row, int pair, const char *labelName, const QString &caption,
                                QWidget *field, bool required, int columnSpan) {
    QLabel *label = makeFieldLabel(this, labelName, caption);
    if (required)
        label->setStyleSheet(QStringLiteral("color: red;"));
    // The buddy lets the label's shortcut, if it has one, move focus to the field.
    label->setBuddy(field);
    // Each pair takes two grid columns, label at pair*2 and field at pair*2+1; e.g. pair 1 puts
    // the label in column 2 and the field in column 3, and columnSpan widens only the field.
    m_fields->addWidget(label, row, pair * 2);
    m_fields->addWidget(field, row, pair * 2 + 1, 1, columnSpan);
}

QLineEdit *MasterRecordForm::makeTextEdit(const char *name, int maxLength) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    edit->setMinimumWidth(200);
    return edit;
}

QWidget *MasterRecordForm::makeCategoryField() {
    auto *box = new QWidget(this);
    m_categoryPath = new QLineEdit(box);
    m_categoryPath->setObjectName(QStringLiteral("EdtLbPath"));
    // Read-only, so the category changes only through the chooser, which keeps m_categoryCode and
    // the shown path in step.
    m_categoryPath->setReadOnly(true);
    m_categoryPath->setMinimumWidth(200);
    auto *chooseButton = new QPushButton(QStringLiteral(">>"), box);
    chooseButton->setObjectName(QStringLiteral("btnLb"));
    chooseButton->setAutoDefault(false);
    // Kept in m_fieldButtons so initialize can hand it to EnterMovesFocus.
    m_fieldButtons << chooseButton;
    // The button is as wide as its text plus 20 pixels.
    chooseButton->setFixedWidth(chooseButton->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 20);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_categoryPath, 1);
    row->addWidget(chooseButton);
    connect(chooseButton, &QPushButton::clicked, this, &MasterRecordForm::chooseCategory);
    return box;
}

QString MasterRecordForm::categoryPath() const {
    // Forms without a category field get an empty path, and setCategory then only stores the code.
    return m_categoryPath ? m_categoryPath->text() : QString();
}

void MasterRecordForm::setCategory(const QString &code, const QString &path) {
    m_categoryCode = code;
    if (m_categoryPath)
        m_categoryPath->setText(path);
}

void MasterRecordForm::initialize() {
    m_settingsName = m_kind.settingsName;
    m_iniFile = currentAccountSet().iniFile;
    m_layoutFolder = currentAccountSet().path;
    const QVariant code = property("CategoryCode");
    const QVariant path = property("CategoryPath");
    // The list sets these properties only when adding, so otherwise the code is empty and the path
    // falls back to the no-category path until loadRecord replaces both.
    setCategory(code.toString(), path.isValid() ? path.toString() : CategoryTree::noCategoryPath());
    m_continueCheck->setChecked(iniReadBool(ContinueKey, m_settingsName, m_iniFile, true));
    // m_enter doubles as a flag: tab order and Enter handling are set up on the first initialize
    // only, so a repeated call does not stack connections.
    if (!m_enter) {
        orderTabsByLayout();
        m_enter = new EnterMovesFocus(this);
        for (QWidget *button : std::as_const(m_fieldButtons))
            m_enter->watch(button);
        connect(m_enter, &EnterMovesFocus::enterPressed, this, [this](QWidget *control) {
            // Enter on the remark field saves, except in view mode where the save button is
            // hidden.
            if (control == m_remark && !m_saveButton->isHidden())
                save();
        });
    }
}

void MasterRecordForm::orderTabsByLayout() {
    // Row by row, left to right, as the fields are laid out; then the buttons.
    QList<QWidget *> chain;
    // Walks every grid cell, skipping labels, empty cells and widgets already taken, so a field
    // spanning several columns enters the chain once.
    for (int row = 0; row < m_fields->rowCount(); ++row)
        for (int column = 0; column < m_fields->columnCount(); ++column) {
            const QLayoutItem *item = m_fields->itemAtPosition(row, column);
            QWidget *w = item ? item->widget() : nullptr;
            if (!w || qobject_cast<QLabel *>(w) || chain.contains(w))
                continue;
            if (w->focusPolicy() != Qt::NoFocus) {
                chain << w;
                continue;
            }
            // A box of several controls (the category path and its button).
            for (QWidget *inner : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (inner->focusPolicy() != Qt::NoFocus)
                    chain << inner;
        }
    chain << m_continueCheck << m_saveButton << m_cancelButton;
    // Links each widget to the next, e.g. a, b, c give setTabOrder(a, b) and then setTabOrder(b,
    // c).
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void MasterRecordForm::formShown() {
    FormBase::formShown();
    QString caption = m_kind.caption;
    // Any other mode reports an error and rejects on the next event-loop turn, after formShown has
    // returned.
    switch (displayMode()) {
    case DisplayMode::Add:
    case DisplayMode::CopyAdd:
        caption += QStringLiteral(" @ 添加");
        break;
    case DisplayMode::View:
        caption += QStringLiteral(" @ 查看");
        m_saveButton->hide();
        m_continueCheck->hide();
        // View hides save and continue and makes every field read-only, so Enter on the remark
        // cannot save either.
        setAllReadOnly(this);
        break;
    case DisplayMode::Edit:
        caption += QStringLiteral(" @ 修改");
        m_continueCheck->hide();
        break;
    default:
        showInfo(QStringLiteral("载入参数选项错误！"));
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    setWindowTitle(caption);
    if (QWidget *first = firstField())
        first->setFocus();
    // Add shows the caption at once; other modes load the record on the next event-loop turn, so
    // the dialog is already shown and a failed load can still reject it.
    if (displayMode() == DisplayMode::Add)
        m_title->setText(caption);
    else
        QTimer::singleShot(0, this, [this, caption] {
            loadRecord();
            m_title->setText(caption);
        });
}

void MasterRecordForm::formClosing() {
    FormBase::formClosing();
    // A hidden continue box, in view or edit mode, is not written back, so those modes never
    // overwrite the choice made while adding.
    if (!m_continueCheck->isHidden())
        iniWriteBool(ContinueKey, m_settingsName, m_continueCheck->isChecked(), m_iniFile);
}

void MasterRecordForm::loadRecord() {
    DataModule *dm = DataModule::instance();
    DataTable record;
    // A missing data module or failed read closes the dialog without a message of its own.
    if (!dm || !MasterDataStore(*dm, handle()).readRecord(m_kind.tables, recordKey(), record)) {
        reject();
        return;
    }
    // Zero rows and more than one row are both treated as a missing record.
    if (record.rowCount() != 1) {
        showInfo(MasterDataStore::missingRecordMessage());
        reject();
        return;
    }
    fillFields(record);
    // Code and path come from the record's lbbh and lbpath columns, replacing whatever the list
    // handed over.
    setCategory(record.value(0, QStringLiteral("lbbh")).toString(),
                record.value(0, QStringLiteral("lbpath")).toString());
}

void MasterRecordForm::chooseCategory() {
    CategoryChooser chooser(this);
    chooser.setCategoryTable(m_kind.tables.categoryTable);
    // The chooser opens on the current category; cancelling it leaves the category unchanged.
    chooser.setPreselectedCode(m_categoryCode);
    chooser.setAddPermission(m_kind.categoryAddPermission);
    if (chooser.showModalForm() == QDialog::Accepted)
        setCategory(chooser.chosenCode(), chooser.chosenPath());
}

bool MasterRecordForm::save() {
    // Trimming comes first so the required checks and the stored values both see trimmed text.
    trimAllTexts(this);
    if (!checkRequired())
        return false;
    if (QWidget *first = firstField())
        first->setFocus();

    MasterDataStore::Values written = values();
    // An empty code is written as a null QVariant, so a record without a category stores null
    // rather than an empty string.
    written.append(
        {QStringLiteral("lbbh"), m_categoryCode.isEmpty() ? QVariant() : QVariant(m_categoryCode)});

    // With an opener the store uses the list's handle, so the published change looks as if the
    // list sent it; a form opened without an opener uses its own handle.
    MasterDataStore store(*DataModule::instance(), openerHandle() ? openerHandle() : handle());
    const bool adding = isAdding(displayMode());
    // Renaming a partner rewrites the copies of its name on its notes: that can take a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const MasterDataStore::Outcome done =
        adding ? store.addRecord(m_kind.tables, written, m_kind.addPermission)
               : store.changeRecord(m_kind.tables, recordKey(), written, m_kind.changePermission);
    QApplication::restoreOverrideCursor();
    if (!done.ok) {
        showInfo(done.message);
        return false;
    }
    // After a change the form keeps the key the store returned for the saved record.
    if (!adding)
        setRecordKey(done.key);
    saved(done.key);
    showInfo(done.message);
    // Adding with continue checked clears the fields and keeps the dialog open; every other
    // successful save closes it as accepted.
    if (adding && m_continueCheck->isChecked()) {
        clearFields();
        if (QWidget *first = firstField())
            first->setFocus();
        return true;
    }
    accept();
    return true;
}

void MasterRecordForm::clearFields() {
    clearAllTexts(this);
    m_categoryCode.clear();
}

// The default does nothing; subclasses hook in after a successful save, before its message is
// shown.
void MasterRecordForm::saved(const QString &) {}
