#pragma once

// The radio face as screen readers see it. Its controls are areas of one
// picture, so the window itself tells assistive technology what lies on it:
// a button for each control, named by its hint, pressed by its command and
// bound to its keys; the knob as a slider whose value is its step (0 to 24);
// the readout as text, saying what the face shows ("98.30 MHz, Kanal Drei",
// the broadcast name in place of a stored one, the frequency alone where the
// face shows no name); and the channel rows of the page shown as a list of
// items ("3, 91.40, Kanal Drei") that tune when pressed; the marks beside
// the clock (sleep timer, alarm) by their names, their hints as
// descriptions; and find all stations, while it runs, as a progress bar.
// Presses run as events of their own, as a click does, and not at all while
// a dialog of the program holds the face. While the face is the active
// window, what the readout comes to show is announced once a tune or scan
// has settled.

// Makes the faces created from now on describe themselves so. Once is
// enough; further calls change nothing.
void InstallFaceAccessibility();

class TfrmRadio;

// How many controls the keyboard's walk (Tab, Shift+Tab) goes through.
int FaceFocusCount();

// Tells screen readers that the control the walk has reached has the focus;
// nothing while none listens.
void AnnounceFaceFocus(TfrmRadio& radio);

// Tells screen readers how far find all stations has gone; nothing while
// none listens.
void AnnounceFindAllProgress(TfrmRadio& radio);

// Presses the control the walk has reached, as a screen reader's press does.
void PressFaceFocus(TfrmRadio& radio);
