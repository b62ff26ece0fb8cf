/*
 * A three-tab property editor for the report designer: the selected object, the selected band, and
 * the page. Each show* method copies the given value into the panel and loads the widgets with
 * m_showing set, so the widgets' change signals do not write back. Each commit* method then
 * changes that copy from the widgets and emits objectEdited, bandEdited or pageEdited with the
 * whole value; for objects it also names the property that changed. copyProperty lets a caller
 * carry that one property over to another object. The panel never changes a template itself; it
 * only reports edits.
 */
#include "PropertyPanel.h"

#include "PaperSizes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ranges from min to 2000 mm in 0.5 mm steps. With keyboard tracking off, valueChanged fires when
// the value is confirmed, not on each keystroke, so typing a value commits once.
QDoubleSpinBox *millimetres(QWidget *parent, const char *name, double min = 0) {
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, 2000);
    s->setDecimals(2);
    s->setSingleStep(0.5);
    s->setSuffix(QStringLiteral(" mm"));
    s->setKeyboardTracking(false);
    return s;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text) {
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Commits the text when the editor loses the focus.
class FocusOutFilter final : public QObject {
public:
    // Calls the callback on each focus loss; eventFilter returns false so the editor still
    // receives the event.
    FocusOutFilter(QObject *parent, std::function<void()> onFocusOut)
        : QObject(parent), m_onFocusOut(std::move(onFocusOut)) {}
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::FocusOut)
            m_onFocusOut();
        return false;
    }

private:
    std::function<void()> m_onFocusOut;
};

} // namespace

// Showing no object and no band disables those two pages from the start; the page tab keeps its
// widget defaults until showPage is called.
PropertyPanel::PropertyPanel(QWidget *parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("PropertyPanel"));
    addTab(makeObjectPage(), QStringLiteral("对象"));
    addTab(makeBandPage(), QStringLiteral("区域"));
    addTab(makePage(), QStringLiteral("页面"));
    showObject(nullptr);
    showBand(nullptr, {});
}

