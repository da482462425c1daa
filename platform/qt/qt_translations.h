#pragma once

#include <QString>

class QTranslator;

namespace kovir {

// Loads Qt's own Russian texts (the standard file dialogs, message box and dialog buttons) from
// Qt's translations folder into the running application, so that no dialog of Qt reads English
// beside the programs' Russian windows. Call it once the application object exists, before the
// first window. Returns the installed translator (owned by the application), or null when the
// texts were not found: the program then runs on with Qt's English texts.
QTranslator* InstallQtTranslations();

// The same from another folder (tests).
QTranslator* InstallQtTranslations(const QString& folder);

}  // namespace kovir
