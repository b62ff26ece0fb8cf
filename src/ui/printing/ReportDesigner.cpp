/*
 * Runs a dialog that edits a report template, shown at once in a data tree, a graphics scene and a
 * PropertyPanel. Each edit copies the whole working template (m_template), changes the copy and
 * hands it to change(), which pushes a TemplateChange onto the undo stack. Pushing runs the
 * command's redo(), which calls showState to install the copy into m_template, the scene and the
 * panel, so undo and redo pass through that same method. Selections are lists of ObjectRef, a band
 * type plus an index into that band's objects. The undo stack's clean state is what save() and
 * done() treat as saved.
 */
#include "ReportDesigner.h"

#include "DesignerScene.h"
#include "DialogService.h"
#include "Expression.h"
#include "TemplateXml.h"
#include "TextTemplate.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// 96 screen dots per inch over 25.4 mm per inch gives about 3.78 pixels per millimetre; setZoom
// multiplies it into the view transform, so scene coordinates and object sizes are in millimetres.
constexpr qreal ScreenDotsPerMm = 96 / 25.4;
// Holds the text a tree item inserts; group headings never get it, so double-clicking them reads
// an empty string and does nothing.
constexpr int TextRole = Qt::UserRole + 1;

// One step of the designer: the whole template before and after, and what was selected.
class TemplateChange final : public QUndoCommand {
public:
    // Keeps whole copies of the template and of both selections, so undo and redo restore by value
    // rather than replaying a difference. It applies nothing itself: QUndoStack::push calls redo()
    // at once, and that is what installs the new state.
    TemplateChange(ReportDesigner *designer, ReportTemplate before, QList<ObjectRef> selectionBefore,
                   ReportTemplate after, QList<ObjectRef> selectionAfter, const QString &text)
        : QUndoCommand(text), m_designer(designer), m_before(std::move(before)),
          m_selectionBefore(std::move(selectionBefore)), m_after(std::move(after)),
          m_selectionAfter(std::move(selectionAfter)) {}

    // showState also overwrites m_template, so after an undo the designer's model is the stored
    // before-copy.
    void undo() override { m_designer->showState(m_before, m_selectionBefore); }
    void redo() override { m_designer->showState(m_after, m_selectionAfter); }

private:
    // Plain pointer back to the designer; the designer's destructor deletes the stack, and with it
    // every command, before the designer itself is gone.
    ReportDesigner *m_designer;
    ReportTemplate m_before;
    QList<ObjectRef> m_selectionBefore;
    ReportTemplate m_after;
    QList<ObjectRef> m_selectionAfter;
};

// Creates an action owned by parent; the object name identifies it, and an empty key sequence
// leaves it with no shortcut.
QAction *action(QObject *parent, const char *name, const QString &text, const QKeySequence &key = {}) {
    auto *a = new QAction(text, parent);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

// Builds an object of the given kind at `at` with a default size in millimetres; lines get zero
// height, and addObject later recomputes a picture's height from its image.
ReportObject newObject(ObjectKind kind, const QPointF &at) {
    ReportObject o;
    o.kind = kind;
    switch (kind) {
    case ObjectKind::Text:
        o.rect = QRectF(at, QSizeF(30, 5));
        o.text = QStringLiteral("文本");
        break;
    case ObjectKind::Line:
        o.rect = QRectF(at, QSizeF(40, 0));
        break;
    case ObjectKind::Rectangle:
        o.rect = QRectF(at, QSizeF(30, 10));
        break;
    case ObjectKind::Picture:
        o.rect = QRectF(at, QSizeF(20, 20));
        break;
    }
    return o;
}

} // namespace