QWidget *PropertyPanel::makeObjectPage() {
    m_objectPage = new QWidget(this);
    auto *form = new QFormLayout(m_objectPage);
    // Position accepts negative values down to -2000 mm; width and height start at 0.
    m_x = millimetres(m_objectPage, "SpinX", -2000);
    m_y = millimetres(m_objectPage, "SpinY", -2000);
    m_width = millimetres(m_objectPage, "SpinWidth");
    m_height = millimetres(m_objectPage, "SpinHeight");
    auto *position = new QHBoxLayout;
    position->addWidget(m_x);
    position->addWidget(m_y);
    form->addRow(QStringLiteral("左/上"), position);
    auto *size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(m_height);
    form->addRow(QStringLiteral("宽/高"), size);
    m_text = new QPlainTextEdit(m_objectPage);
    m_text->setObjectName(QStringLiteral("EdtText"));
    // Tab moves focus instead of inserting a tab, which also commits the text through the
    // focus-out filter.
    m_text->setTabChangesFocus(true);
    m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * 4 + 10);
    m_applyText = new QPushButton(QStringLiteral("应用文本"), m_objectPage);
    m_applyText->setObjectName(QStringLiteral("BtnApplyText"));
    form->addRow(QStringLiteral("文本"), m_text);
    form->addRow(QString(), m_applyText);
    m_font = new QFontComboBox(m_objectPage);
    m_font->setObjectName(QStringLiteral("CbbFont"));
    // Editable, so currentTextChanged also fires as the operator types a family name, and each
    // change commits.
    m_font->setEditable(true);
    form->addRow(QStringLiteral("字体"), m_font);
    m_fontSize = new QDoubleSpinBox(m_objectPage);
    m_fontSize->setObjectName(QStringLiteral("SpinFontSize"));
    m_fontSize->setRange(1, 200);
    m_fontSize->setDecimals(1);
    m_fontSize->setSuffix(QStringLiteral(" 磅"));
    m_fontSize->setKeyboardTracking(false);
    form->addRow(QStringLiteral("字号"), m_fontSize);
    auto *styles = new QHBoxLayout;
    m_bold = check(m_objectPage, "ChkBold", QStringLiteral("粗体"));
    m_italic = check(m_objectPage, "ChkItalic", QStringLiteral("斜体"));
    m_underline = check(m_objectPage, "ChkUnderline", QStringLiteral("下划线"));
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    form->addRow(QStringLiteral("字形"), styles);
    m_align = new QComboBox(m_objectPage);
    m_align->setObjectName(QStringLiteral("CbbAlign"));
    m_align->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    m_valign = new QComboBox(m_objectPage);
    m_valign->setObjectName(QStringLiteral("CbbVAlign"));
    m_valign->addItems({QStringLiteral("顶端"), QStringLiteral("居中"), QStringLiteral("底端")});
    auto *alignment = new QHBoxLayout;
    alignment->addWidget(m_align);
    alignment->addWidget(m_valign);
    form->addRow(QStringLiteral("对齐"), alignment);
    m_wrap = check(m_objectPage, "ChkWrap", QStringLiteral("自动换行"));
    m_grow = check(m_objectPage, "ChkGrow", QStringLiteral("自动增高"));
    m_grow->setToolTip(QStringLiteral("文字放不下时换行，所在区域随之增高"));
    auto *wrapping = new QHBoxLayout;
    wrapping->addWidget(m_wrap);
    wrapping->addWidget(m_grow);
    form->addRow(QString(), wrapping);
    m_shrink = new QComboBox(m_objectPage);
    m_shrink->setObjectName(QStringLiteral("CbbShrink"));
    // In the order of TextShrink.
    m_shrink->addItems({QStringLiteral("数字缩小"), QStringLiteral("总是缩小"), QStringLiteral("从不缩小")});
    m_shrink->setToolTip(QStringLiteral("文字放不下时缩小字号（最小6磅），仍放不下时分行"));
    form->addRow(QStringLiteral("放不下时"), m_shrink);
    auto *frame = new QHBoxLayout;
    m_frameLeft = check(m_objectPage, "ChkFrameLeft", QStringLiteral("左"));
    m_frameTop = check(m_objectPage, "ChkFrameTop", QStringLiteral("上"));
    m_frameRight = check(m_objectPage, "ChkFrameRight", QStringLiteral("右"));
    m_frameBottom = check(m_objectPage, "ChkFrameBottom", QStringLiteral("下"));
    for (QCheckBox *c : {m_frameLeft, m_frameTop, m_frameRight, m_frameBottom})
        frame->addWidget(c);
    form->addRow(QStringLiteral("边框"), frame);
    m_lineWidth = millimetres(m_objectPage, "SpinLineWidth");
    m_lineWidth->setSingleStep(0.1);
    form->addRow(QStringLiteral("线宽"), m_lineWidth);
    m_format = new QComboBox(m_objectPage);
    m_format->setObjectName(QStringLiteral("CbbFormat"));
    m_format->setEditable(true);
    // The leading empty entry means the field's own format, as the tooltip says.
    m_format->addItems({QString(), QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("0.0000"),
                        QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy年m月d日"),
                        QStringLiteral("yyyy-mm-dd hh:nn:ss")});
    m_format->setToolTip(QStringLiteral("数字或日期的显示格式；空白时使用字段自身的格式"));
    form->addRow(QStringLiteral("格式"), m_format);
    m_keepAspect = check(m_objectPage, "ChkKeepAspect", QStringLiteral("保持图片比例"));
    form->addRow(QString(), m_keepAspect);

    // Any of the four spin boxes commits the whole rectangle built from all four.
    for (QDoubleSpinBox *s : {m_x, m_y, m_width, m_height})
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { commitObject(Property::Geometry); });
    connect(m_applyText, &QPushButton::clicked, this, [this] { commitObject(Property::Text); });
    // Text commits from the button or on focus loss; commitObject ignores unchanged text, so both
    // firing for one edit emit only once.
    m_text->installEventFilter(new FocusOutFilter(this, [this] { commitObject(Property::Text); }));
    connect(m_font, &QFontComboBox::currentTextChanged, this, [this] { commitObject(Property::Font); });
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this, [this] { commitObject(Property::FontSize); });
    connect(m_bold, &QCheckBox::toggled, this, [this] { commitObject(Property::Bold); });
    connect(m_italic, &QCheckBox::toggled, this, [this] { commitObject(Property::Italic); });
    connect(m_underline, &QCheckBox::toggled, this, [this] { commitObject(Property::Underline); });
    connect(m_align, &QComboBox::currentIndexChanged, this,
            [this] { commitObject(Property::HorizontalAlignment); });
    connect(m_valign, &QComboBox::currentIndexChanged, this,
            [this] { commitObject(Property::VerticalAlignment); });
    connect(m_wrap, &QCheckBox::toggled, this, [this] { commitObject(Property::WordWrap); });
    connect(m_grow, &QCheckBox::toggled, this, [this] { commitObject(Property::CanGrow); });
    connect(m_shrink, &QComboBox::currentIndexChanged, this, [this] { commitObject(Property::Shrink); });
    for (QCheckBox *c : {m_frameLeft, m_frameTop, m_frameRight, m_frameBottom})
        connect(c, &QCheckBox::toggled, this, [this] { commitObject(Property::Frame); });
    connect(m_lineWidth, &QDoubleSpinBox::valueChanged, this, [this] { commitObject(Property::LineWidth); });
    // Each change to the editable text commits, trimmed.
    connect(m_format, &QComboBox::currentTextChanged, this, [this] { commitObject(Property::Format); });
    connect(m_keepAspect, &QCheckBox::toggled, this, [this] { commitObject(Property::KeepAspect); });
    return m_objectPage;
}

