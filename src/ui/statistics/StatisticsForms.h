#pragma once

// Registers the statements and statistics the main window and the start page open by name:
// "LineReconciliation" (送货明细对账) and "NoteReconciliation" (送货单据对账).
void registerStatisticsForms();