// Order matters here: the undo stack must exist before buildToolBar creates the undo and redo
// actions from it, m_zoom must exist before setZoom, and the current band is chosen before
// showState so that showCurrentBand already has a band to show.
ReportDesigner::ReportDesigner(const ReportTemplate &report, const ReportData &data,
                               const ReportFunctions &functions, const QString &file, QWidget *parent)
    : QDialog(parent), m_template(report), m_data(data), m_functions(functions), m_file(file) {
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("设计模板"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Starts at 1100 by 720 but no larger than 95% of the screen's available area; an available
    // 1280 by 720 gives 1216 by 684.
    QSize size(1100, 720);
    if (const QScreen *s = screen())
        size = size.boundedTo(s->availableSize() * 0.95);
    resize(size);

    m_undo = new QUndoStack(this);
    m_scene = new DesignerScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("DesignView"));
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    m_view->setRubberBandSelectionMode(Qt::IntersectsItemShape);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    m_view->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_properties = new PropertyPanel(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeData"));
    m_tree->setHeaderLabel(QStringLiteral("数据（双击插入）"));
    fillTree();

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("DesignerToolBar"));
    buildToolBar(bar);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_view);
    splitter->addWidget(m_properties);
    // Only the view, index 1, takes extra width when the dialog grows; the tree and the panel keep
    // their share.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 620, 280});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);

    connect(m_scene, &QGraphicsScene::selectionChanged, this, &ReportDesigner::selectionChanged);
    connect(m_scene, &DesignerScene::currentBandChanged, this, &ReportDesigner::showCurrentBand);
    connect(m_scene, &DesignerScene::objectsMoved, this, &ReportDesigner::moveObjects);
    connect(m_scene, &DesignerScene::deleteRequested, this, &ReportDesigner::deleteSelection);
    connect(m_properties, &PropertyPanel::objectEdited, this, &ReportDesigner::objectEdited);
    connect(m_properties, &PropertyPanel::bandEdited, this, &ReportDesigner::bandEdited);
    connect(m_properties, &PropertyPanel::pageEdited, this, &ReportDesigner::pageEdited);
    // Inserts the item's stored text, into the selected text object or as a new one (see
    // insertText).
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const QString text = item->data(0, TextRole).toString();
        if (!text.isEmpty())
            insertText(text);
    });

    // Starts on the MasterData band when there is one, else on the first band; a template without
    // bands leaves no current band.
    if (const ReportBand *master = m_template.band(BandType::MasterData))
        m_scene->setCurrentBand(master->type);
    else if (!m_template.bands().isEmpty())
        m_scene->setCurrentBand(m_template.bands().first().type);
    // Installs the starting template directly, not through change(), so it is no undo step and the
    // stack starts clean.
    showState(m_template, {});
    // The zoom box already shows 100%, so this only sets the view's transform.
    setZoom(1.0);
    m_view->setFocus();
}

ReportDesigner::~ReportDesigner() {
    // The scene and the panel report the removal of their items and the loss of focus; nothing of
    // the designer is left to hear it. The undo
    // stack goes first: its commands refer to the designer.
    disconnect(m_scene, nullptr, this, nullptr);
    disconnect(m_properties, nullptr, this, nullptr);
    // Deleting the stack deletes the TemplateChange commands that point at the designer; the null
    // pointer then makes isModified() report false.
    delete m_undo;
    m_undo = nullptr;
}

