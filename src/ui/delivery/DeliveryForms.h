#pragma once

// Registers the delivery-note windows with the form registry ("DeliveryNoteEntry"), so that the
// menus and lists open them by name. Called once at start-up, and by tests.
void registerDeliveryForms();
