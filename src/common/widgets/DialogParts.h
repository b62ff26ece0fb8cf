#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The pieces the small dialogs share, each placed by the dialog's own layout.

// The caption strip at the top of a dialog: a bold title on the base colour. The strip is named
// `panelName`, its title `titleName`.
QWidget *makeCaptionBanner(QWidget *dialog, const char *panelName, const char *titleName, const QString &text,
                           int pixelSize);
// A label that sits right-aligned before its field.
QLabel *makeFieldLabel(QWidget *parent, const char *name, const QString &text);
// A red hint under a field.
QLabel *makeHintLabel(QWidget *parent, const char *name, const QString &text);
// The narrow ">>" button beside a field that picks its value from a list; never the default
// button, so Enter in the dialog keeps its own meaning.
QPushButton *makePickButton(QWidget *parent, const char *name);
