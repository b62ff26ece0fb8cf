#pragma once

#include "ReportTemplate.h"

#include <QTabWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The designer's property editor: one tab each for the selected object, the current band and
// the page. It shows values and says which one the operator changed; the designer applies it.
class PropertyPanel final : public QTabWidget {
    Q_OBJECT

public:
    // The properties of an object, as the panel reports a change of one.
    enum class Property {
        Geometry,
        Text,
        Font,
        FontSize,
        Bold,
        Italic,
        Underline,
        HorizontalAlignment,
        VerticalAlignment,
        WordWrap,
        Shrink,
        CanGrow,
        Frame,
        LineWidth,
        Format,
        KeepAspect
    };

    explicit PropertyPanel(QWidget *parent = nullptr);

    // Null: no object selected.
    void showObject(const ReportObject *object);
    void showBand(const ReportBand *band, const QStringList &dataSets);
    void showPage(const PageSetup &page);

    // Copies property `p` from `source` to `target`.
    static void copyProperty(const ReportObject &source, ReportObject &target, Property p);

signals:
    void objectEdited(const ReportObject &object, PropertyPanel::Property property);
    void bandEdited(const ReportBand &band);
    void pageEdited(const PageSetup &page);

private:
    QWidget *makeObjectPage();
    QWidget *makeBandPage();
    QWidget *makePage();
    void commitObject(Property property);
    void commitBand();
    void commitPage();
    void paperChosen();

    bool m_showing = false;
    ReportObject m_object;
    ReportBand m_band;
    PageSetup m_page;

    QWidget *m_objectPage;
    QDoubleSpinBox *m_x, *m_y, *m_width, *m_height;
    QPlainTextEdit *m_text;
    QPushButton *m_applyText;
    QFontComboBox *m_font;
    QDoubleSpinBox *m_fontSize;
    QCheckBox *m_bold, *m_italic, *m_underline, *m_wrap, *m_grow, *m_keepAspect;
    QComboBox *m_align, *m_valign, *m_shrink;
    QCheckBox *m_frameLeft, *m_frameTop, *m_frameRight, *m_frameBottom;
    QDoubleSpinBox *m_lineWidth;
    QComboBox *m_format;

    QWidget *m_bandPage;
    QDoubleSpinBox *m_bandHeight;
    QComboBox *m_dataSet;
    QLineEdit *m_minimumRows;

    QComboBox *m_paper;
    QDoubleSpinBox *m_paperWidth, *m_paperHeight;
    QComboBox *m_orientation;
    QDoubleSpinBox *m_left, *m_top, *m_right, *m_bottom;
};
