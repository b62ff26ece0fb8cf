#pragma once

#include "DesignerItem.h"
#include "PropertyPanel.h"
#include "ReportData.h"
#include "ReportFunctions.h"
#include "ReportTemplate.h"

#include <QDialog>

class DesignerScene;
class QAction;
class QComboBox;
class QGraphicsView;
class QTreeWidget;
class QUndoStack;

// The template designer: the bands and their objects on a scene to select (rubber band, Ctrl
// for more), move, resize and nudge with a millimetre grid, a property panel for the object,
// the band and the page, a tree of the data sets, their fields and the functions that inserts
// [expressions], and undo/redo for every change. "保存" writes the template to its file; a
// template left unchanged is not written, so its digest stays the same.
//
// The designer edits a copy of the template: every change is one undoable step from one whole
// template to the next, and the scene is rebuilt from the template it shows.
class ReportDesigner final : public QDialog {
    Q_OBJECT

public:
    ReportDesigner(const ReportTemplate &report, const ReportData &data, const ReportFunctions &functions,
                   const QString &file, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    const ReportTemplate &currentTemplate() const { return m_template; }
    DesignerScene *scene() const { return m_scene; }
    QUndoStack *undoStack() const { return m_undo; }
    bool isModified() const;

    // Writes the template to its file when it changed; false (and a message) when it cannot.
    bool save();

    // The commands, as the toolbar, the keys and the tree run them.
    void addObject(ObjectKind kind);
    void addBand(BandType type);
    void deleteSelection();
    void copySelection();
    void paste();
    // Puts `text` ("[主表."客户名称"]") into the selected text, or into a new text object.
    void insertText(const QString &text);
    void moveObjects(const QList<ObjectRef> &refs, const QList<QRectF> &rects);
    void setZoom(qreal zoom);

    // One step: `changed` becomes the template, `selection` the selected objects.
    void change(const ReportTemplate &changed, const QList<ObjectRef> &selection, const QString &text);
    // Shows a template and selection (undo and redo call it).
    void showState(const ReportTemplate &report, const QList<ObjectRef> &selection);

protected:
    void done(int result) override;

private:
    void buildToolBar(class QToolBar *bar);
    void fillTree();
    void selectionChanged();
    void showCurrentBand();
    void objectEdited(const ReportObject &object, PropertyPanel::Property property);
    void bandEdited(const ReportBand &band);
    void pageEdited(const PageSetup &page);
    BandType targetBand() const;

    ReportTemplate m_template;
    ReportData m_data;
    ReportFunctions m_functions;
    QString m_file;
    QList<ReportObject> m_clipboard;
    bool m_showing = false;

    QUndoStack *m_undo;
    DesignerScene *m_scene;
    QGraphicsView *m_view;
    PropertyPanel *m_properties;
    QTreeWidget *m_tree;
    QComboBox *m_zoom;
    QAction *m_saveAction;
};
