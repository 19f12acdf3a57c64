#pragma once

// The preset dialogs as screen readers see them. The station list editor
// is one picture: it tells assistive technology what lies on it, its
// buttons (Add, Edit, Delete, Save, Cancel and the two page buttons, named,
// pressed by their commands and bound to their keys) and the rows of the
// page shown as a list of items ("3, 91.40 MHz, Kanal Drei") whose selected
// one has the focus and is announced as the selection moves. The store
// dialog's channel arrows are a spin box whose value is the channel.

// Makes the dialogs created from now on describe themselves so. Once is
// enough; further calls change nothing.
void InstallDialogAccessibility();
