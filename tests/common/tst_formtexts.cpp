/*
 * Tests the three form helpers trimAllTexts, clearAllTexts and setAllReadOnly against a SampleForm
 * that init builds fresh for each test and cleanup destroys, so every test starts from the same
 * texts and values. Each test runs one helper on the whole form, then compares the controls it
 * should change. checkUntouched then asserts that labels, check boxes, the fixed combo's
 * selection, both combos' item lists and the date keep their starting state. Some controls sit
 * inside the group box, so the helpers must reach nested descendants and not only direct children.
 */
#include "FormTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// A record form in miniature: the kinds of controls the program's forms hold, some nested in a
// group box as on the real forms.
class SampleForm final : public QWidget {
public:
    // The texts carry leading and trailing blanks, tabs and empty lines for trimming to remove;
    // the spin box range starts at 5, so clearing to the minimum can be told apart from setting
    // zero.
    SampleForm() {
        auto *layout = new QVBoxLayout(this);
        auto *group = new QGroupBox(QStringLiteral("基本信息"), this);
        auto *groupLayout = new QVBoxLayout(group);
        layout->addWidget(group);

        nameEdit = add<QLineEdit>(groupLayout, "EdtName");
        nameEdit->setText(QStringLiteral("  张三 \t"));
        memo = add<QTextEdit>(groupLayout, "MemBeiZu");
        // The HTML puts a non-breaking space before the bold word and two line breaks after the
        // text; trimming must remove both while keeping the bold run.
        memo->setHtml(QStringLiteral("&nbsp; <b>粗体</b> 正文 <br><br>"));
        plain = add<QPlainTextEdit>(layout, "MemPlain");
        plain->setPlainText(QStringLiteral("\n 第一行\n第二行 \n\n"));
        editableCombo = add<QComboBox>(groupLayout, "CmbDw");
        editableCombo->setEditable(true);
        editableCombo->addItems({QStringLiteral("个"), QStringLiteral("箱")});
        editableCombo->setEditText(QStringLiteral(" 台 "));
        fixedCombo = add<QComboBox>(layout, "CmbZt");
        fixedCombo->addItems({QStringLiteral("未审核"), QStringLiteral("已审核")});
        fixedCombo->setCurrentIndex(1);
        spin = add<QSpinBox>(groupLayout, "SpnRows");
        spin->setRange(5, 100);
        spin->setValue(20);
        doubleSpin = add<QDoubleSpinBox>(layout, "SpnPrice");
        doubleSpin->setValue(3.5);
        date = add<QDateEdit>(layout, "DtpRq");
        label = add<QLabel>(layout, "lbl1");
        label->setText(QStringLiteral(" 名称： "));
        check = add<QCheckBox>(layout, "ChkTy");
        check->setText(QStringLiteral(" 停用 "));
    }

    // The layout reparents each new control to the layout's widget, so the form owns and deletes
    // every control it creates here.
    template <typename T> T *add(QLayout *layout, const char *name) {
        auto *widget = new T;
        widget->setObjectName(QString::fromLatin1(name));
        layout->addWidget(widget);
        return widget;
    }

    // Raw pointers into the form's own children; they stay valid only while m_form lives, from
    // init to cleanup.
    QLineEdit *nameEdit;
    QTextEdit *memo;
    QPlainTextEdit *plain;
    QComboBox *editableCombo;
    QComboBox *fixedCombo;
    QSpinBox *spin;
    QDoubleSpinBox *doubleSpin;
    QDateEdit *date;
    QLabel *label;
    QCheckBox *check;
};

class TestFormTexts : public QObject {
    Q_OBJECT
private slots:
    void init() { m_form = std::make_unique<SampleForm>(); }
    void cleanup() { m_form.reset(); }
    void trimTouchesOnlyTextsAndKeepsFormatting();
    void clearEmptiesTextsAndResetsNumbers();
    void readOnlyReachesEveryEditor();
    void nullFormIsIgnored();
    void alreadyTrimmedTextsStayUnchanged();

private:
    void checkUntouched();
    std::unique_ptr<SampleForm> m_form;
};