void ReportDesigner::buildToolBar(QToolBar *bar) {
    m_saveAction = action(this, "actSave", QStringLiteral("保存"), QKeySequence::Save);
    connect(m_saveAction, &QAction::triggered, this, &ReportDesigner::save);
    // Qt's undo and redo actions enable themselves and take their text from the stack's current
    // command.
    QAction *undo = m_undo->createUndoAction(this, QStringLiteral("撤销"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = m_undo->createRedoAction(this, QStringLiteral("重做"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcut(QKeySequence::Redo);
    bar->addAction(m_saveAction);
    bar->addSeparator();
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();

    const std::pair<ObjectKind, std::pair<const char *, QString>> kinds[] = {
        {ObjectKind::Text, {"actAddText", QStringLiteral("文本")}},
        {ObjectKind::Line, {"actAddLine", QStringLiteral("直线")}},
        {ObjectKind::Rectangle, {"actAddRect", QStringLiteral("矩形")}},
        {ObjectKind::Picture, {"actAddPicture", QStringLiteral("图片")}},
    };
    // The init-capture copies the structured binding into the lambda, so each action adds its own
    // kind.
    for (const auto &[kind, names] : kinds) {
        QAction *a = action(this, names.first, names.second);
        connect(a, &QAction::triggered, this, [this, kind = kind] { addObject(kind); });
        bar->addAction(a);
    }
    auto *bandButton = new QToolButton(bar);
    bandButton->setObjectName(QStringLiteral("BtnAddBand"));
    bandButton->setText(QStringLiteral("区域"));
    bandButton->setPopupMode(QToolButton::InstantPopup);
    auto *bandMenu = new QMenu(bandButton);
    for (BandType type : {BandType::ReportTitle, BandType::PageHeader, BandType::Header, BandType::MasterData,
                          BandType::Footer, BandType::PageFooter, BandType::ReportSummary}) {
        QAction *a = bandMenu->addAction(ReportTemplate::bandCaption(type));
        a->setObjectName(QStringLiteral("actBand") + ReportTemplate::bandName(type));
        connect(a, &QAction::triggered, this, [this, type] { addBand(type); });
    }
    connect(bandMenu, &QMenu::aboutToShow, this, [this, bandMenu] {
        for (QAction *a : bandMenu->actions()) {
            BandType type;
            // "actBand" is seven characters, so mid(7) leaves the band name that bandName put into
            // the object name; each menu entry is disabled while its band already exists, since a
            // template holds one band per type.
            ReportTemplate::bandType(a->objectName().mid(7), type);
            a->setEnabled(!m_template.band(type));
        }
    });
    bandButton->setMenu(bandMenu);
    bar->addWidget(bandButton);
    bar->addSeparator();

    QAction *copy = action(this, "actCopy", QStringLiteral("复制"), QKeySequence::Copy);
    QAction *paste = action(this, "actPaste", QStringLiteral("粘贴"), QKeySequence::Paste);
    QAction *remove = action(this, "actDelete", QStringLiteral("删除"));
    connect(copy, &QAction::triggered, this, &ReportDesigner::copySelection);
    connect(paste, &QAction::triggered, this, &ReportDesigner::paste);
    connect(remove, &QAction::triggered, this, &ReportDesigner::deleteSelection);
    bar->addAction(copy);
    bar->addAction(paste);
    bar->addAction(remove);
    bar->addSeparator();

    // The grid box sends its millimetre value to the scene; the last entry, labelled as not
    // aligning, passes 0. currentIndexChanged fires only on a change, so nothing is sent at start.
    auto *gridLabel = new QLabel(QStringLiteral(" 网格 "), bar);
    auto *grid = new QComboBox(bar);
    grid->setObjectName(QStringLiteral("CbbGrid"));
    grid->addItem(QStringLiteral("1 mm"), 1.0);
    grid->addItem(QStringLiteral("0.5 mm"), 0.5);
    grid->addItem(QStringLiteral("2 mm"), 2.0);
    grid->addItem(QStringLiteral("不对齐"), 0.0);
    connect(grid, &QComboBox::currentIndexChanged, this,
            [this, grid] { m_scene->setGrid(grid->currentData().toDouble()); });
    bar->addWidget(gridLabel);
    bar->addWidget(grid);
    auto *zoomLabel = new QLabel(QStringLiteral(" 显示比例 "), bar);
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("CbbZoom"));
    // Stores a fraction as item data: 150 becomes 1.5, which setZoom uses and later looks up again
    // with findData.
    for (int percent : {50, 75, 100, 150, 200, 300})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is 100%, matching the setZoom(1.0) in the constructor.
    m_zoom->setCurrentIndex(2);
    connect(m_zoom, &QComboBox::currentIndexChanged, this,
            [this] { setZoom(m_zoom->currentData().toDouble()); });
    bar->addWidget(zoomLabel);
    bar->addWidget(m_zoom);

    // The keys work wherever the focus is in the designer.
    for (QAction *a : {m_saveAction, undo, redo, copy, paste})
        addAction(a);
}

// Builds three kinds of insertable text: a data set "Orders" with alias "Total" yields
// [Orders."Total"], a function f yields [f()], and the built-ins insert the fixed strings listed
// below.
void ReportDesigner::fillTree() {
    for (const ReportDataSet &set : m_data.dataSets()) {
        auto *top = new QTreeWidgetItem(m_tree, {set.name()});
        for (const QString &alias : set.aliases()) {
            auto *field = new QTreeWidgetItem(top, {alias});
            field->setData(0, TextRole, QStringLiteral("[%1.\"%2\"]").arg(set.name(), alias));
        }
    }
    auto *functions = new QTreeWidgetItem(m_tree, {QStringLiteral("Lumora函数")});
    for (const ReportFunctions::Entry &f : m_functions.entries()) {
        auto *item = new QTreeWidgetItem(functions, {f.name});
        // The tooltip puts the function's declaration on the first line and its description under
        // it.
        item->setToolTip(0, f.declaration + u'\n' + f.description);
        item->setData(0, TextRole, QStringLiteral("[%1()]").arg(f.name));
    }
    auto *builtIns = new QTreeWidgetItem(m_tree, {QStringLiteral("系统变量与合计")});
    const std::pair<const char *, const char *> entries[] = {
        {"页码 Page#", "[Page#]"},
        {"总页数 TotalPages#", "[TotalPages#]"},
        {"行号 Line#", "[Line#]"},
        {"日期 Date", "[Date]"},
        {"时间 Time", "[Time]"},
        {"合计 SUM()", "[SUM()]"},
        {"本页合计 PAGESUM()", "[PAGESUM()]"},
        {"行数 COUNT()", "[COUNT()]"},
        {"条件 IIF(条件, 是, 否)", "[IIF(, , )]"},
    };
    for (const auto &[caption, text] : entries) {
        auto *item = new QTreeWidgetItem(builtIns, {QString::fromUtf8(caption)});
        item->setData(0, TextRole, QString::fromUtf8(text));
    }
    m_tree->expandAll();
}

// Modified means the stack is away from its clean index, so undoing back to the saved state counts
// as unmodified again; a null stack counts as unmodified.
bool ReportDesigner::isModified() const {
    return m_undo && !m_undo->isClean();
}

// Writes only when something changed; a failed write shows the error, keeps the stack unclean and
// returns false.
bool ReportDesigner::save() {
    if (!isModified())
        return true;
    QString error;
    if (!TemplateXml::writeFile(m_file, m_template, &error)) {
        showInfo(QStringLiteral("保存模板文件失败：") + error);
        return false;
    }
    // Marks the current stack index as saved; undoing or redoing past it makes the template
    // modified again.
    m_undo->setClean();
    return true;
}

// Every way of closing the dialog passes through done(); declining to save closes without writing,
// while a failed save keeps the dialog open.
void ReportDesigner::done(int result) {
    if (isModified() && askYesNo(QStringLiteral("模板已修改，是否保存？")) && !save())
        return;
    QDialog::done(result);
}

// Changes ---------------------------------------------------------------------------------------

void ReportDesigner::change(const ReportTemplate &changed, const QList<ObjectRef> &selection,
                            const QString &text) {
    // An unchanged template produces no undo step even when the selection differs; moveObjects
    // depends on this to detect a drag that ended where it began.
    if (changed == m_template)
        return;
    // The before-selection is read from the scene now, before push runs redo() and replaces the
    // scene's contents.
    m_undo->push(new TemplateChange(this, m_template, m_scene->selectedObjects(), changed, selection, text));
}

// While m_showing is set, the selection signals that the scene emits during its rebuild are
// ignored, since the panel would otherwise read objects through refs that may not match the
// template; the panel is then refreshed once, from the new state.
void ReportDesigner::showState(const ReportTemplate &report, const QList<ObjectRef> &selection) {
    m_showing = true;
    m_template = report;
    m_scene->setTemplate(report);
    m_scene->selectObjects(selection);
    m_showing = false;
    m_properties->showPage(report.page);
    selectionChanged();
    showCurrentBand();
}

// Falls back from the current band to MasterData to the first band; for a template with no bands
// it returns MasterData although that band is absent, so every caller checks for an empty template
// first.
BandType ReportDesigner::targetBand() const {
    if (const auto band = m_scene->currentBand(); band && m_template.band(*band))
        return *band;
    if (m_template.band(BandType::MasterData))
        return BandType::MasterData;
    return m_template.bands().isEmpty() ? BandType::MasterData : m_template.bands().first().type;
}

// Adds one object at the band's top left; the scene selects it through the ref of the newly
// appended index.
void ReportDesigner::addObject(ObjectKind kind) {
    if (m_template.bands().isEmpty()) {
        showInfo(QStringLiteral("请先加入一个区域！"));
        return;
    }
    ReportObject o = newObject(kind, QPointF(0, 0));
    if (kind == ObjectKind::Picture) {
        const QString path = dialogService()->openFileName(
            QStringLiteral("选择图片"), QStringLiteral("图片文件(*.png *.jpg *.jpeg *.bmp)"), QString());
        if (path.isEmpty())
            return;
        QFile f(path);
        // A file that cannot be opened gives empty bytes, so a null image and the same message as
        // a non-image file.
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        const QImage image = QImage::fromData(bytes);
        if (image.isNull()) {
            showInfo(QStringLiteral("此文件不是可用的图片！"));
            return;
        }
        // PNG and JPEG are kept as they are; any other image is stored as PNG.
        const QByteArray format = QImageReader::imageFormat(path);
        if (format == "png" || format == "jpeg") {
            o.picture = bytes;
        } else {
            QBuffer buffer(&o.picture);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        // Keeps the image's proportions at the default width: 20 mm wide with a 400 by 300 image
        // gives 20 × 300 / 400 = 15 mm high; qMax guards against a zero width.
        o.rect.setHeight(o.rect.width() * image.height() / qMax(1, image.width()));
    }
    ReportTemplate changed = m_template;
    const BandType type = targetBand();
    ReportBand *band = changed.band(type);
    // Caps the height at the band's height, with a floor of 1 mm (0 for lines): a 15 mm picture in
    // a 10 mm band becomes 10 mm, and a 5 mm text in a 0.5 mm band becomes 1 mm.
    o.rect.setHeight(qMin(o.rect.height(), qMax<qreal>(band->height, kind == ObjectKind::Line ? 0 : 1)));
    band->objects << o;
    change(changed, {{type, int(band->objects.size()) - 1}}, QStringLiteral("加入对象"));
}

// A new band is 10 mm high and empty; a type already present is ignored.
void ReportDesigner::addBand(BandType type) {
    if (m_template.band(type))
        return;
    ReportTemplate changed = m_template;
    ReportBand band;
    band.type = type;
    band.height = 10;
    changed.setBand(band);
    // Setting the current band first makes the scene's signal show no band, since the band is not
    // yet in m_template; showState, run by the push, then shows the new band.
    m_scene->setCurrentBand(type);
    change(changed, {}, QStringLiteral("加入区域"));
}

void ReportDesigner::deleteSelection() {
    QList<ObjectRef> refs = m_scene->selectedObjects();
    ReportTemplate changed = m_template;
    if (refs.isEmpty()) {
        // Nothing selected: the current band goes, with its objects.
        const auto band = m_scene->currentBand();
        if (!band || !m_template.band(*band))
            return;
        // Only a band deletion asks for confirmation; deleting selected objects does not.
        if (!askYesNo(QStringLiteral("确定删除区域“%1”及其中的全部对象吗？")
                          .arg(ReportTemplate::bandCaption(*band))))
            return;
        changed.removeBand(*band);
        change(changed, {}, QStringLiteral("删除区域"));
        return;
    }
    // From the back, so that the indexes of the others stay valid.
    std::sort(refs.begin(), refs.end(),
              [](const ObjectRef &a, const ObjectRef &b) { return a.index > b.index; });
    // With refs at indexes 1 and 3 in one band, removing 3 first keeps 1 valid; removing 1 first
    // would shift 3 to 2. Indexes in different bands do not affect each other.
    for (const ObjectRef &ref : refs)
        changed.band(ref.band)->objects.removeAt(ref.index);
    change(changed, {}, QStringLiteral("删除对象"));
}

// Copies the selected objects by value into the designer's own clipboard, replacing its contents;
// an empty selection keeps the previous clipboard.
void ReportDesigner::copySelection() {
    const QList<ObjectRef> refs = m_scene->selectedObjects();
    if (refs.isEmpty())
        return;
    m_clipboard.clear();
    for (const ObjectRef &ref : refs)
        m_clipboard << m_template.band(ref.band)->objects[ref.index];
}

// Pastes every clipboard object into the target band, whatever band it came from; the clipboard is
// not updated, so repeated pastes land at the same 2 mm offset.
void ReportDesigner::paste() {
    if (m_clipboard.isEmpty() || m_template.bands().isEmpty())
        return;
    ReportTemplate changed = m_template;
    const BandType type = targetBand();
    ReportBand *band = changed.band(type);
    QList<ObjectRef> pasted;
    for (ReportObject o : std::as_const(m_clipboard)) {
        // Offset from where it was copied, so that the copy is seen.
        o.rect.translate(2, 2);
        band->objects << o;
        pasted << ObjectRef{type, int(band->objects.size()) - 1};
    }
    change(changed, pasted, QStringLiteral("粘贴"));
}

// With exactly one text object selected the text is appended to it; otherwise a new text object
// holding only this text is added to the target band.
void ReportDesigner::insertText(const QString &text) {
    const QList<ObjectRef> refs = m_scene->selectedObjects();
    ReportTemplate changed = m_template;
    if (refs.size() == 1 &&
        m_template.band(refs.first().band)->objects[refs.first().index].kind == ObjectKind::Text) {
        ReportObject &o = changed.band(refs.first().band)->objects[refs.first().index];
        o.text += text;
        change(changed, refs, QStringLiteral("插入字段"));
        return;
    }
    if (m_template.bands().isEmpty()) {
        showInfo(QStringLiteral("请先加入一个区域！"));
        return;
    }
    const BandType type = targetBand();
    ReportBand *band = changed.band(type);
    ReportObject o = newObject(ObjectKind::Text, QPointF(0, 0));
    o.text = text;
    // Same height cap as addObject: no taller than the band, but at least 1 mm.
    o.rect.setHeight(qMin<qreal>(o.rect.height(), qMax<qreal>(1, band->height)));
    band->objects << o;
    change(changed, {{type, int(band->objects.size()) - 1}}, QStringLiteral("插入字段"));
}

// refs and rects are parallel lists; a ref whose band is gone or whose index is out of range is
// skipped.
void ReportDesigner::moveObjects(const QList<ObjectRef> &refs, const QList<QRectF> &rects) {
    ReportTemplate changed = m_template;
    for (int i = 0; i < refs.size(); ++i)
        if (ReportBand *band = changed.band(refs[i].band); band && refs[i].index < band->objects.size())
            band->objects[refs[i].index].rect = rects[i];
    change(changed, refs, QStringLiteral("移动"));
    // A drag that came to rest where it started still left the items moved: show the model.
    if (changed == m_template)
        showState(m_template, refs);
}

// The view scale is zoom times about 3.78 pixels per millimetre, so 150% gives about 5.67. A value
// not listed in the box leaves the box untouched, and the blocker keeps the box's signal from
// calling setZoom again.
void ReportDesigner::setZoom(qreal zoom) {
    m_view->setTransform(QTransform::fromScale(zoom * ScreenDotsPerMm, zoom * ScreenDotsPerMm));
    const int index = m_zoom->findData(zoom);
    if (index >= 0 && index != m_zoom->currentIndex()) {
        const QSignalBlocker quiet(m_zoom);
        m_zoom->setCurrentIndex(index);
    }
}

// Selection and properties ------------------------------------------------------------------------

void ReportDesigner::selectionChanged() {
    // Ignored while showState rebuilds; showState calls this itself once the rebuild is done.
    if (m_showing)
        return;
    const QList<ObjectRef> refs = m_scene->selectedObjects();
    if (refs.isEmpty()) {
        m_properties->showObject(nullptr);
        return;
    }
    // The first selected object's band becomes current, and that same first object is the one the
    // panel shows.
    m_scene->setCurrentBand(refs.first().band);
    const ReportBand *band = m_template.band(refs.first().band);
    m_properties->showObject(&band->objects[refs.first().index]);
}

// Passes all data set names for the band's data set choice; the band is null when no band is
// current or the current type is not in the template.
void ReportDesigner::showCurrentBand() {
    const auto type = m_scene->currentBand();
    QStringList names;
    for (const ReportDataSet &d : m_data.dataSets())
        names << d.name();
    m_properties->showBand(type ? m_template.band(*type) : nullptr, names);
}

// Applies one property edited in the panel to the model, keeping the selection.
void ReportDesigner::objectEdited(const ReportObject &object, PropertyPanel::Property property) {
    const QList<ObjectRef> refs = m_scene->selectedObjects();
    if (refs.isEmpty())
        return;
    if (property == PropertyPanel::Property::Text) {
        TextTemplate parsed;
        QString error;
        // A text that does not parse is refused, and re-showing the selection puts the stored text
        // back into the panel.
        if (!TextTemplate::parse(object.text, parsed, &error)) {
            showInfo(QStringLiteral("表达式有错：") + error);
            selectionChanged();
            return;
        }
    }
    ReportTemplate changed = m_template;
    // Place and text belong to the object shown; the look goes to every selected object.
    const bool own =
        property == PropertyPanel::Property::Geometry || property == PropertyPanel::Property::Text;
    // refs.first() is the object that selectionChanged put into the panel, so geometry and text
    // land on the object being shown.
    for (const ObjectRef &ref : own ? refs.mid(0, 1) : refs)
        PropertyPanel::copyProperty(object, changed.band(ref.band)->objects[ref.index], property);
    change(changed, refs, QStringLiteral("修改属性"));
}

void ReportDesigner::bandEdited(const ReportBand &edited) {
    // An empty expression skips the parse and is stored as empty.
    if (!edited.minimumRows.isEmpty()) {
        Expression e;
        QString error;
        if (!Expression::parse(edited.minimumRows, e, &error)) {
            showInfo(QStringLiteral("表达式有错：") + error);
            showCurrentBand();
            return;
        }
    }
    ReportTemplate changed = m_template;
    ReportBand *band = changed.band(edited.type);
    // A band the model no longer has is ignored; only height, data set and the row expression are
    // taken from the panel, and its type and objects stay as in the model.
    if (!band)
        return;
    band->height = edited.height;
    band->dataSet = edited.dataSet;
    band->minimumRows = edited.minimumRows;
    change(changed, m_scene->selectedObjects(), QStringLiteral("修改区域"));
}

void ReportDesigner::pageEdited(const PageSetup &page) {
    const QSizeF size = page.size();
    // Margins must leave some printable area: on a 210 mm wide page, 20 + 20 passes, while 110 +
    // 100 = 210 is refused and the panel is reset to the stored page.
    if (page.leftMargin + page.rightMargin >= size.width() ||
        page.topMargin + page.bottomMargin >= size.height()) {
        showInfo(QStringLiteral("页边距超出纸张！"));
        m_properties->showPage(m_template.page);
        return;
    }
    ReportTemplate changed = m_template;
    changed.page = page;
    change(changed, m_scene->selectedObjects(), QStringLiteral("修改页面"));
}
