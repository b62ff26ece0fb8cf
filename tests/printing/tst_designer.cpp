// The template designer: editing with the mouse, the keys, the property panel and the data tree,
// undo and redo, and from the print window the paths of an unchanged, a changed and a failed
// save back to the template database.
#include "DataPacket.h"
#include "DesignerScene.h"
#include "DocumentPrintWindow.h"
#include "PrintingFixture.h"
#include "ReportDesigner.h"
#include "TemplateCommands.h"
#include "TemplateStore.h"
#include "TemplateXml.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>

namespace {

// Builds the template most tests start from and compare against. It has a 20 mm page header with a
// title at (10, 2) sized 50×6 and a label at (10, 10) sized 60×5, plus a 6 mm master data band
// over 从表 holding one horizontal line at y 6. Undo checks compare the designer with a fresh
// sample().
ReportTemplate sample() {
    ReportTemplate t;
    t.type = QStringLiteral("ShdMb");
    ReportBand header;
    header.type = BandType::PageHeader;
    header.height = 20;
    ReportObject title;
    title.rect = QRectF(10, 2, 50, 6);
    title.text = QStringLiteral("送货单");
    ReportObject customer;
    customer.rect = QRectF(10, 10, 60, 5);
    customer.text = QStringLiteral("客户：");
    header.objects << title << customer;
    t.setBand(header);
    ReportBand data;
    data.type = BandType::MasterData;
    data.height = 6;
    data.dataSet = QStringLiteral("从表");
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.rect = QRectF(0, 6, 100, 0);
    data.objects << line;
    t.setBand(data);
    return t;
}

// One data set, 主表, with the field WLDW. The mapping "WLDW=客户名称" is what lets the data tree list
// 客户名称 and insert it as [主表."客户名称"].
ReportData sampleData() {
    ReportData data;
    data.add(ReportDataSet(QStringLiteral("主表"), DataTable({FieldDef{QStringLiteral("WLDW")}}),
                           {QStringLiteral("WLDW=客户名称")}));
    return data;
}

// Reads from the designer's template model, not from the scene items, so the checks see what would
// be saved.
QRectF rectOf(const ReportDesigner &d, BandType band, int index) {
    return d.currentTemplate().band(band)->objects[index].rect;
}

QByteArray readAll(const QString &path) {
    // Returns an empty array when the file cannot be opened, for example after it was removed.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestDesigner : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dragMovesAndResizesWithTheGrid();
    void keysNudgeAndResize();
    void propertiesGoToEverySelectedObject();
    void refusesBadExpressions();
    void deleteCopyPasteAndBands();
    void treeInsertsFields();
    void pageSizes();
    void savesOnlyWhatChanged();

    void printWindowDesignPaths_data();
    void printWindowDesignPaths();

private:
    std::unique_ptr<ReportDesigner> designer(const ReportTemplate &t = sample());
    QPoint viewPoint(ReportDesigner &d, BandType band, const QPointF &inBand);

    // A fresh fixture per test: init sets it up and cleanup tears it down.
    PrintingFixture f;
    QString m_workingDir;
    QString m_file;
    ReportData m_data;
};

void TestDesigner::init() {
    // The current directory is saved and restored around each test, so a change made by the code
    // under test cannot leak into the next one.
    m_workingDir = QDir::currentPath();
    f.setUp();
    // The designer's working template file, inside the account set folder.
    m_file = f.folder + QStringLiteral("temp.fr3");
    m_data = sampleData();
}

void TestDesigner::cleanup() {
    f.tearDown();
    QDir::setCurrent(m_workingDir);
}

std::unique_ptr<ReportDesigner> TestDesigner::designer(const ReportTemplate &t) {
    // Writing the template first makes the file on disk match the designer's start state.
    // savesOnlyWhatChanged and the not-modified checks after undo rely on this.
    TemplateXml::writeFile(m_file, t);
    auto d = std::make_unique<ReportDesigner>(t, m_data, ReportFunctions::standard(), m_file);
    d->show();
    // The mouse tests need real view geometry, so this waits for the window to show. A timeout is
    // ignored here and surfaces later in the coordinate checks.
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(d.get());
    return d;
}

// The view's pixel of a point given in millimetres within a band.
QPoint TestDesigner::viewPoint(ReportDesigner &d, BandType band, const QPointF &inBand) {
    // Finds any designer item in the band and maps inBand through that item's parent into scene
    // and then view coordinates. Returns a null point when the band has no object.
    auto *view = d.findChild<QGraphicsView *>(QStringLiteral("DesignView"));
    // The band's area starts where an object at (0, 0) of that band would be.
    for (QGraphicsItem *item : d.scene()->items())
        if (auto *o = dynamic_cast<DesignerItem *>(item); o && o->ref().band == band)
            return view->mapFromScene(o->parentItem()->mapToScene(inBand));
    return {};
}

void TestDesigner::dragMovesAndResizesWithTheGrid() {
    auto d = designer();
    auto *view = d->findChild<QGraphicsView *>(QStringLiteral("DesignView"));
    QWidget *viewport = view->viewport();
    // Drag the title by 12.3 mm right and 3.2 mm down: it lands on the millimetre grid.
    const QPoint from = viewPoint(*d, BandType::PageHeader, QPointF(20, 4));
    const QPoint to = viewPoint(*d, BandType::PageHeader, QPointF(32.3, 7.2));
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // A small first step starts the drag before the jump to the target point.
    QTest::mouseMove(viewport, from + QPoint(5, 5));
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QTRY_COMPARE(rectOf(*d, BandType::PageHeader, 0), QRectF(22, 5, 50, 6));
    QCOMPARE(d->scene()->selectedObjects(), QList<ObjectRef>({{BandType::PageHeader, 0}}));
    // Its right edge, dragged, resizes it.
    const QPoint edge = viewPoint(*d, BandType::PageHeader, QPointF(72, 8));
    const QPoint wider = viewPoint(*d, BandType::PageHeader, QPointF(80.4, 8));
    QTest::mouseMove(viewport, edge);
    QTest::mousePress(viewport, Qt::LeftButton, {}, edge);
    QTest::mouseMove(viewport, wider);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, wider);
    QTRY_COMPARE(rectOf(*d, BandType::PageHeader, 0), QRectF(22, 5, 58, 6));
    // The move and the resize are one undo command each. Undoing both returns to the written
    // file's state, so the designer is no longer modified. Redo then reapplies only the move.
    QCOMPARE(d->undoStack()->count(), 2);
    d->undoStack()->undo();
    d->undoStack()->undo();
    QCOMPARE(d->currentTemplate(), sample());
    QVERIFY(!d->isModified());
    d->undoStack()->redo();
    QCOMPARE(rectOf(*d, BandType::PageHeader, 0), QRectF(22, 5, 50, 6));
}

