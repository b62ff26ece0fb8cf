/*
 * Builds common dialog pieces by absolute placement: a top banner strip with a bold title, and
 * labels placed by their right edge.
 */
#include "DialogParts.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

// The panel takes the dialog's width at the time of the call and is filled with the palette's base
// colour. The title starts 12 pixels in, 300 wide and as tall as the strip.
void makeCaptionBanner(QWidget *dialog, QWidget *&panel, QLabel *&title, const char *panelName,
                       const char *titleName, const QString &text, int height, int pixelSize) {
    panel = new QWidget(dialog);
    panel->setObjectName(QLatin1String(panelName));
    panel->setGeometry(0, 0, dialog->width(), height);
    panel->setAutoFillBackground(true);
    QPalette banner = panel->palette();
    banner.setColor(QPalette::Window, banner.color(QPalette::Base));
    panel->setPalette(banner);
    title = new QLabel(text, panel);
    title->setObjectName(QLatin1String(titleName));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(pixelSize);
    title->setFont(bold);
    title->setGeometry(12, 0, 300, height);
}

// The label is sized to its text first, then moved so its right edge lands on right, e.g. right
// 100 and a 40-pixel text put its left edge at 60.
QLabel *makeRightAlignedLabel(QWidget *parent, const char *name, const QString &text, int right, int top) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->adjustSize();
    label->move(right - label->width(), top);
    return label;
}
