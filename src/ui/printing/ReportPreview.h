#pragma once

#include "ReportDocument.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

// The pages of a built report one below the other on a grey desk, at any zoom. Pages are drawn
// by the report renderer into images on demand, so a long report scrolls without drawing every
// page first.
class ReportPreview final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ReportPreview(QWidget *parent = nullptr);

    // Shows the document (kept by the caller) from its first page; null clears the view.
    void setDocument(const ReportDocument *document);
    const ReportDocument *document() const { return m_document; }

    // 1.0 is the paper's real size on a 96 dpi screen.
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);

    // The page whose top is nearest above the middle of the view (0 = first).
    int currentPage() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize pageSize(int page) const;
    int pageTop(int page) const;
    int contentHeight() const;
    int contentWidth() const;
    void updateScrollBars();
    QImage pageImage(int page);

    const ReportDocument *m_document = nullptr;
    qreal m_zoom = 1.0;
    QHash<int, QImage> m_images; // at the current zoom
};