void TestDesigner::keysNudgeAndResize() {
    auto d = designer();
    auto *view = d->findChild<QGraphicsView *>(QStringLiteral("DesignView"));
    // Both header objects move together: each arrow key moves them by 1 mm.
    d->scene()->selectObjects({{BandType::PageHeader, 0}, {BandType::PageHeader, 1}});
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(rectOf(*d, BandType::PageHeader, 0), QRectF(11, 3, 50, 6));
    QCOMPARE(rectOf(*d, BandType::PageHeader, 1), QRectF(11, 11, 60, 5));
    // Ctrl+arrow moves by 0.1 mm (11 becomes 10.9), and Shift+Right widens by 1 mm (50 becomes
    // 51). The four keys give four undo commands.
    QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(rectOf(*d, BandType::PageHeader, 0), QRectF(10.9, 3, 50, 6));
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(rectOf(*d, BandType::PageHeader, 0), QRectF(10.9, 3, 51, 6));
    // Both stay selected through every step.
    QCOMPARE(d->scene()->selectedObjects().size(), 2);
    QCOMPARE(d->undoStack()->count(), 4);
}

void TestDesigner::propertiesGoToEverySelectedObject() {
    auto d = designer();
    // Each of the five style controls writes to both selected objects. Combo index 2 means right
    // and vertically centred, and shrink index 1 means Always, as the checks below state.
    d->scene()->selectObjects({{BandType::PageHeader, 0}, {BandType::PageHeader, 1}});
    child<QCheckBox>(d.get(), "ChkBold")->setChecked(true);
    child<QComboBox>(d.get(), "CbbAlign")->setCurrentIndex(2);
    child<QCheckBox>(d.get(), "ChkFrameBottom")->setChecked(true);
    child<QComboBox>(d.get(), "CbbShrink")->setCurrentIndex(1);
    child<QCheckBox>(d.get(), "ChkGrow")->setChecked(true);
    for (int i : {0, 1}) {
        const ReportObject &o = d->currentTemplate().band(BandType::PageHeader)->objects[i];
        QVERIFY(o.bold);
        QCOMPARE(o.alignment, Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(o.frame, FrameSides(FrameSide::Bottom));
        QCOMPARE(o.shrink, TextShrink::Always);
        QVERIFY(o.canGrow);
    }
    // Place and text belong to the object shown only.
    child<QDoubleSpinBox>(d.get(), "SpinX")->setValue(30);
    child<QPlainTextEdit>(d.get(), "EdtText")->setPlainText(QStringLiteral("标题"));
    child<QPushButton>(d.get(), "BtnApplyText")->click();
    QCOMPARE(rectOf(*d, BandType::PageHeader, 0).x(), 30.0);
    QCOMPARE(rectOf(*d, BandType::PageHeader, 1).x(), 10.0);
    QCOMPARE(d->currentTemplate().band(BandType::PageHeader)->objects[0].text, QStringLiteral("标题"));
    QCOMPARE(d->currentTemplate().band(BandType::PageHeader)->objects[1].text, QStringLiteral("客户："));
    // Seven commands in all: five style changes, the x position and the text.
    QCOMPARE(d->undoStack()->count(), 7);
}

void TestDesigner::refusesBadExpressions() {
    auto d = designer();
    d->scene()->selectObjects({{BandType::PageHeader, 1}});
    // The text opens "[" without a closing "]". The apply is refused with a message, the template
    // stays as sample(), and the editor goes back to the object's stored text.
    child<QPlainTextEdit>(d.get(), "EdtText")->setPlainText(QStringLiteral("客户：[主表.\"客户名称\""));
    child<QPushButton>(d.get(), "BtnApplyText")->click();
    QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("表达式有错：“[”缺少对应的“]”")});
    QCOMPARE(d->currentTemplate(), sample());
    QCOMPARE(child<QPlainTextEdit>(d.get(), "EdtText")->toPlainText(), QStringLiteral("客户："));
}