QWidget *PropertyPanel::makeBandPage() {
    m_bandPage = new QWidget(this);
    auto *form = new QFormLayout(m_bandPage);
    m_bandHeight = millimetres(m_bandPage, "SpinBandHeight");
    form->addRow(QStringLiteral("高度"), m_bandHeight);
    m_dataSet = new QComboBox(m_bandPage);
    m_dataSet->setObjectName(QStringLiteral("CbbDataSet"));
    form->addRow(QStringLiteral("数据集"), m_dataSet);
    m_minimumRows = new QLineEdit(m_bandPage);
    m_minimumRows->setObjectName(QStringLiteral("EdtMinimumRows"));
    m_minimumRows->setToolTip(QStringLiteral("不足此行数时用空行补足，例如 f最少打印行()"));
    form->addRow(QStringLiteral("最少行数"), m_minimumRows);
    // Any of the three band widgets commits the whole band from all three.
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::commitBand);
    connect(m_dataSet, &QComboBox::currentTextChanged, this, &PropertyPanel::commitBand);
    // The minimum-rows expression commits on editingFinished, which fires on Enter or when the
    // field loses focus.
    connect(m_minimumRows, &QLineEdit::editingFinished, this, &PropertyPanel::commitBand);
    return m_bandPage;
}

QWidget *PropertyPanel::makePage() {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_paper = new QComboBox(page);
    m_paper->setObjectName(QStringLiteral("CbbPaper"));
    for (const PaperSize &p : PaperSizes::all())
        m_paper->addItem(p.caption, p.key);
    // The custom entry is last, which showPage relies on as its fallback for an unknown paper key.
    m_paper->addItem(QStringLiteral("自定义"), PaperSizes::customKey());
    form->addRow(QStringLiteral("纸张"), m_paper);
    m_paperWidth = millimetres(page, "SpinPaperWidth", 1);
    m_paperHeight = millimetres(page, "SpinPaperHeight", 1);
    form->addRow(QStringLiteral("宽度"), m_paperWidth);
    form->addRow(QStringLiteral("高度"), m_paperHeight);
    m_orientation = new QComboBox(page);
    m_orientation->setObjectName(QStringLiteral("CbbOrientation"));
    m_orientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    form->addRow(QStringLiteral("方向"), m_orientation);
    m_left = millimetres(page, "SpinMarginLeft");
    m_top = millimetres(page, "SpinMarginTop");
    m_right = millimetres(page, "SpinMarginRight");
    m_bottom = millimetres(page, "SpinMarginBottom");
    form->addRow(QStringLiteral("左边距"), m_left);
    form->addRow(QStringLiteral("上边距"), m_top);
    form->addRow(QStringLiteral("右边距"), m_right);
    form->addRow(QStringLiteral("下边距"), m_bottom);
    // A paper choice goes through paperChosen, which fills in the size before committing; the
    // other page widgets commit directly.
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PropertyPanel::paperChosen);
    for (QDoubleSpinBox *s : {m_paperWidth, m_paperHeight, m_left, m_top, m_right, m_bottom})
        connect(s, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::commitPage);
    connect(m_orientation, &QComboBox::currentIndexChanged, this, &PropertyPanel::commitPage);
    return page;
}

