#pragma once

#include <QString>

class DataModule;
class QWidget;

// Printing one document by its serial key: the one entry point of the delivery-note list and
// the entry form.
//
//     DocumentPrintRequest request;
//     request.serialKey = lsh;                        // templateType is "ShdMb"
//     printDocument(dm, request, this);               // the chooser, then preview or print
//
// With Choose the template chooser comes first ("请选择打印模板": printer, template, print or
// preview). With PrintDirectly the template and printer remembered from the last print of this
// type are used (the first template, the current printer when there are none), without any
// window. Then the print permission is checked, the note is read (header and lines in line
// order), refused when it is missing, voided or not audited, and previewed or printed. Nothing
// is written to the note.
enum class DocumentPrintMode { Choose, PrintDirectly };

struct DocumentPrintRequest {
    QString templateType = QStringLiteral("ShdMb");
    QString serialKey;
    DocumentPrintMode mode = DocumentPrintMode::Choose;
    // What a refused operator reads; empty: "当前用户没有“送货单打印”权限！". The list passes
    // "当前用户没有“" + its permission prefix + "打印”权限！".
    QString refusal;
};

// True when the document was printed or previewed.
bool printDocument(DataModule &dm, const DocumentPrintRequest &request, QWidget *parent);