void TestDesigner::deleteCopyPasteAndBands() {
    auto d = designer();
    d->scene()->selectObjects({{BandType::PageHeader, 1}});
    d->findChild<QAction *>(QStringLiteral("actCopy"))->trigger();
    // The paste lands 2 mm right and down of the copy, from (10, 10) to (12, 12). It is appended
    // at index 2 of the band and becomes the selection.
    d->findChild<QAction *>(QStringLiteral("actPaste"))->trigger();
    const QList<ReportObject> &objects = d->currentTemplate().band(BandType::PageHeader)->objects;
    QCOMPARE(objects.size(), 3);
    QCOMPARE(objects[2].rect, QRectF(12, 12, 60, 5));
    QCOMPARE(objects[2].text, QStringLiteral("客户："));
    QCOMPARE(d->scene()->selectedObjects(), QList<ObjectRef>({{BandType::PageHeader, 2}}));
    // Delete the pasted copy and the title together.
    d->scene()->selectObjects({{BandType::PageHeader, 0}, {BandType::PageHeader, 2}});
    QTest::keyClick(d->findChild<QGraphicsView *>(QStringLiteral("DesignView")), Qt::Key_Delete);
    QCOMPARE(d->currentTemplate().band(BandType::PageHeader)->objects.size(), 1);
    QCOMPARE(d->currentTemplate().band(BandType::PageHeader)->objects[0].text, QStringLiteral("客户："));
    // A band is added in its place in the order, and deleted with its objects when asked.
    d->addBand(BandType::Footer);
    QCOMPARE(d->currentTemplate().bands()[2].type, BandType::Footer);
    d->addObject(ObjectKind::Rectangle);
    QCOMPARE(d->currentTemplate().band(BandType::Footer)->objects.size(), 1);
    // With no object selected, deleteSelection targets the current band and asks first. The queued
    // true confirms the deletion.
    d->scene()->clearSelection();
    f.dialogs->queueAnswer(true);
    d->deleteSelection();
    QCOMPARE(f.dialogs->lastMessage().text, QStringLiteral("确定删除区域“表尾”及其中的全部对象吗？"));
    QVERIFY(!d->currentTemplate().band(BandType::Footer));
    // Undoing every command, band deletion included, brings back exactly sample().
    while (d->undoStack()->canUndo())
        d->undoStack()->undo();
    QCOMPARE(d->currentTemplate(), sample());
}