void PropertyPanel::showObject(const ReportObject *object) {
    // Set for the whole load, so commit slots fired by the setters below return without emitting.
    m_showing = true;
    m_objectPage->setEnabled(object);
    if (object) {
        // The private copy is what later commits change and emit, so fields without a widget pass
        // through unchanged.
        m_object = *object;
        const ReportObject &o = *object;
        m_x->setValue(o.rect.x());
        m_y->setValue(o.rect.y());
        m_width->setValue(o.rect.width());
        m_height->setValue(o.rect.height());
        const bool text = o.kind == ObjectKind::Text;
        m_text->setPlainText(o.text);
        // Text widgets are enabled only for Text objects, line width for all kinds except Picture,
        // and keep-aspect only for Picture; every widget is still loaded whatever the kind.
        for (QWidget *w : std::initializer_list<QWidget *>{
                 m_text, m_applyText, m_font, m_fontSize, m_bold, m_italic, m_underline, m_align, m_valign,
                 m_wrap, m_grow, m_shrink, m_frameLeft, m_frameTop, m_frameRight, m_frameBottom, m_format})
            w->setEnabled(text);
        m_lineWidth->setEnabled(o.kind != ObjectKind::Picture);
        m_keepAspect->setEnabled(o.kind == ObjectKind::Picture);
        m_font->setCurrentText(o.fontFamily);
        m_fontSize->setValue(o.fontSize);
        m_bold->setChecked(o.bold);
        m_italic->setChecked(o.italic);
        m_underline->setChecked(o.underline);
        // The horizontal centre flag is tested first, then right, and anything else shows left;
        // vertically, top and bottom are tested and anything else shows centre. For example,
        // AlignRight | AlignVCenter gives indexes 2 and 1.
        m_align->setCurrentIndex((o.alignment & Qt::AlignHCenter) ? 1
                                 : (o.alignment & Qt::AlignRight) ? 2
                                                                  : 0);
        m_valign->setCurrentIndex((o.alignment & Qt::AlignTop) ? 0 : (o.alignment & Qt::AlignBottom) ? 2 : 1);
        m_wrap->setChecked(o.wordWrap);
        m_grow->setChecked(o.canGrow);
        // The combo's items follow TextShrink's order, so the enum value is used as the index.
        m_shrink->setCurrentIndex(int(o.shrink));
        m_frameLeft->setChecked(o.frame & FrameSide::Left);
        m_frameTop->setChecked(o.frame & FrameSide::Top);
        m_frameRight->setChecked(o.frame & FrameSide::Right);
        m_frameBottom->setChecked(o.frame & FrameSide::Bottom);
        m_lineWidth->setValue(o.lineWidth);
        m_format->setCurrentText(o.format);
        m_keepAspect->setChecked(o.keepAspect);
    } else {
        m_text->clear();
    }
    m_showing = false;
}

