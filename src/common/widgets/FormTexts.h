#pragma once

class QWidget;

// Routines a form runs over all of its controls before saving, when starting a new record and
// when showing a record that may only be viewed. They reach every descendant of `form`; the
// editors inside combo boxes and spin boxes are handled through their owners.

// Line edits, text edits, plain-text edits and the text of editable combo boxes lose leading and
// trailing white space. Formatting of rich text is kept.
void trimAllTexts(QWidget *form);
// The same controls get an empty text; spin boxes go back to their minimum, the value an empty
// number box stands for.
void clearAllTexts(QWidget *form);
// Every control that has a "readOnly" property gets it set. Combo boxes, check boxes and buttons
// have none and stay as they are.
void setAllReadOnly(QWidget *form);
