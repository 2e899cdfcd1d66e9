#pragma once

class QWidget;

// The look both windows were drawn for: an 11-pixel Tahoma where it is installed (its widths
// are what the controls' sizes were made for), else Liberation Sans; and check boxes whose
// text starts as close to the box as the old toolkit's did, so their captions fit their width.
void ApplyWindowLook(QWidget& window);
