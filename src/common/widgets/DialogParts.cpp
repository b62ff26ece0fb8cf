/*
 * Builds the small widgets that dialogs share: a caption strip, a right-aligned field label, a red
 * hint and a narrow pick button. Each helper creates its widget as a child of the given parent, so
 * Qt frees it with the dialog. Each one sets the object name from the C string passed in and
 * returns the widget unplaced, for the caller's own layout.
 */
#include "DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

QWidget *makeCaptionBanner(QWidget *dialog, const char *panelName, const char *titleName, const QString &text,
                           int pixelSize) {
    auto *panel = new QWidget(dialog);
    panel->setObjectName(QLatin1String(panelName));
    panel->setAutoFillBackground(true);
    QPalette banner = panel->palette();
    // The Window role takes the Base colour. setAutoFillBackground above is what makes the strip
    // actually paint that colour.
    banner.setColor(QPalette::Window, banner.color(QPalette::Base));
    panel->setPalette(banner);
    auto *title = new QLabel(text, panel);
    title->setObjectName(QLatin1String(titleName));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(pixelSize);
    title->setFont(bold);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(title);
    return panel;
}

QLabel *makeFieldLabel(QWidget *parent, const char *name, const QString &text) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel *makeHintLabel(QWidget *parent, const char *name, const QString &text) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: red;"));
    return label;
}

QPushButton *makePickButton(QWidget *parent, const char *name) {
    auto *b = new QPushButton(QStringLiteral(">>"), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    // The limit is the advance of ">>" plus 24 pixels for frame and padding. For example, an
    // advance of 14 gives a maximum width of 38.
    b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">>")) + 24);
    return b;
}