// These are the states no helper may change; the date is compared with the QDateEdit default, as
// the constructor sets none.
void TestFormTexts::checkUntouched() {
    QCOMPARE(m_form->label->text(), QString(" 名称： "));
    QCOMPARE(m_form->check->text(), QString(" 停用 "));
    QCOMPARE(m_form->fixedCombo->currentIndex(), 1);
    QCOMPARE(m_form->fixedCombo->count(), 2);
    QCOMPARE(m_form->editableCombo->count(), 2);
    QCOMPARE(m_form->date->date(), QDate(2000, 1, 1));
}

void TestFormTexts::trimTouchesOnlyTextsAndKeepsFormatting() {
    SampleForm &form = *m_form;
    trimAllTexts(&form);
    QCOMPARE(form.nameEdit->text(), QString("张三"));
    QCOMPARE(form.memo->toPlainText(), QString("粗体 正文"));
    QTextCursor cursor(form.memo->document());
    // charFormat gives the format of the character before the cursor, so this checks that index 0
    // is still bold once the leading blank is gone.
    cursor.setPosition(1); // after the first character of the bold word
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    // Outer newlines and blanks are removed while the inner line break stays: "\n 第一行\n第二行 \n\n"
    // becomes "第一行\n第二行".
    QCOMPARE(form.plain->toPlainText(), QString("第一行\n第二行"));
    QCOMPARE(form.editableCombo->currentText(), QString("台"));
    // The numbers are not texts to trim: the spin box keeps value and text in step.
    QCOMPARE(form.spin->value(), 20);
    QCOMPARE(form.spin->text(), QString("20"));
    checkUntouched();
}

void TestFormTexts::clearEmptiesTextsAndResetsNumbers() {
    SampleForm &form = *m_form;
    clearAllTexts(&form);
    QCOMPARE(form.nameEdit->text(), QString());
    QCOMPARE(form.memo->toPlainText(), QString());
    QCOMPARE(form.plain->toPlainText(), QString());
    QCOMPARE(form.editableCombo->currentText(), QString());
    // Clearing sets a spin box to its minimum, 5 here rather than 0, and its shown text follows;
    // the double spin box's minimum is the default 0.
    QCOMPARE(form.spin->value(), 5);
    QCOMPARE(form.spin->text(), QString("5"));
    QCOMPARE(form.doubleSpin->value(), 0.0);
    checkUntouched();
}

void TestFormTexts::readOnlyReachesEveryEditor() {
    SampleForm &form = *m_form;
    setAllReadOnly(&form);
    QVERIFY(form.nameEdit->isReadOnly());
    QVERIFY(form.memo->isReadOnly());
    QVERIFY(form.plain->isReadOnly());
    QVERIFY(form.spin->isReadOnly());
    QVERIFY(form.doubleSpin->isReadOnly());
    QVERIFY(form.date->isReadOnly());
    // A combo box has no read-only state of its own; its editor is left to it.
    QVERIFY(!form.editableCombo->lineEdit()->isReadOnly());
    // setAllReadOnly neither disables the fixed combo nor changes its selection.
    QVERIFY(form.fixedCombo->isEnabled());
    checkUntouched();
}

void TestFormTexts::nullFormIsIgnored() {
    // Each helper must return without effect when given null; the test passes as long as nothing
    // crashes.
    trimAllTexts(nullptr);
    clearAllTexts(nullptr);
    setAllReadOnly(nullptr);
}

void TestFormTexts::alreadyTrimmedTextsStayUnchanged() {
    // Texts already trimmed stay exactly as they are, with the edit's undo history untouched.
    SampleForm &form = *m_form;
    form.nameEdit->setText(QStringLiteral("李四"));
    form.plain->setPlainText(QStringLiteral("一行"));
    // With the undo stack emptied, any write made by trimming would make undo available again, so
    // the check below shows that the text was not rewritten.
    form.plain->document()->clearUndoRedoStacks();
    trimAllTexts(&form);
    QCOMPARE(form.nameEdit->text(), QString("李四"));
    QVERIFY(!form.plain->document()->isUndoAvailable());
}

QTEST_MAIN(TestFormTexts)
#include "tst_formtexts.moc"