void TestDesigner::treeInsertsFields() {
    auto d = designer();
    auto *tree = child<QTreeWidget>(d.get(), "TreeData");
    const QList<QTreeWidgetItem *> found = tree->findItems(QStringLiteral("客户名称"), Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    // Into the selected text...
    d->scene()->selectObjects({{BandType::PageHeader, 1}});
    emit tree->itemDoubleClicked(found.first(), 0);
    QCOMPARE(d->currentTemplate().band(BandType::PageHeader)->objects[1].text,
             QStringLiteral("客户：[主表.\"客户名称\"]"));
    // ...or, with nothing selected, as a new text in the current band.
    d->scene()->clearSelection();
    const QList<QTreeWidgetItem *> capitals =
        tree->findItems(QStringLiteral("f数字转大写金额"), Qt::MatchRecursive);
    QCOMPARE(capitals.size(), 1);
    emit tree->itemDoubleClicked(capitals.first(), 0);
    const QList<ReportObject> &objects = d->currentTemplate().band(BandType::PageHeader)->objects;
    QCOMPARE(objects.size(), 3);
    QCOMPARE(objects[2].text, QStringLiteral("[f数字转大写金额()]"));
}

void TestDesigner::pageSizes() {
    auto d = designer();
    auto *paper = child<QComboBox>(d.get(), "CbbPaper");
    // A preset paper fixes the size at 241×93.1 and disables the width entry.
    paper->setCurrentIndex(paper->findData(QStringLiteral("ContinuousThird")));
    QCOMPARE(d->currentTemplate().page.paper, QStringLiteral("ContinuousThird"));
    QCOMPARE(d->currentTemplate().page.size(), QSizeF(241, 93.1));
    QVERIFY(!child<QDoubleSpinBox>(d.get(), "SpinPaperWidth")->isEnabled());
    // Custom sizes are typed in millimetres.
    paper->setCurrentIndex(paper->findData(QStringLiteral("Custom")));
    // Custom keeps the current width of 241 and takes the typed height. Orientation index 1 then
    // swaps the two values.
    child<QDoubleSpinBox>(d.get(), "SpinPaperHeight")->setValue(101.6);
    QCOMPARE(d->currentTemplate().page.size(), QSizeF(241, 101.6));
    child<QComboBox>(d.get(), "CbbOrientation")->setCurrentIndex(1);
    QCOMPARE(d->currentTemplate().page.size(), QSizeF(101.6, 241));
    // Margins that leave no room are refused.
    child<QDoubleSpinBox>(d.get(), "SpinMarginLeft")->setValue(95);
    QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("页边距超出纸张！")});
    QCOMPARE(d->currentTemplate().page.leftMargin, 10.0);
}

void TestDesigner::savesOnlyWhatChanged() {
    auto d = designer();
    const QByteArray before = readAll(m_file);
    // Removing the file shows whether a save writes anything at all. An unmodified designer writes
    // nothing.
    QFile::remove(m_file);
    d->findChild<QAction *>(QStringLiteral("actSave"))->trigger();
    QVERIFY(!QFile::exists(m_file)); // nothing to write
    d->scene()->selectObjects({{BandType::PageHeader, 0}});
    child<QCheckBox>(d.get(), "ChkBold")->setChecked(true);
    d->findChild<QAction *>(QStringLiteral("actSave"))->trigger();
    ReportTemplate back;
    QVERIFY(TemplateXml::readFile(m_file, back));
    QCOMPARE(back, d->currentTemplate());
    QVERIFY(!d->isModified());
    // Undone back to the start: modified again, and saving writes the first bytes.
    d->undoStack()->undo();
    QVERIFY(d->isModified());
    d->findChild<QAction *>(QStringLiteral("actSave"))->trigger();
    QCOMPARE(readAll(m_file), before);
    // Closing with unsaved changes asks; No keeps the file.
    child<QCheckBox>(d.get(), "ChkItalic")->setChecked(true);
    // The queued false answers "don't save", so closing leaves the file as the last save wrote it.
    f.dialogs->queueAnswer(false);
    d->reject();
    QCOMPARE(f.dialogs->lastMessage().text, QStringLiteral("模板已修改，是否保存？"));
    QCOMPARE(readAll(m_file), before);
}

