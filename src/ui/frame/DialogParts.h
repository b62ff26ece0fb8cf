#pragma once

#include <QString>

class QLabel;
class QWidget;

// Pieces the program's small dialogs are built from, so they all look alike.

// The strip across the top of a dialog, in the base colour, with its title in bold; as wide as
// the dialog (set its size first).
void makeCaptionBanner(QWidget *dialog, QWidget *&panel, QLabel *&title, const char *panelName,
                       const char *titleName, const QString &text, int height, int pixelSize);

// A label whose right edge stands at `right` (against the edits), whatever width the font gives
// the text.
QLabel *makeRightAlignedLabel(QWidget *parent, const char *name, const QString &text, int right, int top);
