#pragma once

// Registers the start page "GraphicMenu" with the form registry; the main window opens it at
// start-up.
void registerStartPage();