void TestDesigner::printWindowDesignPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("closed unchanged") << "unchanged";
    QTest::newRow("saved without a change") << "same bytes";
    QTest::newRow("changed and saved") << "changed";
    QTest::newRow("changed, saved on closing") << "saved on closing";
    QTest::newRow("the database refuses") << "failure";
}

void TestDesigner::printWindowDesignPaths() {
    QFETCH(QString, path);
    // The query below has no where clause, so this single note is the whole document.
    f.addNote(QStringLiteral("20111107000000001"), 3);
    TemplateCommands commands(*f.dm, QStringLiteral("ShdMb"));
    QString file;
    // extract copies the stored A4送货单 into the working file. The test compares both the working
    // file and the database row with these first bytes.
    QVERIFY(commands.extract(QStringLiteral("A4送货单"), file));
    const QByteArray original = readAll(file);
    DocumentPrintWindow window(*f.dm, PrintableDocument::deliveryNote());
    window.setTemplate(QStringLiteral("ShdMb"), QStringLiteral("A4送货单"), file);
    VariantArray results;
    QVERIFY(f.dm->readBinary({QStringLiteral("select * from shdzbst"), QStringLiteral("select * from shdcb")},
                             results, 2));
    DataTable header, lines;
    DataPacket::load(results.value(0), header);
    DataPacket::load(results.value(1), lines);
    window.setDocument(header, lines);
    // titleBefore is the first item of the first built page, the printed title. The Down key below
    // moves it 1 mm.
    QVERIFY(window.showReport());
    const QRectF titleBefore = window.document().pages.first().items.first().rect;

    // The handler runs once designTemplate opens the designer modally. Each path ends with reject
    // so designTemplate can return.
    whenModal(QStringLiteral("ReportDesigner"), [&](QWidget *w) {
        auto *d = static_cast<ReportDesigner *>(w);
        // The tree offers the note's fields and the document functions.
        auto *tree = child<QTreeWidget>(d, "TreeData");
        QVERIFY(!tree->findItems(QStringLiteral("客户名称"), Qt::MatchRecursive).isEmpty());
        QVERIFY(!tree->findItems(QStringLiteral("f最少打印行"), Qt::MatchRecursive).isEmpty());
        if (path == QLatin1String("same bytes")) {
            d->findChild<QAction *>(QStringLiteral("actSave"))->trigger();
        } else if (path != QLatin1String("unchanged")) {
            d->scene()->selectObjects({{BandType::PageHeader, 0}});
            QTest::keyClick(d->findChild<QGraphicsView *>(QStringLiteral("DesignView")), Qt::Key_Down);
            if (path == QLatin1String("saved on closing"))
                f.dialogs->queueAnswer(true);
            else
                d->findChild<QAction *>(QStringLiteral("actSave"))->trigger();
            // The row is removed after the designer's own save. The store update then finds
            // nothing to change, which gives rows 0 and the update-failed message below.
            if (path == QLatin1String("failure")) {
                QString error;
                QVERIFY(TemplateStore(f.dm->templateConnection())
                            .remove(QStringLiteral("ShdMb"), QStringLiteral("A4送货单"), error));
            }
        }
        d->reject();
    });
    window.designTemplate();

    QByteArray stored;
    int rows = 0;
    QString error;
    QVERIFY(commands.store().fetch(QStringLiteral("ShdMb"), QStringLiteral("A4送货单"), stored, rows, error));
    const QRectF titleAfter = window.document().pages.first().items.first().rect;
    // Closing unchanged or saving identical bytes leaves the file, the stored row and the preview
    // as they were, with no message.
    if (path == QLatin1String("unchanged") || path == QLatin1String("same bytes")) {
        QCOMPARE(readAll(file), original);
        QCOMPARE(stored, original);
        QCOMPARE(titleAfter, titleBefore);
        QVERIFY(f.dialogs->messages().isEmpty());
    } else if (path == QLatin1String("failure")) {
        QCOMPARE(rows, 0);
        QCOMPARE(f.dialogs->texts(), QStringList{QStringLiteral("更新本地模板失败！")});
        // The changed file stays; the preview shows what it showed.
        QVERIFY(readAll(file) != original);
        QCOMPARE(titleAfter, titleBefore);
    } else {
        QCOMPARE(rows, 1);
        QCOMPARE(stored, readAll(file));
        QVERIFY(stored != original);
        // The preview was built again from the saved template.
        QCOMPARE(titleAfter, titleBefore.translated(0, 1));
    }
}

QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
