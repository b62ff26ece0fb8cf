#pragma once

// Registers the delivery-note list with the form registry as "DeliveryNoteList" (the main
// menu's "送货单据管理"). Called once at start-up (and by tests).
void registerDeliveryNoteListForms();
