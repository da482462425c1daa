#pragma once

#include <string>

class QMessageBox;
class QWidget;

namespace kovir {

// Every box of the programs comes once no list is open (a combo box's popup, a menu): shown
// then, it would take the focus and close the list, and the click meant for one of the list's
// items would land on what stood under it. It comes within a moment of the list's closing.
// A modeless box shown while other boxes of its window are open comes a step below and to the
// right of the last of them, never exactly over an open one: centred like it, a box of the same
// words would hide under it, and the message told again would look like none.

// The platform's plain message box: the text and an OK button, titled with the application's
// title, as the programs report file errors and results.
void ShowMessage(QWidget* parent, const std::string& text);

// The same box without a modal loop: it returns at once and the box closes itself when the user
// presses OK. For messages raised while a session runs, so that no box stands between the
// engine and the port. Returns the box, for CloseMessage; it is deleted once closed.
// A box of a window whose dialog stays above every window (open when the box comes) joins the
// dialog's layer: shown in the window's own, it would open beneath the dialog, unseen.
QMessageBox* ShowMessageModeless(QWidget* parent, const std::string& text);

// Takes a modeless box from the screen (one still waiting for a list to close never comes);
// nothing when it has gone already.
void CloseMessage(QMessageBox* box);

// A dialog that stays above every window has just been shown: the boxes of its window that are
// open join its layer and are raised above it, so that none is hidden beneath it.
void KeepBoxesAboveDialog(QWidget* dialog);

// A refusal of an open dialog, as a modeless box that is the dialog's own: stacked above the
// dialog (in its layer when the dialog stays above every window, where a box of the main window
// would open beneath it), and closed when the program closes the dialog, so that none is left
// standing, or comes later, without it.
void ShowMessageOverDialog(QWidget* dialog, const std::string& text);

// The same modeless box for a message raised while its window is being made (the start-up's
// messages): it comes once that window has been shown. Shown before it, the box would be mapped
// first and a window manager would put the window, mapped after it, on top of it, hiding the box.
void ShowMessageOnceWindowShown(QWidget* window, const std::string& text);

// Qt's own question with its "Да" and "Нет" (in the user's language once Qt's translations are
// installed), titled like the message boxes; "Нет" is the default, so a stray Enter loses
// nothing. True when the user answers "Да".
bool AskYesNo(QWidget* parent, const std::string& question);

}  // namespace kovir