void PropertyPanel::showBand(const ReportBand *band, const QStringList &dataSets) {
    m_showing = true;
    m_bandPage->setEnabled(band);
    if (band) {
        m_band = *band;
        m_bandHeight->setValue(band->height);
        // Data set and minimum rows apply only to MasterData bands; other bands show them
        // disabled.
        const bool master = band->type == BandType::MasterData;
        m_dataSet->setEnabled(master);
        m_minimumRows->setEnabled(master);
        // The list is rebuilt on each call with a leading blank entry, so that a band can have no
        // data set.
        m_dataSet->clear();
        m_dataSet->addItem(QString());
        m_dataSet->addItems(dataSets);
        m_dataSet->setCurrentText(band->dataSet);
        m_minimumRows->setText(band->minimumRows);
    }
    m_showing = false;
}

void PropertyPanel::showPage(const PageSetup &page) {
    m_showing = true;
    m_page = page;
    const int index = m_paper->findData(page.paper);
    // An unknown paper key shows the last entry, the custom paper.
    m_paper->setCurrentIndex(index >= 0 ? index : m_paper->count() - 1);
    m_paperWidth->setValue(page.width);
    m_paperHeight->setValue(page.height);
    // Width and height can be typed only for the custom paper; named papers take their size from
    // the paper list.
    const bool custom = page.paper == PaperSizes::customKey();
    m_paperWidth->setEnabled(custom);
    m_paperHeight->setEnabled(custom);
    m_orientation->setCurrentIndex(page.landscape ? 1 : 0);
    m_left->setValue(page.leftMargin);
    m_top->setValue(page.topMargin);
    m_right->setValue(page.rightMargin);
    m_bottom->setValue(page.bottomMargin);
    m_showing = false;
}

void PropertyPanel::commitObject(Property property) {
    // Nothing is emitted while values are being loaded or when no object is shown.
    if (m_showing || !m_objectPage->isEnabled())
        return;
    ReportObject &o = m_object;
    switch (property) {
    case Property::Geometry:
        o.rect = QRectF(m_x->value(), m_y->value(), m_width->value(), m_height->value());
        break;
    case Property::Text:
        // Unchanged text returns without emitting, which removes duplicates from the button and
        // the focus-out filter.
        if (m_text->toPlainText() == o.text)
            return;
        o.text = m_text->toPlainText();
        break;
    case Property::Font:
        o.fontFamily = m_font->currentText();
        break;
    case Property::FontSize:
        o.fontSize = m_fontSize->value();
        break;
    case Property::Bold:
        o.bold = m_bold->isChecked();
        break;
    case Property::Italic:
        o.italic = m_italic->isChecked();
        break;
    case Property::Underline:
        o.underline = m_underline->isChecked();
        break;
    case Property::HorizontalAlignment:
    case Property::VerticalAlignment: {
        // Either alignment property rebuilds both halves from both combos; qMax(0, …) turns an
        // index of -1 into the first entry. For example, indexes 1 and 2 give AlignHCenter |
        // AlignBottom.
        const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
        o.alignment = h[qMax(0, m_align->currentIndex())] | v[qMax(0, m_valign->currentIndex())];
        break;
    }
    case Property::WordWrap:
        o.wordWrap = m_wrap->isChecked();
        break;
    case Property::Shrink:
        // The index maps straight to TextShrink through the combo's item order.
        o.shrink = TextShrink(qMax(0, m_shrink->currentIndex()));
        break;
    case Property::CanGrow:
        o.canGrow = m_grow->isChecked();
        break;
    case Property::Frame:
        // The flags are cleared first so that an unchecked side is removed.
        o.frame = {};
        o.frame.setFlag(FrameSide::Left, m_frameLeft->isChecked());
        o.frame.setFlag(FrameSide::Top, m_frameTop->isChecked());
        o.frame.setFlag(FrameSide::Right, m_frameRight->isChecked());
        o.frame.setFlag(FrameSide::Bottom, m_frameBottom->isChecked());
        break;
    case Property::LineWidth:
        o.lineWidth = m_lineWidth->value();
        break;
    case Property::Format:
        o.format = m_format->currentText().trimmed();
        break;
    case Property::KeepAspect:
        o.keepAspect = m_keepAspect->isChecked();
        break;
    }
    // Emits the updated copy with the property that changed.
    emit objectEdited(o, property);
}

