#pragma once

class QWidget;

// The code names each control for what it is (sourceEdit, startConversionButton, ...); the rest
// of the world (automation, the tests, the control map in docs/controls.md) knows the controls by
// their original names (Edit1, Button3, ...). These give every control of a window its original
// name as its objectName, once, after the window's form is set up.
void NameMainWindowControls(QWidget& window);
void NameAuthoringDialogControls(QWidget& window);
