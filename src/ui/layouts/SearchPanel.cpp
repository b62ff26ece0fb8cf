/*
 * Builds the search box of a list and turns what is entered into a SearchCondition. setColumns
 * fills the column chooser from the set's columns that are not always hidden, keeping them in
 * m_offered at the same indexes as the combo items. columnChosen then refills the operators for
 * that column's type and shows either the text box or the date picker. condition reads the chosen
 * column, operator and value, and swaps the field for any expression registered through
 * setSearchExpression. It also writes the condition's normalized text back into the value box.
 * Running the search is left to whoever handles searchRequested.
 */
#include "SearchPanel.h"

#include "Clock.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

SearchPanel::SearchPanel(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlSearch"));
    m_columnBox = new QComboBox(this);
    m_columnBox->setObjectName(QStringLiteral("cbb1"));
    m_columnBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_operatorBox = new QComboBox(this);
    m_operatorBox->setObjectName(QStringLiteral("cbb2"));
    m_operatorBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_valueEdit = new QLineEdit(this);
    m_valueEdit->setObjectName(QStringLiteral("Edt1"));
    // Wide enough for a date-time string plus 24 pixels; the date picker takes the same width
    // below, so swapping one for the other does not shift the buttons.
    m_valueEdit->setMinimumWidth(
        m_valueEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 24);
    m_datePicker = new QDateTimeEdit(this);
    m_datePicker->setObjectName(QStringLiteral("dtp1"));
    m_datePicker->setCalendarPopup(true);
    // The picker starts at the current time as Clock reports it.
    m_datePicker->setDateTime(Clock::now());
    m_datePicker->setMinimumWidth(m_valueEdit->minimumWidth());
    m_datePicker->hide();
    m_findButton = new QPushButton(QStringLiteral("查找"), this);
    m_findButton->setObjectName(QStringLiteral("btnFind"));
    m_findButton->setAutoDefault(false);
    m_closeButton = new QPushButton(QStringLiteral("关闭查找"), this);
    m_closeButton->setObjectName(QStringLiteral("btnCloseFind"));
    m_closeButton->setAutoDefault(false);
    // Hidden until a list calls setCloseButtonVisible(true).
    m_closeButton->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_columnBox);
    layout->addWidget(m_operatorBox);
    layout->addWidget(m_valueEdit);
    layout->addWidget(m_datePicker);
    layout->addWidget(m_findButton);
    layout->addWidget(m_closeButton);

    connect(m_columnBox, &QComboBox::currentIndexChanged, this, &SearchPanel::columnChosen);
    connect(m_findButton, &QPushButton::clicked, this, &SearchPanel::searchRequested);
    connect(m_closeButton, &QPushButton::clicked, this, &SearchPanel::closeRequested);
    connect(m_valueEdit, &QLineEdit::returnPressed, this, &SearchPanel::searchRequested);
}

void SearchPanel::setColumns(const ColumnSet &cols) {
    // The caption is read before the combo is cleared, since clearing loses it.
    const QString chosen = currentCaption();
    m_offered.clear();
    for (const ColumnInfo &col : cols.columns)
        if (col.visibility != ColumnVisibility::AlwaysHidden)
            m_offered << col;
    // Blocking signals keeps clear and addItem from calling columnChosen while m_offered already
    // holds the new columns but the combo does not; selectCaption runs it once at the end.
    const QSignalBlocker blocker(m_columnBox);
    m_columnBox->clear();
    for (const ColumnInfo &col : std::as_const(m_offered))
        m_columnBox->addItem(col.caption);
    selectCaption(chosen);
}

void SearchPanel::selectCaption(const QString &caption) {
    // findText gives -1 for a caption not offered (or an empty one), which qMax turns into the
    // first item; a stored "Cbb1Text" naming a column that is now always hidden selects column 0.
    const int index = qMax(m_columnBox->findText(caption), 0);
    {
        const QSignalBlocker blocker(m_columnBox);
        m_columnBox->setCurrentIndex(index);
    }
    // Called directly because signals are blocked, and setCurrentIndex to an unchanged index would
    // not emit anyway, yet the operators must match the column. On an empty combo currentIndex
    // stays -1 and columnChosen does nothing.
    columnChosen(m_columnBox->currentIndex());
}

QString SearchPanel::currentCaption() const {
    return m_columnBox->currentText();
}

void SearchPanel::columnChosen(int index) {
    // Guards the -1 of an empty combo and any index outside m_offered.
    if (index < 0 || index >= m_offered.size())
        return;
    const ColumnType type = m_offered[index].type;
    m_operatorBox->clear();
    m_operatorBox->addItems(SearchCondition::operators(type));
    m_operatorBox->setCurrentText(SearchCondition::initialOperator(type));
    const SearchCondition::ValueEditor editor = SearchCondition::valueEditor(type);
    // Date and date-time columns take their value from the picker, all other kinds from the text
    // box.
    const bool picked =
        editor == SearchCondition::ValueEditor::Date || editor == SearchCondition::ValueEditor::DateTime;
    m_valueEdit->setVisible(!picked);
    // The text box is disabled for every editor kind other than Text.
    m_valueEdit->setEnabled(editor == SearchCondition::ValueEditor::Text);
    m_datePicker->setVisible(picked);
    if (picked)
        m_datePicker->setDisplayFormat(SearchCondition::pickerFormat(type));
}

SearchCondition SearchPanel::condition() {
    const int index = m_columnBox->currentIndex();
    // With no column chosen, a Text condition with empty field, operator and value is built, and
    // the caller checks it like any other.
    if (index < 0 || index >= m_offered.size())
        return SearchCondition::build({ColumnType::Text, QString(), QString(), QString(), {}});
    const ColumnInfo &col = m_offered[index];
    // Keys are lower-cased on both sides, so an expression registered for "SHSJ" is found for a
    // column whose field is "shsj"; without one the bare field name is used.
    const QString field = m_expressions.value(col.fieldName.toLower(), col.fieldName);
    const SearchCondition c = SearchCondition::build(
        {col.type, field, m_operatorBox->currentText(), m_valueEdit->text(), m_datePicker->dateTime()});
    // Written back only when it differs, because setText would also move the cursor to the end.
    if (m_valueEdit->text() != c.normalizedText())
        m_valueEdit->setText(c.normalizedText());
    return c;
}

void SearchPanel::setSearchExpression(const QString &fieldName, const QString &expression) {
    m_expressions.insert(fieldName.toLower(), expression);
}

void SearchPanel::setCloseButtonVisible(bool visible) {
    m_closeButton->setVisible(visible);
}

bool SearchPanel::isCloseButtonVisible() const {
    // isHidden rather than isVisible, so the answer reflects the button's own state even while the
    // panel or window is not shown.
    return !m_closeButton->isHidden();
}

QWidget *SearchPanel::valueEditor() const {
    // The same isHidden test reports the picker as the editor even before the panel is on screen.
    return m_datePicker->isHidden() ? static_cast<QWidget *>(m_valueEdit) : m_datePicker;
}
