#pragma once

// Registers the online update's dialog ("UpdateDialog") with the form registry, set up for the
// running program.
void registerUpdateForms();