// Copies only property `p` from `s` to `t`. Alignment copies only the matching half and keeps
// `t`'s other half: for example, a horizontal copy from right/top onto left/bottom gives
// right/bottom.
void PropertyPanel::copyProperty(const ReportObject &s, ReportObject &t, Property p) {
    switch (p) {
    case Property::Geometry:
        t.rect = s.rect;
        break;
    case Property::Text:
        t.text = s.text;
        break;
    case Property::Font:
        t.fontFamily = s.fontFamily;
        break;
    case Property::FontSize:
        t.fontSize = s.fontSize;
        break;
    case Property::Bold:
        t.bold = s.bold;
        break;
    case Property::Italic:
        t.italic = s.italic;
        break;
    case Property::Underline:
        t.underline = s.underline;
        break;
    case Property::HorizontalAlignment:
        t.alignment = (t.alignment & Qt::AlignVertical_Mask) | (s.alignment & Qt::AlignHorizontal_Mask);
        break;
    case Property::VerticalAlignment:
        t.alignment = (t.alignment & Qt::AlignHorizontal_Mask) | (s.alignment & Qt::AlignVertical_Mask);
        break;
    case Property::WordWrap:
        t.wordWrap = s.wordWrap;
        break;
    case Property::Shrink:
        t.shrink = s.shrink;
        break;
    case Property::CanGrow:
        t.canGrow = s.canGrow;
        break;
    case Property::Frame:
        t.frame = s.frame;
        break;
    case Property::LineWidth:
        t.lineWidth = s.lineWidth;
        break;
    case Property::Format:
        t.format = s.format;
        break;
    case Property::KeepAspect:
        t.keepAspect = s.keepAspect;
        break;
    }
}

void PropertyPanel::commitBand() {
    // As in commitObject, nothing is emitted while loading or when no band is shown.
    if (m_showing || !m_bandPage->isEnabled())
        return;
    m_band.height = m_bandHeight->value();
    m_band.dataSet = m_dataSet->currentText();
    // The minimum rows are kept as trimmed text, so an expression such as f最少打印行() is stored
    // unevaluated.
    m_band.minimumRows = m_minimumRows->text().trimmed();
    emit bandEdited(m_band);
}

void PropertyPanel::paperChosen() {
    // A paper choice made by showPage is ignored here.
    if (m_showing)
        return;
    const QString key = m_paper->currentData().toString();
    // A known paper fills width and height with m_showing set, so the spin boxes' own signals do
    // not commit the page first; the single commit comes at the end.
    if (const PaperSize *p = PaperSizes::find(key)) {
        m_showing = true;
        m_paperWidth->setValue(p->width);
        m_paperHeight->setValue(p->height);
        m_showing = false;
    }
    const bool custom = key == PaperSizes::customKey();
    m_paperWidth->setEnabled(custom);
    m_paperHeight->setEnabled(custom);
    // Commits once, with the new paper key and the current sizes.
    commitPage();
}

void PropertyPanel::commitPage() {
    // The whole page is rebuilt from the widgets on every change; index 1 of the orientation combo
    // means landscape.
    if (m_showing)
        return;
    m_page.paper = m_paper->currentData().toString();
    m_page.width = m_paperWidth->value();
    m_page.height = m_paperHeight->value();
    m_page.landscape = m_orientation->currentIndex() == 1;
    m_page.leftMargin = m_left->value();
    m_page.topMargin = m_top->value();
    m_page.rightMargin = m_right->value();
    m_page.bottomMargin = m_bottom->value();
    emit pageEdited(m_page);
}
